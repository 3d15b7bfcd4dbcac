#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace hr {

struct TweenState;

// Advances every tween of one engine after Update, in game time (or unscaled time for
// tweens that ignore the time scale). Tweens made while it updates start on the next frame.
class TweenModule : public EngineModule {
 public:
  explicit TweenModule(Engine& engine) : engine_(engine) {}
  ~TweenModule() override;

  // The engine's tween module, added on first use.
  static TweenModule& Of(Engine& engine);

  void afterUpdate(float dt) override;

  void add(std::shared_ptr<TweenState> s);
  // A handle to a state (the library's own factories use it).
  static Tween wrap(std::shared_ptr<TweenState> s) { return Tween(std::move(s)); }
  // Stops driving a tween on its own (it now belongs to a sequence).
  void adopt(const TweenState* s);
  int killTarget(const Object* target, bool complete);
  int killAll(bool complete);
  int activeCount() const;

 private:
  Engine& engine_;
  std::vector<std::shared_ptr<TweenState>> tweens_;
  std::vector<std::shared_ptr<TweenState>> added_;
  bool updating_ = false;
};

}  // namespace hr
