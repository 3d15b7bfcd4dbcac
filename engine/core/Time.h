#pragma once

namespace hr {

// Clock state of one engine; read through the Time facade.
struct TimeState {
  float timeScale = 1.f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.3333333f;  // caps the accumulated time so a stall can't burst
  float deltaTime = 0.f;                // scaled frame time (fixed step inside FixedUpdate)
  float unscaledDeltaTime = 0.f;
  double time = 0.0;  // scaled seconds since start
  double unscaledTime = 0.0;
  double realtimeSinceStartup = 0.0;
  double fixedTime = 0.0;
  long frameCount = 0;
  long fixedStepCount = 0;
  bool inFixedStep = false;
  double accumulator = 0.0;
};

// The common engine's static spelling of the current engine's clock.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float fixedUnscaledDeltaTime();
void set_fixedDeltaTime(float dt);
float time();
float unscaledTime();
float realtimeSinceStartup();
float timeScale();
void set_timeScale(float s);
long frameCount();
}  // namespace Time

}  // namespace hr
