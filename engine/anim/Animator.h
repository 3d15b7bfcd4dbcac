#pragma once
#include <map>
#include <string>
#include <variant>

#include "engine/core/Component.h"

namespace hr {

// Named animation parameters (floats, ints, bools, triggers). There is no skeletal playback:
// the object's look is driven procedurally by game components that read the parameters once
// per frame while the animator is enabled. Disabling the animator (set_enabled(false))
// freezes the pose, while parameters can still be set and read.
//
// Setting a parameter creates it; reading one that was never set gives 0 / false. A set of a
// different type replaces the old value.
class Animator : public Behaviour {
  HR_COMPONENT(Animator)

 public:
  bool executeInEditMode() const override { return true; }
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // A trigger stays set until a posing step consumes it (ConsumeTrigger) or ResetTrigger.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const;
  // True once for a set trigger, clearing it.
  bool ConsumeTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const { return params_.count(name) != 0; }

  // Playback rate: posing components advance by the frame time × speed.
  float speed = 1.f;

  void visit(FieldVisitor& v) override;

 private:
  struct Trigger {
    bool set = false;
    bool operator==(const Trigger&) const = default;
  };
  using Value = std::variant<float, int, bool, Trigger>;
  std::map<std::string, Value> params_;
};

}  // namespace hr
