#include "content/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "content/scene/TrafficCar.h"
#include "engine/math/Mathf.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"
#include "game/track/Car.h"
#include "game/track/WaypointScript.h"
#include "game/ui/UIManager.h"

using hr::PointerEvent;
using hr::Transform;
using hr::Vector2;
using hr::Vector3;

namespace {
constexpr double kFirstTap = 0.5;  // seconds after a scene appears before the bot taps
constexpr double kReadPanel = 0.8;  // seconds the bot looks at the win or lose panel before it taps
constexpr float kReach = 90.f;     // pixels of a drag at full steering

constexpr float kRacerRadius = 1.05f;  // the racer's body volume
constexpr float kMargin = 1.2f;        // room kept beyond touching
constexpr float kEdge = 1.4f;          // the racer's centre stays this far inside the rails
constexpr float kLookSeconds = 1.6f;   // how far ahead the bot watches, in time to meet
constexpr float kDistractedLook = 0.f;  // sees nothing new
// Now and then the bot looks away from the road for a moment.
constexpr double kGlance = 1.0;           // seconds between two chances of a distraction
constexpr float kDistraction = 0.03f;     // chance at each
constexpr float kDistractedFor[2] = {0.8f, 1.4f};

bool shown(const hr::Transform* t) { return t && t->gameObject()->activeInHierarchy(); }

// The waypoints the racers read, bounded as the racers bound them.
int waypointCount(const PlayerSystem& racer) {
  WaypointScript* list = WaypointScript::S();
  if (!list || !racer.wayPoint) return 0;
  return std::min(racer.wayPoint->childCount(), static_cast<int>(list->points.size()));
}

Transform* waypoint(int i, int n) {
  if (n <= 0) return nullptr;
  return WaypointScript::S()->points[static_cast<size_t>(std::clamp(i, 0, n - 1))];
}

}  // namespace

Autopilot::Autopilot(hr::Engine& engine, float roadWidth) : engine_(engine), roadWidth_(roadWidth) {
  // Its own numbers, from the engine's seed, without drawing from the game's generator.
  hr::RandomGenerator copy = hr::Random::generator();
  random_.seed_(copy.next() ^ 0x9e3779b9u);
}

float Autopilot::Steer(const PlayerSystem& racer) {
  const int n = waypointCount(racer);
  Transform* w = waypoint(racer.curWayIndex + 2, n);
  if (!w) return 0.f;
  // Into an opponent ahead when there is one to catch, else back to the middle of the road.
  float lane = AimLane(racer).value_or(0.f);
  return hr::Mathf::Clamp((lane - OffsetAcross(*w, racer.transform()->position())) / 3.f, -1.f, 1.f);
}

std::optional<float> Autopilot::AimLane(const PlayerSystem& racer) {
  constexpr int kLookAhead = 12;     // waypoints: about 50 units
  constexpr float kReachable = 5.f;  // lane change per 10 units of road ahead
  if (racer.getJump || racer.inJump || racer.inFlip || !racer.startMove) return std::nullopt;
  EnemySpawner* spawner = EnemySpawner::S();
  const int n = waypointCount(racer);
  Transform* here = waypoint(racer.curWayIndex, n);
  if (!spawner || !spawner->enemyRoot || !here) return std::nullopt;
  const Vector3 pos = racer.transform()->position();
  const float lane = OffsetAcross(*here, pos);
  std::optional<float> best;
  float bestAhead = hr::Mathf::Infinity;
  for (Transform* child : spawner->enemyRoot->children()) {
    const Enemy* e = child->GetComponent<Enemy>();
    if (!e || e->isDie || !e->startMove || e->getJump || e->inJump) continue;
    int gap = e->curWayIndex - racer.curWayIndex;
    if (gap < 0 || gap > kLookAhead) continue;
    float ahead = Vector3::Dot(child->position() - pos, here->right());
    if (ahead < 3.f || ahead >= bestAhead) continue;
    Transform* w = waypoint(e->curWayIndex, n);
    if (!w) continue;
    float theirs = OffsetAcross(*w, child->position());
    if (std::fabs(theirs - lane) > kReachable * ahead / 10.f + 1.f) continue;
    best = theirs;
    bestAhead = ahead;
  }
  return best;
}

std::vector<Autopilot::Hazard> Autopilot::FindHazards(hr::Engine& engine) {
  std::vector<Hazard> out;
  PlayerSystem* racer = engine.findObjectOfType<PlayerSystem>();
  if (!racer) return out;
  const int n = waypointCount(*racer);
  auto nearestWaypoint = [n](Vector3 p) {
    int best = 0;
    float bestD = hr::Mathf::Infinity;
    for (int i = 0; i < n; ++i) {
      float d = (waypoint(i, n)->position() - p).sqrMagnitude();
      if (d < bestD) bestD = d, best = i;
    }
    return best;
  };
  for (Car* c : engine.findObjectsOfType<Car>())
    out.push_back({c->transform(), c, c->curWayIndex, TrafficCar::kSideReach + kRacerRadius + kMargin});
  // Stones are the round volumes tagged "Stone"; the volumes that catch a fall are boxes.
  for (hr::SphereCollider* s : engine.findObjectsOfType<hr::SphereCollider>())
    if (s->isTrigger() && s->CompareTag("Stone")) {
      Transform* t = s->transform();
      out.push_back({t, nullptr, nearestWaypoint(t->position()), s->radius() + kRacerRadius + kMargin});
    }
  return out;
}

std::optional<float> Autopilot::Avoid(const PlayerSystem& racer, const std::vector<Hazard>& hazards,
                                      float lookSeconds, float roadWidth) {
  const int n = waypointCount(racer);
  Transform* own = waypoint(racer.curWayIndex, n);
  if (!own) return std::nullopt;
  const Vector3 p = racer.transform()->position();
  const float self = OffsetAcross(*own, p);
  const float speed = std::max(racer.moveSpeed, 10.f);

  // The hazards ahead in time to meet, nearest first.
  struct Near {
    float time, offset, clearance;
  };
  std::vector<Near> near;
  for (const Hazard& h : hazards) {
    if (!h.at) continue;
    int index = h.car ? std::max(h.car->curWayIndex, 0) : h.wayIndex;
    Transform* w = waypoint(index, n);
    if (!w) continue;
    Vector3 q = h.at->position();
    float along = Vector3::Dot(q - p, w->right());
    if (along < -2.f) continue;  // passed
    float closing = speed + (h.car && h.car->startMove ? h.car->moveSpeed : 0.f);
    float time = std::max(along, 0.f) / closing;
    if (time > lookSeconds) continue;
    near.push_back({time, OffsetAcross(*w, q), h.clearance});
  }
  if (near.empty()) return std::nullopt;
  std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.time < b.time; });

  // The line across the road that passes them all with the least steering, the nearest
  // counting most; a little pull to the middle breaks ties.
  const float edge = roadWidth * 0.5f - kEdge;
  float best = self, bestCost = hr::Mathf::Infinity;
  for (float x = -edge; x <= edge + 1e-3f; x += 0.25f) {
    float cost = std::fabs(x - self) + 0.1f * std::fabs(x);
    for (size_t k = 0; k < near.size() && k < 3; ++k) {
      float gap = std::fabs(x - near[k].offset) - near[k].clearance;
      if (gap < 0.f) cost += (k == 0 ? 1000.f : 60.f / static_cast<float>(k)) - gap;
    }
    if (cost < bestCost) bestCost = cost, best = x;
  }
  return best;
}

hr::Button* Autopilot::PanelButton(const UIManager& ui) {
  hr::Button* b = shown(ui.winPanel) ? ui.winClaimBtn.get() : shown(ui.failPanel) ? ui.loseAgainBtn.get() : nullptr;
  return b && b->IsInteractable() ? b : nullptr;
}

bool Autopilot::answerPanel(double gameTime, const std::function<void(PointerEvent::Kind, Vector2)>& emit) {
  if (!ui_ || (!shown(ui_->winPanel) && !shown(ui_->failPanel))) return false;
  if (down_) {
    emit(PointerEvent::Up, start_);
    down_ = false;
  }
  if (tapping_) {
    emit(PointerEvent::Up, tapAt_);  // the release is the click
    tapping_ = false;
    return true;
  }
  hr::Button* b = PanelButton(*ui_);
  auto* rt = b ? dynamic_cast<hr::RectTransform*>(b->transform()) : nullptr;
  if (!rt) return true;  // pressed: the next race is on its way
  if (panelSince_ < 0.0) panelSince_ = gameTime;
  if (gameTime - panelSince_ < kReadPanel) return true;
  rt->syncChain();
  Vector3 c[4];
  rt->GetWorldCorners(c);
  // An overlay canvas: world units are screen pixels.
  tapAt_ = {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
  emit(PointerEvent::Down, tapAt_);
  tapping_ = true;
  return true;
}

float Autopilot::steering(const PlayerSystem& racer, double gameTime) {
  if (gameTime >= nextGlance_) {
    nextGlance_ = gameTime + kGlance;
    if (random_.value() < kDistraction)
      distractedUntil_ = gameTime + random_.range(kDistractedFor[0], kDistractedFor[1]);
  }
  const float look = gameTime < distractedUntil_ ? kDistractedLook : kLookSeconds;
  if (std::optional<float> target = Avoid(racer, hazards_, look, roadWidth_)) {
    const int n = waypointCount(racer);
    Transform* own = waypoint(racer.curWayIndex, n);
    float self = own ? OffsetAcross(*own, racer.transform()->position()) : 0.f;
    return hr::Mathf::Clamp((*target - self) / 1.5f, -1.f, 1.f);
  }
  return Steer(racer);
}

void Autopilot::poll(double gameTime, std::vector<PointerEvent>& out) {
  const float w = static_cast<float>(engine_.screenWidth()), h = static_cast<float>(engine_.screenHeight());
  auto emit = [&](PointerEvent::Kind k, Vector2 p) {
    PointerEvent e;
    e.kind = k;
    e.touch = true;
    e.id = 0;
    // A pixel in from the edges, less on a screen too small for that: a button there may be
    // smaller than a pixel, and the tap must still land on it.
    const float mx = std::min(1.f, w * 0.25f), my = std::min(1.f, h * 0.25f);
    e.position = {hr::Mathf::Clamp(p.x, mx, w - mx), hr::Mathf::Clamp(p.y, my, h - my)};
    out.push_back(e);
  };
  if (!racer_) {
    racer_ = engine_.findObjectOfType<PlayerSystem>();
    ui_ = racer_ ? engine_.findObjectOfType<UIManager>() : nullptr;
    hazards_ = racer_ ? FindHazards(engine_) : std::vector<Hazard>{};
    if (racer_) {
      // A new race: the finger starts off the glass, and the scene gets a moment first.
      if (down_ || tapping_) emit(PointerEvent::Up, tapping_ ? tapAt_ : start_);
      down_ = tapping_ = false;
      panelSince_ = -1.0;
      releasedAt_ = gameTime;
    }
  }
  PlayerSystem* r = racer_.get();
  if (answerPanel(gameTime, emit)) return;
  if (!r || r->IsDie()) {
    // No race here (or it is over): lift the finger and wait for the next scene.
    if (down_) emit(PointerEvent::Up, start_);
    down_ = false;
    releasedAt_ = gameTime;
    return;
  }
  if (!down_) {
    if (gameTime - releasedAt_ < kFirstTap) return;
    // Low in the middle of the screen, clear of the buttons; the hint there lets taps through.
    start_ = {w * 0.5f, h * 0.3f};
    emit(PointerEvent::Down, start_);
    down_ = true;
    return;
  }
  float s = steering(*r, gameTime);
  // The joystick reads the direction from where the finger went down: x of that unit
  // vector is the steering, so drag up and sideways in the right proportion.
  float up = kReach * std::sqrt(std::max(0.f, 1.f - s * s));
  emit(PointerEvent::Move, start_ + Vector2(kReach * s, std::max(up, 1.f)));
}
