#pragma once
#include <string>
#include <vector>

#include "content/level/LevelFile.h"
#include "engine/core/Component.h"

// The level's own settings as scene fields, so the editor's inspector shows and edits them
// through the one field listing every component has: on the "Level" object, the top-level
// keys and the road; on each prop's object, its keys. The editor reads them back after an edit.
class LevelSettings : public hr::Component {
  HR_COMPONENT(LevelSettings)
 public:
  std::string name;
  int opponents = 8;
  int slices = 8;
  float waypointSpacing = 4.f;
  float width = 14.f;
  float railHeight = 1.2f;
  float maxBank = 10.f;
  float startDistance = 12.f;
  std::vector<int> scoreBoards;

  void from(const LevelData& lv);
  void into(LevelData& lv) const;
  void visit(hr::FieldVisitor& v) override;
};

class PropSettings : public hr::Component {
  HR_COMPONENT(PropSettings)
 public:
  LevelProp prop;

  // The keys the prop's type uses ("at" and "offset" first); the inspector shows those.
  static std::vector<std::string> KeysOf(const std::string& type);
  void visit(hr::FieldVisitor& v) override;
};
