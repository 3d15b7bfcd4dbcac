#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/ui/GameSettings.h"

namespace hr {
class Text;
}
class EnemySpawner;
class PlayerSystem;

// The first race's lessons: a short line at the moment each matters ("hold to speed up" at
// the start, "drag to steer" once the racer rolls, "hit racers from behind" as an opponent
// comes up ahead, "car sides and stones are deadly" as the first of them nears), each shown
// once in the player's whole life with the game (flags in the settings), one at a time, in a
// strip over the top of the screen that never covers the road.
class FirstRaceLessons : public hr::Behaviour {
  HR_COMPONENT(FirstRaceLessons)

 public:
  hr::Ref<PlayerSystem> racer;
  hr::Ref<EnemySpawner> spawner;
  hr::Ref<hr::Transform> box;  // shown while a lesson is
  hr::Ref<hr::Text> text;
  // Car sides and stones on the track (the cars move: their objects, not places).
  std::vector<hr::Ref<hr::Transform>> hazards;
  float showFor = 3.5f;     // game seconds a lesson stays up
  float hazardNear = 80.f;  // units ahead of the racer at which a hazard's lesson shows
  int opponentNear = 7;     // waypoints ahead at which an opponent's lesson shows

  static std::string Words(GameSettings::Prompt p, bool halves);
  static const char* Name(GameSettings::Prompt p);  // "hold", "steer", "hit", "deadly"
  // The lesson up now ("" for none).
  std::string Showing() const;

  void Update() override;
  void visit(hr::FieldVisitor& v) override;

 private:
  bool due(GameSettings::Prompt p) const;
  void show(GameSettings::Prompt p);
  void hide();

  float raced_ = 0.f;  // game seconds since the start
  float left_ = 0.f;   // of the lesson shown
  int shown_ = -1;
};
