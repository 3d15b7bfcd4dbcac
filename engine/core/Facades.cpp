// The common engine's static spellings, each reading the current engine.
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Screen.h"

namespace hr {

namespace Application {
// Depends on edit mode alone: a paused game still counts as playing, since the pause is a separate
// flag in the engine.
bool isPlaying() { return !Engine::current().editMode(); }
// Only raises a flag, so the caller's code carries on; the loop that runs the frames stops after
// the current one.
void Quit() { Engine::current().requestQuit(); }
}  // namespace Application

namespace Time {
float deltaTime() { return Engine::current().time().deltaTime; }
float unscaledDeltaTime() { return Engine::current().time().unscaledDeltaTime; }
float fixedDeltaTime() { return Engine::current().time().fixedDeltaTime; }
// Real time between two fixed steps: at time scale k the steps come 1/k times as far apart.
float fixedUnscaledDeltaTime() {
  auto& t = Engine::current().time();
  // With a step of 0.02, scale 0.5 gives 0.04 real seconds between steps. Scale 0 would divide by
  // zero, so the plain step is returned instead.
  return t.timeScale > 0.f ? t.fixedDeltaTime / t.timeScale : t.fixedDeltaTime;
}
void set_fixedDeltaTime(float dt) {
  // Zero, negative and NaN lengths all fail this test and leave the old step in place, without a
  // warning.
  if (dt > 0.f) Engine::current().time().fixedDeltaTime = dt;
}
float time() {
  auto& t = Engine::current().time();
  // Code called from both FixedUpdate and Update gets the clock that matches the hook it runs in.
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float unscaledTime() { return static_cast<float>(Engine::current().time().unscaledTime); }
float realtimeSinceStartup() { return static_cast<float>(Engine::current().time().realtimeSinceStartup); }
float timeScale() { return Engine::current().time().timeScale; }
void set_timeScale(float s) {
  // Past this, each frame owes the physics thousands of steps (at infinity it never ends);
  // NaN would make game time NaN for good.
  constexpr float kMaxTimeScale = 100.f;
  // Has to come before the range checks: comparisons with NaN are false, so it would slip past
  // both the cap and the negative test and be stored.
  if (std::isnan(s)) {
    Debug::LogWarning("Time.timeScale: NaN refused; it stays " + FormatNumber(timeScale()));
    return;
  }
  // Infinity is caught here too. A request for 250 is logged with its own value, then stored as
  // 100.
  if (s > kMaxTimeScale) {
    Debug::LogWarning("Time.timeScale: " + FormatNumber(s) + " is past the most, 100; set to 100");
    s = kMaxTimeScale;
  }
  // A negative scale becomes 0 without a warning: -2 stops game time rather than running it
  // backwards.
  Engine::current().time().timeScale = s < 0.f ? 0.f : s;
}
long frameCount() { return Engine::current().time().frameCount; }
}  // namespace Time

namespace Screen {
int width() { return Engine::current().screenWidth(); }
int height() { return Engine::current().screenHeight(); }
}  // namespace Screen

namespace Input {
bool GetMouseButtonDown(int b) { return Engine::current().input().GetMouseButtonDown(b); }
bool GetMouseButton(int b) { return Engine::current().input().GetMouseButton(b); }
bool GetMouseButtonUp(int b) { return Engine::current().input().GetMouseButtonUp(b); }
Vector3 mousePosition() { return Engine::current().input().mousePosition(); }
bool GetKey(const std::string& k) { return Engine::current().input().GetKey(k); }
bool GetKeyDown(const std::string& k) { return Engine::current().input().GetKeyDown(k); }
bool GetKeyUp(const std::string& k) { return Engine::current().input().GetKeyUp(k); }
const std::string& inputString() { return Engine::current().input().inputString(); }
float mouseScrollDelta() { return Engine::current().input().mouseScrollDelta(); }
int touchCount() { return Engine::current().input().touchCount(); }
Touch GetTouch(int i) { return Engine::current().input().GetTouch(i); }
InputDevice device() { return Engine::current().input().device(); }
bool hasKeyboard() { return Engine::current().input().hasKeyboard(); }
}  // namespace Input

namespace PlayerPrefs {
// Prefs belong to the engine, so making another engine current changes which store these calls
// read and write.
int GetInt(const std::string& k, int d) { return Engine::current().prefs().GetInt(k, d); }
float GetFloat(const std::string& k, float d) { return Engine::current().prefs().GetFloat(k, d); }
std::string GetString(const std::string& k, const std::string& d) { return Engine::current().prefs().GetString(k, d); }
void SetInt(const std::string& k, int v) { Engine::current().prefs().SetInt(k, v); }
void SetFloat(const std::string& k, float v) { Engine::current().prefs().SetFloat(k, v); }
void SetString(const std::string& k, const std::string& v) { Engine::current().prefs().SetString(k, v); }
bool HasKey(const std::string& k) { return Engine::current().prefs().HasKey(k); }
void DeleteKey(const std::string& k) { Engine::current().prefs().DeleteKey(k); }
void DeleteAll() { Engine::current().prefs().DeleteAll(); }
// A running frame flushes the prefs near its end, but a paused one does not; this asks for a save
// without waiting for that.
void Save() { Engine::current().prefs().Save(); }
bool SaveFailing() { return Engine::current().prefs().failing(); }
}  // namespace PlayerPrefs

namespace SceneManager {
void RegisterScene(const std::string& name, SceneRegistry::Builder b) { Engine::current().scenes().add(name, std::move(b)); }
// The switch comes late in the frame, after destruction, so the caller finishes in the old scene.
void LoadScene(const std::string& name) { Engine::current().loadScene(name); }
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) { return Engine::current().loadSceneAsync(name); }
// Returned by value: a kept copy goes on describing the old scene after a switch.
Scene GetActiveScene() { return Engine::current().activeScene(); }
}  // namespace SceneManager

namespace Resources {
// The caller does not own the template. Filing a different one under the same name destroys it, so
// look it up again rather than keep the pointer across scene builds.
GameObject* LoadTemplate(const std::string& name) { return Engine::current().resources().loadTemplate(name); }
}  // namespace Resources

}  // namespace hr
