#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace hr {
namespace {

Engine* g_current = nullptr;

enum HookList { kListUpdate, kListFixed, kListLate, kListTrigger, kListImage };

void copyFields(Component* src, Component* dst) {
  FieldCollector a, b;
  src->visit(a);
  dst->visit(b);
  size_t n = std::min(a.fields.size(), b.fields.size());
  for (size_t i = 0; i < n; ++i)
    if (a.fields[i].type == b.fields[i].type && a.fields[i].copy) a.fields[i].copy(b.fields[i].ptr, a.fields[i].ptr);
}

}  // namespace

struct Engine::SceneLoad {
  std::string name;
  int handle = 0;
  SceneRegistry::Steps steps;
  size_t done = 0;
  std::vector<Behaviour*> awake;  // in the order they were added; woken at the switch
  std::shared_ptr<AsyncOperation> op;
};

Engine::Engine(EngineConfig cfg) : width_(cfg.width), height_(cfg.height) {
  previous_ = g_current;
  g_current = this;
  time_.fixedDeltaTime = cfg.fixedDeltaTime;
  Random::InitState(cfg.seed);
  if (!cfg.prefsPath.empty()) prefs_.open(cfg.prefsPath);
}

Engine::~Engine() {
  if (prefs_.dirty() && !prefs_.path().empty()) prefs_.Save();
  // Every object goes, with its OnDisable and OnDestroy, before the modules it may use.
  for (auto& go : objects_)
    if (!go->transform()->parent()) destroyQueue_.emplace_back(go.get());
  for (auto& go : objects_) go->dontDestroy_ = false;
  flushDestroyed();
  objects_.clear();
  resources_.clear();
  modules_.clear();
  g_current = previous_;
}

Engine& Engine::current() {
  if (!g_current) {
    std::fprintf(stderr, "hillrush: no engine is running\n");
    std::abort();
  }
  return *g_current;
}

Engine* Engine::currentOrNull() { return g_current; }

// ---------------------------------------------------------------- frame loop

void Engine::frame(double realDt) {
  if (frameTap) frameTap(realDt);
  if (paused_) {
    time_.realtimeSinceStartup += realDt;
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->render();
    ++time_.frameCount;
    return;
  }
  input_.beginFrame(time_.time);

  float dt = static_cast<float>(std::min<double>(realDt, time_.maximumDeltaTime));
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup += realDt;
  time_.accumulator += time_.deltaTime;
  // By index: a click may add a module (a tween starting).
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->afterInput();

  // Fixed steps catch up with the scaled clock; the epsilon keeps 0.02 from drifting a step.
  if (editMode_) time_.accumulator = 0;
  while (time_.accumulator >= time_.fixedDeltaTime - 1e-7) {
    time_.accumulator -= time_.fixedDeltaTime;
    fixedStep();
  }

  runPendingStarts();
  // A staged load builds its next step before Update, so a loading display shows the
  // progress in this very frame; the switch itself waits for the end of the frame.
  if (pendingAsync_ && pendingSceneDelay_ == 0 && !pendingScene_.empty()) stepLoad();
  runHook(kListUpdate, &Behaviour::Update);
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->afterUpdate(time_.deltaTime);
  runHook(kListLate, &Behaviour::LateUpdate);

  for (auto it = timedDestroy_.begin(); it != timedDestroy_.end();) {
    if (time_.time >= it->at) {
      if (it->ref) destroyQueue_.push_back(it->ref);
      it = timedDestroy_.erase(it);
    } else {
      ++it;
    }
  }
  flushDestroyed();

  if (!pendingScene_.empty()) {
    if (pendingSceneDelay_ > 0)
      --pendingSceneDelay_;
    else if (pendingAsync_) {
      if (load_ && load_->done >= load_->steps.size()) finishLoad();
    } else
      switchScene();
  }

  if (prefs_.dirty() && !prefs_.path().empty()) prefs_.Save();
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->render();
  ++time_.frameCount;
}

void Engine::redraw() {
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->render();
}

void Engine::setPaused(bool on) {
  if (on == paused_) return;
  paused_ = on;
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->paused(on);
}

void Engine::fixedStep() {
  float saved = time_.deltaTime;
  time_.inFixedStep = true;
  time_.deltaTime = time_.fixedDeltaTime;
  runPendingStarts();
  runHook(kListFixed, &Behaviour::FixedUpdate);
  // By index: a module may be added from inside another's step (a trigger starting a tween).
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->fixedStep(time_.fixedDeltaTime);
  time_.fixedTime += time_.fixedDeltaTime;
  ++time_.fixedStepCount;
  time_.inFixedStep = false;
  time_.deltaTime = saved;
}

void Engine::runPendingStarts() {
  // Index loop: a Start may add components, which join this same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i];
    if (!b || b->started_ || !b->awoken_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    b->Start();
  }
  std::erase_if(pendingStart_, [](Behaviour* b) { return !b || b->started_; });
}

void Engine::runHook(int list, void (Behaviour::*fn)()) {
  auto& l = hookLists_[list];
  for (size_t i = 0; i < l.size(); ++i) {
    Behaviour* b = l[i];
    if (b && b->started_ && b->isActiveAndEnabled()) (b->*fn)();
  }
}

// ---------------------------------------------------------------- objects

GameObject* Engine::createObject(const std::string& name) {
  auto go = std::unique_ptr<GameObject>(new GameObject(*this, name));
  go->scene_ = activeScene_.handle;
  if (stepping_) {
    go->loading_ = true;
    go->activeInHierarchy_ = false;
    go->scene_ = load_->handle;
  }
  GameObject* raw = go.get();
  objects_.push_back(std::move(go));
  return raw;
}

void Engine::registerComponent(Component* c) {
  if (!c->isBehaviour()) return;
  auto* b = static_cast<Behaviour*>(c);
  unsigned mask = b->hookMask();
  for (int i = 0; i < 5; ++i)
    if (mask & (1u << i)) hookLists_[i].push_back(b);
  pendingStart_.push_back(b);
  if (load_ && b->gameObject()->loading_) load_->awake.push_back(b);
  if (building_ > 0)
    pendingAwake_.push_back(b);
  else if (b->gameObject()->activeInHierarchy())
    awake(b);
}

void Engine::unregisterComponent(Component* c) {
  if (!c->isBehaviour()) return;
  auto* b = static_cast<Behaviour*>(c);
  for (auto& l : hookLists_)
    for (auto& p : l)
      if (p == b) p = nullptr;
  for (auto& p : pendingStart_)
    if (p == b) p = nullptr;
  for (auto& p : pendingAwake_)
    if (p == b) p = nullptr;
  if (load_)
    for (auto& p : load_->awake)
      if (p == b) p = nullptr;
  hooksDirty_ = true;
}

void Engine::awake(Behaviour* b) {
  if (b->awoken_ || (editMode_ && !b->executeInEditMode())) return;
  b->awoken_ = true;
  RefBase self(b);
  b->Awake();
  // Awake may have destroyed it, or its object, at once.
  if (self.object() && b->isActiveAndEnabled() && !b->enabledCalled_) {
    b->enabledCalled_ = true;
    b->OnEnable();
  }
}

void Engine::beginBuild() {
  if (building_++ == 0) buildStarts_.push_back(pendingAwake_.size());
}

void Engine::endBuild() {
  if (--building_ > 0) return;
  // Only this build's share: an Awake run below may start a build of its own (Instantiate),
  // which wakes its own share inside that call and leaves the rest of ours to us.
  const size_t start = buildStarts_.back();
  buildStarts_.pop_back();
  // Index loop: the list is only ever grown and shrunk back behind us while we walk it.
  for (size_t i = start; i < pendingAwake_.size(); ++i) {
    Behaviour* b = pendingAwake_[i];
    if (b && b->gameObject()->activeInHierarchy()) awake(b);
  }
  pendingAwake_.resize(start);
}

void Engine::awakeNow(Behaviour* b) {
  if (b && b->gameObject()->activeInHierarchy()) awake(b);
}

namespace {
// The behaviours of an object as handles: activation hooks may add components (which see to
// themselves) and destroy components or the whole object at once.
std::vector<RefBase> behavioursOf(const std::vector<std::unique_ptr<Component>>& comps) {
  std::vector<RefBase> out;
  for (auto& c : comps)
    if (c->isBehaviour()) out.emplace_back(c.get());
  return out;
}
}  // namespace

void Engine::onActivated(GameObject* go) {
  RefBase self(go);
  for (RefBase& r : behavioursOf(go->components_)) {
    // A hook may have deactivated or destroyed the object meanwhile: that ends the walk.
    if (!self.object() || !go->activeInHierarchy_) return;
    auto* b = static_cast<Behaviour*>(r.object());
    if (!b) continue;
    if (!b->awoken_) {
      if (building_ == 0) awake(b);
    } else if (b->enabled_ && !b->enabledCalled_) {
      b->enabledCalled_ = true;
      b->OnEnable();
    }
  }
}

void Engine::onDeactivated(GameObject* go) {
  RefBase self(go);
  for (RefBase& r : behavioursOf(go->components_)) {
    if (!self.object() || go->activeInHierarchy_) return;
    auto* b = static_cast<Behaviour*>(r.object());
    if (b && b->enabledCalled_) {
      b->enabledCalled_ = false;
      b->OnDisable();
    }
  }
}

void Engine::onEnabledChanged(Behaviour* b) {
  if (!b->awoken_) return;
  bool on = b->isActiveAndEnabled();
  if (on && !b->enabledCalled_) {
    b->enabledCalled_ = true;
    b->OnEnable();
  } else if (!on && b->enabledCalled_) {
    b->enabledCalled_ = false;
    b->OnDisable();
  }
}

void Engine::destroy(Object* o, float delay) {
  if (!o) return;
  if (delay > 0.f) {
    timedDestroy_.push_back({RefBase(o), time_.time + delay});
  } else {
    o->life()->doomed = true;
    destroyQueue_.emplace_back(o);
  }
}

void Engine::destroyImmediate(Object* o) {
  if (!o || !o->alive()) return;
  std::vector<GameObject*> gos;
  std::vector<Component*> comps;
  if (auto* go = dynamic_cast<GameObject*>(o))
    collectDestroy(go, gos);
  else if (auto* c = dynamic_cast<Component*>(o); destroyableAlone(c))
    comps.push_back(c);
  finishDestroy(gos, comps);
}

bool Engine::destroyableAlone(const Component* c) {
  // Never the transform; and what a destruction under way already holds (a hook destroying
  // what is going anyway, itself included) is left to it.
  return c && c != c->gameObject()->transform() && !c->destroying_ && !c->gameObject()->destroying_;
}

void Engine::collectDestroy(GameObject* go, std::vector<GameObject*>& out) {
  if (go->destroying_) return;
  go->destroying_ = true;
  for (Transform* c : go->transform()->children()) collectDestroy(c->gameObject(), out);
  out.push_back(go);
}

void Engine::flushDestroyed() {
  // OnDestroy may destroy more; keep going until the queue stays empty.
  while (!destroyQueue_.empty()) {
    std::vector<RefBase> queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    std::vector<GameObject*> gos;
    std::vector<Component*> comps;
    for (auto& r : queue) {
      Object* o = r.object();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o))
        collectDestroy(go, gos);
      else if (auto* c = dynamic_cast<Component*>(o); destroyableAlone(c))
        comps.push_back(c);
    }
    finishDestroy(gos, comps);
  }
  if (hooksDirty_) {
    for (auto& l : hookLists_) std::erase(l, nullptr);
    hooksDirty_ = false;
  }
}

void Engine::finishDestroy(std::vector<GameObject*>& gos, std::vector<Component*>& comps) {
  if (gos.empty() && comps.empty()) return;
  // Hooks below may destroy more at once: a nested batch finishes only its own objects, and
  // ours stay whole (flagged, not yet dead) until this batch ends.
  for (Component* c : comps) c->destroying_ = true;
  std::vector<RefBase> compRefs(comps.begin(), comps.end());
  auto goodbye = [](Behaviour* b) {
    if (b->enabledCalled_) {
      b->enabledCalled_ = false;
      b->OnDisable();
    }
    if (b->awoken_) b->OnDestroy();
  };
  for (auto& r : compRefs)
    if (auto* c = static_cast<Component*>(r.object()); c && c->isBehaviour()) goodbye(static_cast<Behaviour*>(c));
  for (GameObject* go : gos)
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      c->destroying_ = true;
      if (c->isBehaviour()) goodbye(static_cast<Behaviour*>(c));
    }

  for (auto& r : compRefs) {
    auto* c = static_cast<Component*>(r.object());
    if (!c) continue;
    unregisterComponent(c);
    c->markDead();
    c->gameObject()->destroyComponent(c);
  }
  if (gos.empty()) return;
  for (GameObject* go : gos) {
    Transform* t = go->transform();
    if (t->parent() && !t->parent()->gameObject()->destroying_) {
      auto& sib = t->parent()->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
      t->parent_ = nullptr;
      t->newLineage();
    }
    for (auto& c : go->components_) {
      unregisterComponent(c.get());
      c->markDead();
    }
    go->markDead();
  }
  // Only what this batch finished: an outer batch may still be walking its own objects.
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return !g->alive(); });
}

void Engine::dontDestroyOnLoad(GameObject* go) {
  if (go) go->transform()->root()->gameObject()->dontDestroy_ = true;
}

void Engine::makeTemplate(GameObject* root, const std::string& name) {
  if (!root) return;
  // A template stands alone at the root, where surviving loads is its own affair: made of a
  // child, it would either keep its scene parent alive or die with it.
  if (root->transform()->parent()) root->transform()->SetParent(nullptr, true);
  root->template_ = true;
  dontDestroyOnLoad(root);
  root->refreshActive(true);
  if (!name.empty())
    if (GameObject* replaced = resources_.addTemplate(name, root)) destroyImmediate(replaced);
}

GameObject* Engine::find(const std::string& path) const {
  std::string p = path;
  if (!p.empty() && p[0] == '/') p = p.substr(1);
  size_t slash = p.find('/');
  std::string first = p.substr(0, slash);
  for (auto& go : objects_) {
    if (go->destroying_ || go->template_ || !go->activeInHierarchy()) continue;
    if (slash == std::string::npos) {
      if (go->name_ == first && (path[0] != '/' || !go->transform()->parent())) return go.get();
    } else if (go->name_ == first && !go->transform()->parent()) {
      Transform* t = go->transform()->Find(p.substr(slash + 1));
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- instantiation

GameObject* Engine::cloneTree(GameObject* src, Transform* parent, std::vector<std::pair<Object*, Object*>>& map,
                              std::vector<Component*>& created) {
  GameObject* go = createObject(src->name_);
  go->tag_ = src->tag_;
  go->layer_ = src->layer_;
  go->activeSelf_ = src->activeSelf_;
  if (typeid(*src->transform_) != typeid(Transform)) go->addComponent(src->transform_->makeEmpty());
  copyFields(src->transform_, go->transform_);
  map.emplace_back(src, go);
  map.emplace_back(src->transform_, go->transform_);
  if (parent) {
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
    go->transform_->newLineage();
  }
  for (size_t i = 1; i < src->components_.size(); ++i) {
    Component* sc = src->components_[i].get();
    if (!sc->alive()) continue;
    auto c = sc->makeEmpty();
    Component* nc = c.get();
    if (sc->isBehaviour()) static_cast<Behaviour*>(nc)->enabled_ = static_cast<Behaviour*>(sc)->enabled_;
    copyFields(sc, nc);
    go->addComponent(std::move(c));
    map.emplace_back(sc, nc);
    created.push_back(nc);
  }
  for (Transform* ch : src->transform_->children()) cloneTree(ch->gameObject(), go->transform_, map, created);
  return go;
}

GameObject* Engine::instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original || !original->alive()) {
    Debug::LogError("The object you want to instantiate is null.");
    return nullptr;
  }
  beginBuild();
  std::vector<std::pair<Object*, Object*>> pairs;
  std::vector<Component*> created;
  GameObject* root = cloneTree(original, nullptr, pairs, created);
  root->name_ = original->name_ + "(Clone)";
  // The copy has the source's local pose. Without a parent, or told to keep the world pose
  // under one, it starts where its source stands in the world instead.
  if (!parent || worldPositionStays)
    root->transform_->SetPositionAndRotation(original->transform_->position(), original->transform_->rotation());
  std::unordered_map<Object*, Object*> map(pairs.begin(), pairs.end());
  // References into the copied hierarchy now point at the copies; the rest stay.
  for (Component* c : created) {
    FieldCollector fc;
    c->visit(fc);
    for (auto& f : fc.fields)
      if (f.forEachRef)
        f.forEachRef(f.ptr, [&](RefBase& r) {
          // A handle to a destroyed object stays empty, even where a live object inside the
          // copy now has its address.
          Object* target = r.object();
          if (!target) return;
          auto it = map.find(target);
          if (it != map.end()) r.rebind(it->second);
        });
  }
  std::function<void(GameObject*, bool)> settle = [&](GameObject* g, bool parentActive) {
    g->activeInHierarchy_ = g->activeSelf_ && parentActive && !g->loading_;
    for (Transform* ch : g->transform_->children()) settle(ch->gameObject(), g->activeInHierarchy_);
  };
  settle(root, true);
  if (parent) {
    root->transform_->SetParent(parent, worldPositionStays);
    // Refused under a parent being destroyed: the copy stays at the root.
    if (root->transform_->parent() == parent) settle(root, parent->gameObject()->activeInHierarchy());
  }
  endBuild();
  return root;
}

GameObject* Engine::instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  if (!original) return instantiate(original, parent);
  beginBuild();
  GameObject* go = instantiate(original, parent, false);
  if (go) go->transform()->SetPositionAndRotation(position, rotation);
  endBuild();
  return go;
}

// ---------------------------------------------------------------- scenes

void Engine::loadScene(const std::string& name) {
  cancelLoad();
  pendingScene_ = name;
  pendingSceneDelay_ = 0;
  pendingAsync_ = false;
  pendingOp_ = std::make_shared<AsyncOperation>();
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(const std::string& name) {
  cancelLoad();
  pendingScene_ = name;
  pendingSceneDelay_ = 1;
  pendingAsync_ = true;
  pendingOp_ = std::make_shared<AsyncOperation>();
  return pendingOp_;
}

bool Engine::loadSceneNow(const std::string& name) {
  if (!scenes_.has(name)) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
    return false;
  }
  cancelLoad();
  pendingScene_ = name;
  switchScene();
  return true;
}

void Engine::switchScene() {
  std::string name = pendingScene_;
  auto op = pendingOp_;
  pendingScene_.clear();
  pendingOp_.reset();
  pendingAsync_ = false;
  const SceneRegistry::Stager* stager = scenes_.find(name);
  if (!stager) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
    return;
  }
  for (auto& go : objects_)
    if (!go->transform()->parent() && !go->persistent()) destroyQueue_.emplace_back(go.get());
  flushDestroyed();
  // The new scene reads what other games sharing the preferences file stored meanwhile.
  prefs_.refresh();
  activeScene_ = {name, nextSceneHandle_++};
  beginBuild();
  for (auto& step : (*stager)(*this)) step(*this);
  endBuild();
  if (op) {
    op->progress = 1.f;
    op->isDone = true;
  }
}

void Engine::stepLoad() {
  if (!load_) {
    const SceneRegistry::Stager* stager = scenes_.find(pendingScene_);
    if (!stager) {
      Debug::LogError("Scene '" + pendingScene_ + "' couldn't be loaded because it has not been registered.");
      pendingScene_.clear();
      pendingOp_.reset();
      pendingAsync_ = false;
      return;
    }
    load_ = std::make_unique<SceneLoad>();
    load_->name = pendingScene_;
    load_->handle = nextSceneHandle_++;
    load_->op = pendingOp_;
    load_->steps = (*stager)(*this);
  }
  if (load_->done >= load_->steps.size()) return;  // all built: the switch comes at the frame's end
  // The step may start another load, which drops this one: keep the step alive meanwhile.
  SceneRegistry::Builder step = load_->steps[load_->done++];
  stepping_ = true;
  beginBuild();
  step(*this);
  endBuild();
  stepping_ = false;
  if (!load_) return;
  const size_t n = load_->steps.size();
  if (load_->op) load_->op->progress = static_cast<float>(load_->done) / static_cast<float>(n);
}

void Engine::finishLoad() {
  std::unique_ptr<SceneLoad> load = std::move(load_);
  pendingScene_.clear();
  pendingOp_.reset();
  pendingAsync_ = false;
  // The running scene goes; what persists and what the load made stay.
  for (auto& go : objects_)
    if (!go->transform()->parent() && !go->loading_ && !go->persistent()) destroyQueue_.emplace_back(go.get());
  flushDestroyed();
  prefs_.refresh();
  activeScene_ = {load->name, load->handle};
  // Into the scene at once, then woken in the order their components were added, as a
  // scene built in one go would be.
  std::vector<GameObject*> made;
  for (auto& go : objects_)
    if (go->loading_ && !go->transform()->parent()) made.push_back(go.get());
  beginBuild();
  for (auto& go : objects_) go->loading_ = false;
  for (GameObject* root : made) root->refreshActive(true);
  for (Behaviour* b : load->awake)
    if (b) pendingAwake_.push_back(b);
  endBuild();
  if (load->op) {
    load->op->progress = 1.f;
    load->op->isDone = true;
  }
}

void Engine::cancelLoad() {
  if (!load_) return;
  // Never woken, so their objects go without OnDisable or OnDestroy, at the end of the frame.
  for (auto& go : objects_)
    if (go->loading_ && !go->transform()->parent()) destroyQueue_.emplace_back(go.get());
  load_.reset();
  stepping_ = false;
}

}  // namespace hr
