#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace hr {

struct EngineConfig {
  float fixedDeltaTime = 0.02f;
  int width = 540;
  int height = 960;
  uint64_t seed = 1;
  std::string prefsPath;  // empty: no file (in-memory store)
};

// A subsystem plugged into the frame loop (physics, rendering, audio, tweens).
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  // Right after input, before the fixed steps: turn this frame's pointer into events (the
  // interface's clicks), so what they do lands in this same frame.
  virtual void afterInput() {}
  // Inside a fixed step, after every FixedUpdate: advance the simulation, then hand out events.
  virtual void fixedStep(float dt) { (void)dt; }
  // After Update: routines that run across frames (tweens, shakes).
  virtual void afterUpdate(float dt) { (void)dt; }
  // After destruction at the end of the frame, and in every paused frame.
  virtual void render() {}
  // The engine was paused (true) or resumed (false): hold or release what runs on its own
  // clock (sounds).
  virtual void paused(bool on) { (void)on; }
};

// Owns the scene objects, the clock, input, prefs, resources and modules, and runs frames.
// One engine is "current" at a time; the static facades (Time, Input, Random...) read it.
class Engine {
 public:
  explicit Engine(EngineConfig cfg = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* currentOrNull();

  // One frame, in the contract order:
  //   input: pointer sources polled -> the clock advances by the scaled time
  //   -> module afterInput (interface clicks)
  //   -> as many fixed steps as the scaled time asks for, each:
  //        Start of components not yet started, every FixedUpdate, module fixed steps
  //        (physics step, then trigger enter/exit)
  //   -> Start of components not yet started -> Update -> module afterUpdate (tweens,
  //      interface layout) -> LateUpdate
  //   -> timed destroys that fell due -> destruction -> a pending scene switch
  //   -> prefs flush -> module render -> frame count
  //   While paused a frame only renders: no input is read and the game's clocks, fixed steps,
  //   hooks, tweens, destruction and scene loads all wait; only the real time since start-up
  //   and the frame count go on.
  void frame(double realDt);
  // Told at the start of every frame, paused ones too, with the length it was given: a
  // recording of the run keeps them.
  std::function<void(double realDt)> frameTap;
  // Draws the current state again without running a frame (a replay held still).
  void redraw();
  // One fixed step outside the frame loop (tests).
  void fixedStep();
  // Pauses or resumes the whole game (the pause key, a window that lost focus); modules are
  // told through EngineModule::paused.
  void setPaused(bool on);
  bool paused() const { return paused_; }
  // The editor's mode: the scene is drawn and edited but the game does not run. Behaviours
  // that do not execute in edit mode (the game's) are not woken, started or updated, and no
  // fixed step is taken; the engine's own parts (colliders, the interface) work as ever.
  // Behaviours made while it is on stay asleep when it is turned off: the editor builds the
  // scene it plays anew.
  void setEditMode(bool on) { editMode_ = on; }
  bool editMode() const { return editMode_; }
  // Asks the loop running the frames (the window) to stop after this frame.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // --- objects ---
  GameObject* createObject(const std::string& name);
  // Deferred to the end of the frame (or after `delay` seconds of game time).
  void destroy(Object* o, float delay = 0.f);
  void destroyImmediate(Object* o);
  GameObject* instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
  GameObject* instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  void dontDestroyOnLoad(GameObject* go);
  // Turns a hierarchy into a template: inactive, never updated or found, kept across loads
  // until destroyed; one made of a child is moved to the root first, keeping its world pose. With a name it is also filed in the resource store, and a different
  // template filed under that name before is destroyed, so a scene that makes its templates
  // each time it is built does not pile them up.
  void makeTemplate(GameObject* root, const std::string& name = {});
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  template <class T>
  T* findObjectOfType() const {
    for (auto& go : objects_)
      if (go->activeInHierarchy() && !go->template_ && !go->destroying_)
        if (T* c = go->GetComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType() const {
    std::vector<T*> out;
    for (auto& go : objects_)
      if (go->activeInHierarchy() && !go->template_ && !go->destroying_)
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    return out;
  }
  GameObject* find(const std::string& nameOrPath) const;

  // While building a scene, Awake is held back until the whole scene exists. Builds nest;
  // the outermost one wakes what was made since it began, in the order it was made.
  void beginBuild();
  void endBuild();
  // Runs a held-back Awake (and OnEnable) now: for a component made on demand in the middle
  // of a build that is used at once, such as a singleton's carrier.
  void awakeNow(Behaviour* b);

  // --- scenes ---
  SceneRegistry& scenes() { return scenes_; }
  void loadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
  // Loads now (tools, tests, start-up): destroys the old scene and builds the new one.
  bool loadSceneNow(const std::string& name);
  const Scene& activeScene() const { return activeScene_; }
  // The scene a load started for and not yet switched to; empty when none is under way.
  const std::string& loadingScene() const { return pendingScene_; }

  // --- services ---
  TimeState& time() { return time_; }
  InputState& input() { return input_; }
  PrefsStore& prefs() { return prefs_; }
  ResourceStore& resources() { return resources_; }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  void setScreenSize(int w, int h) { width_ = w; height_ = h; }
  // Pixels drawn per screen pixel (a browser's backing store on a high-density screen): text
  // is rasterised for the pixels it really covers.
  float pixelRatio() const { return pixelRatio_; }
  void setPixelRatio(float r) { pixelRatio_ = r > 0.f ? r : 1.f; }
  // True while a renderer draws this engine's frames; headless, what is only ever seen
  // (drifting snow) can skip its work.
  bool drawing() const { return drawing_; }
  void setDrawing(bool on) { drawing_ = on; }
  long physicsSteps() const { return time_.fixedStepCount; }

  template <class M>
  M* module() const {
    for (auto& m : modules_)
      if (auto* p = dynamic_cast<M*>(m.get())) return p;
    return nullptr;
  }
  template <class M, class... Args>
  M* addModule(Args&&... args) {
    auto m = std::make_unique<M>(std::forward<Args>(args)...);
    M* raw = m.get();
    modules_.push_back(std::move(m));
    return raw;
  }

  // Behaviours with an image step, in creation order (null where removed).
  const std::vector<Behaviour*>& imageSteps() const { return hookLists_[4]; }

  // Called by GameObject.
  void registerComponent(Component* c);
  void unregisterComponent(Component* c);
  void onActivated(GameObject* go);
  void onDeactivated(GameObject* go);
  void onEnabledChanged(Behaviour* b);
  bool building() const { return building_ > 0; }

 private:
  void runPendingStarts();
  void runHook(int list, void (Behaviour::*fn)());
  void flushDestroyed();
  void awake(Behaviour* b);
  static bool destroyableAlone(const Component* c);
  void collectDestroy(GameObject* go, std::vector<GameObject*>& out);
  void finishDestroy(std::vector<GameObject*>& gos, std::vector<Component*>& comps);
  void switchScene();
  void stepLoad();
  void finishLoad();
  void cancelLoad();
  GameObject* cloneTree(GameObject* src, Transform* parent, std::vector<std::pair<Object*, Object*>>& map,
                        std::vector<Component*>& created);

  TimeState time_;
  InputState input_;
  PrefsStore prefs_;
  ResourceStore resources_;
  SceneRegistry scenes_;
  Scene activeScene_;
  float pixelRatio_ = 1.f;
  int width_, height_;
  bool drawing_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> hookLists_[5];
  std::vector<Behaviour*> pendingStart_;
  std::vector<Behaviour*> pendingAwake_;
  std::vector<size_t> buildStarts_;  // where each outermost build's share of pendingAwake_ begins
  std::vector<RefBase> destroyQueue_;
  struct Timed {
    RefBase ref;
    double at;
  };
  std::vector<Timed> timedDestroy_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  int building_ = 0;
  bool paused_ = false;
  bool editMode_ = false;
  bool quitRequested_ = false;
  bool hooksDirty_ = false;
  std::string pendingScene_;
  int pendingSceneDelay_ = 0;
  std::shared_ptr<AsyncOperation> pendingOp_;
  bool pendingAsync_ = false;
  struct SceneLoad;
  std::unique_ptr<SceneLoad> load_;  // a staged scene being built over frames
  bool stepping_ = false;            // inside one of its steps: new objects belong to it
  int nextSceneHandle_ = 1;
  Engine* previous_ = nullptr;
};

// The common engine's static object operations, on the current engine.
inline void Destroy(Object* o, float delay = 0.f) { Engine::current().destroy(o, delay); }
inline void DestroyImmediate(Object* o) { Engine::current().destroyImmediate(o); }
inline GameObject* Instantiate(GameObject* original, Transform* parent = nullptr) {
  return Engine::current().instantiate(original, parent);
}
inline GameObject* Instantiate(GameObject* original, Vector3 p, Quaternion r, Transform* parent = nullptr) {
  return Engine::current().instantiate(original, p, r, parent);
}
inline void DontDestroyOnLoad(GameObject* go) { Engine::current().dontDestroyOnLoad(go); }
template <class T>
T* FindObjectOfType() {
  return Engine::current().findObjectOfType<T>();
}

template <class T>
std::shared_ptr<T> Resources::Load(const std::string& name) {
  return Engine::current().resources().load<T>(name);
}

}  // namespace hr
