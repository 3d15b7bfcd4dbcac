#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

// How often an entry stands in a journal.
inline int count(const std::vector<std::string>& journal, const std::string& entry) {
  return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

// A behaviour that writes every hook it receives into a shared journal.
class Recorder : public hr::Behaviour {
  HR_COMPONENT(Recorder)
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label = "r";
  hr::Ref<hr::GameObject> target;
  hr::Ref<Recorder> peer;

  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void Update() override { note("Update"); }
  void FixedUpdate() override { note("FixedUpdate"); }
  void LateUpdate() override { note("LateUpdate"); }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }
  bool OnMessage(const std::string& m, const std::any& v) override {
    if (m != "Ping") return false;
    note("Ping" + (v.has_value() ? std::to_string(std::any_cast<int>(v)) : std::string()));
    return true;
  }
  void visit(hr::FieldVisitor& v) override {
    v("journal", journal);
    v("label", label);
    v("target", target);
    v("peer", peer);
  }

 private:
  void note(const std::string& hook) {
    if (journal) journal->push_back(label + "." + hook);
  }
};

// A behaviour whose hooks run whatever the test gives them: the way to make a hook change
// the world while the engine walks it.
class Hooked : public hr::Behaviour {
  HR_COMPONENT(Hooked)
 public:
  std::function<void(Hooked&)> awake, onEnable, onDisable, onDestroy;
  std::function<bool(Hooked&, const std::string&)> onMessage;

  void Awake() override { run(awake); }
  void OnEnable() override { run(onEnable); }
  void OnDisable() override { run(onDisable); }
  void OnDestroy() override { run(onDestroy); }
  bool OnMessage(const std::string& m, const std::any&) override { return onMessage && onMessage(*this, m); }

 private:
  void run(const std::function<void(Hooked&)>& f) {
    if (f) f(*this);
  }
};
