#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace hr {
class Button;
class Text;
}  // namespace hr

// The settings screen: one row a setting, each a button showing the setting's value that a
// tap (or a click, or the finger of the keys) moves on to the next value. The scene gives
// each row how to read its value and how to move it on; the page shows the values and, after
// each change, tells the scene (which applies it to what is on screen).
class SettingsPage : public hr::Behaviour {
  HR_COMPONENT(SettingsPage)

 public:
  struct Row {
    std::string name;  // as the trace and the tests know it
    hr::Ref<hr::Button> button;
    hr::Ref<hr::Text> value;
    std::function<std::string()> read;
    std::function<void()> next;
    // A row that binds a key: a tap waits for the next key (Escape gives up) and hands it here.
    std::function<void(const std::string& key)> take;
  };
  std::vector<Row> rows;
  std::function<void(const std::string& row)> changed;

  // Moves row `name` on, as a tap on it does (a key row starts waiting for its key). False
  // when there is no such row.
  bool Next(const std::string& name);
  // The key row waiting for its key, or "".
  const std::string& Waiting() const { return waiting_; }
  // A key went down while a row waits: it takes it (Escape gives up). True when taken.
  bool Key(const std::string& key);
  // The value row `name` shows ("" when none).
  std::string Value(const std::string& name) const;
  void Refresh();

  void Awake() override;
  void OnEnable() override { Refresh(); }
  void OnDisable() override { stopWaiting(); }
  void visit(hr::FieldVisitor& v) override;

 private:
  void stopWaiting();
  std::string waiting_;
};
