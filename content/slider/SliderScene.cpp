/*
 * Builds the tube ride scene and connects it to the runner. Registration stores a step factory for
 * "SliderScene" and hooks for tracing, results, racer count and autopilot. On entry the factory
 * supplies two steps: the first makes the model, track and coins, the second the rider, lights,
 * ride and canvas. The hooks find the running ride through one shared TubeObjects, and give empty
 * answers when there is none.
 */
#include "content/slider/SliderScene.h"

#include "content/art/Art.h"
#include "content/scene/SceneKit.h"
#include "content/slider/RideCoins.h"
#include "content/slider/TubeAutopilot.h"
#include "content/slider/TubeCanvas.h"
#include "content/slider/TubeCourse.h"
#include "content/slider/TubeRide.h"
#include "content/slider/TubeRider.h"
#include "content/slider/TubeTrack.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/graphics/Camera.h"
#include "content/run/RunHooks.h"
#include "engine/physics/SphereCollider.h"
#include "game/slider/CameraCtl2.h"
#include "game/slider/PlayerCtl.h"
#include "game/track/Coin.h"

using hr::Color;
using hr::GameObject;
using hr::Quaternion;
using hr::Vector3;
using SceneKit::Child;
using SceneKit::MeshChild;

namespace {

// Takes the rider's rig because the sky object starts at its position and then has it as its
// follow target, so the rider must be built first. The sun, settings and sky all stand at the
// root.
void lightsAndSky(hr::Transform* rig) {
  GameObject* sun = Child("Directional Light", nullptr, {}, Quaternion::Euler(48, -30, 0));
  auto* light = sun->AddComponent<hr::Light>();
  light->color = Color(1.f, 0.96f, 0.9f);
  light->intensity = 1.1f;
  GameObject* settings = Child("RenderSettings", nullptr);
  auto* rs = settings->AddComponent<hr::RenderSettings>();
  rs->ambient = Color(0.58f, 0.62f, 0.75f);
  rs->fog = true;
  rs->fogColor = Color::Hex(0xdbe4ff);
  rs->fogStart = 80.f;
  rs->fogEnd = 380.f;
  rs->skyTop = Color::Hex(0x4c6ef5);
  rs->skyHorizon = Color::Hex(0xe5dbff);
  // Far peaks that stay round the camera.
  GameObject* sky = Child("SkyFollow", nullptr, rig->position());
  sky->AddComponent<FollowPosition>()->target = rig;
  MeshChild("FarPeaks", sky->transform(), Art::MountainRingMesh(520.f, 160.f, 7), Art::Unlit(Color::white()),
            {0, -70.f, 0});
  MeshChild("NearPeaks", sky->transform(), Art::MountainRingMesh(420.f, 100.f, 3), Art::Unlit(Color(0.9f, 0.92f, 1.f)),
            {0, -80.f, 0}, Quaternion::Euler(0, 23, 0));
}

// The coins of the level, each a spinning disc standing off the surface where it lies.
void coins(const TubeModel& m, hr::Transform* parent) {
  auto mesh = Art::CoinMesh();
  auto mat = Art::Lit(Color::white());
  // Coins lie at both ends of a line: length 10 with spacing 2.5 gives five, at 0, 2.5, 5, 7.5 and
  // 10. The small tolerance keeps the last one when the repeated addition rounds slightly past the
  // length. Spacing must be above zero or the loop would not advance.
  for (const TubeCoins& line : m.level.coins)
    for (float d = 0.f; d <= line.length + 1e-3f; d += line.spacing) {
      const float at = line.at + d;
      const Vector3 n = m.surfaceNormal(at, line.across);
      const TrackFrame f = m.path.frameAt(at);
      // Forward along the surface normal, so the spin about the forward axis shows the face.
      GameObject* go = MeshChild("Coin", parent, mesh, mat, m.surfacePoint(at, line.across) + n * 0.9f,
                                 Quaternion::LookRotation(n, f.dir), Vector3::one() * 1.2f);
      // RideCoins counts by this tag, so a coin without it would be worth nothing.
      go->set_tag("Coin");
      auto* s = go->AddComponent<hr::SphereCollider>();
      s->set_radius(0.6f);
      s->set_isTrigger(true);
      go->AddComponent<Coin>()->render = SceneKit::RendererOf(go);
    }
}

}  // namespace

hr::SceneRegistry::Steps SliderSceneSteps(std::shared_ptr<const TubeLevelData> level) {
  struct Build {
    std::shared_ptr<const TubeLevelData> level;
    std::shared_ptr<TubeModel> model;
    TubeTrack::Built track;
  };
  // Both steps hold this shared block, which keeps the level, model and track alive after the
  // function returns. The second step reads the model and finish line that the first one fills in,
  // so their order is fixed.
  auto b = std::make_shared<Build>();
  b->level = std::move(level);
  return {
      [b](hr::Engine&) {
        b->model = std::make_shared<TubeModel>(*b->level);
        b->track = TubeTrack(*b->model).build();
        b->track.root->AddComponent<TubeCourse>()->model = b->model;
        coins(*b->model, Child("Coins", nullptr)->transform());
      },
      [b](hr::Engine&) {
        // The racer before the ride, which holds it back until the tap.
        TubeRider rider = TubeRider::Build(*b->model);
        lightsAndSky(rider.rig->transform());
        GameObject* rideGo = Child("TubeRide", nullptr);
        auto* ride = rideGo->AddComponent<TubeRide>();
        ride->player = rider.player;
        // The coin counter sits on the rider's body, not on the ride; the hooks below read it
        // through this link.
        ride->coins = rider.body->GetComponent<RideCoins>();
        ride->finishLine = b->track.finishLine;
        TubeCanvas::Build(rider.player, ride);
      },
  };
}

namespace {

// The ride's objects, found once per scene: the runner asks after them every step, and in
// another scene a scan of every object each time would cost more than that scene.
struct TubeObjects {
  hr::Ref<TubeRide> ride;
  TubeRide* find(hr::Engine& e) {
    // Searches only while the handle is empty and the tube scene is active. Until a ride is found
    // there, each call searches again.
    if (!ride && e.activeScene().name == "SliderScene") ride = e.findObjectOfType<TubeRide>();
    return ride.get();
  }
};

// Adds the rider's state to a trace line, or leaves the line untouched when there is no ride or
// player. The position is the body's when there is one, otherwise the player object's own.
void traceKeys(TubeObjects& objs, hr::Engine& e, hr::RunFields& line) {
  TubeRide* ride = objs.find(e);
  PlayerCtl* p = ride ? ride->player.get() : nullptr;
  if (!p) return;
  const Vector3 b = p->body ? p->body->position() : p->transform()->position();
  line["pos"] = {hr::ShortestDecimal(b.x), hr::ShortestDecimal(b.y), hr::ShortestDecimal(b.z)};
  line["speed"] = hr::ShortestDecimal(p->speed);
  line["wayIndex"] = p->curWayIndex;
  line["inRoad"] = p->inRoad;
  line["inSlider"] = p->inSlider;
  line["inAir"] = p->inAir;
  line["inSuidao"] = p->inSuidao;
  line["camera"] = p->cameraCtl ? p->cameraCtl->fsm.GetCurrState() : std::string();
  line["coins"] = ride->coins ? ride->coins->count : 0;
}

// No ride means no result, which leaves the answer to other hooks. Until the ride is finished the
// outcome reads "running", with the coins so far.
std::optional<hr::RaceResult> result(TubeObjects& objs, hr::Engine& e) {
  TubeRide* ride = objs.find(e);
  if (!ride) return std::nullopt;
  hr::RaceResult r;
  r.outcome = ride->finished() ? "finish" : "running";
  const int coins = ride->coins ? ride->coins->count : 0;
  // Seven coins make 70.
  r.raceMoney = coins * RideCoins::kValue;
  r.panelShown = ride->phase() == TubeRide::Phase::Result;
  r.extra["coins"] = coins;
  r.extra["ride_seconds"] = hr::ShortestDecimal(ride->rideSeconds());
  return r;
}

}  // namespace

void RegisterSliderScene(hr::Engine& engine, std::optional<TubeLevelData> level) {
  // A shared slot holding the level pointer, so that a level loaded on the first entry to the
  // scene is kept for later ones. A level passed in fills it at once and the file is never read. A
  // failed load leaves it empty, and the next entry tries again.
  auto shared = std::make_shared<std::shared_ptr<const TubeLevelData>>();
  if (level) *shared = std::make_shared<const TubeLevelData>(std::move(*level));
  engine.prefs().setRule("AllMoney", {0, INT32_MAX, true});
  engine.scenes().addSteps("SliderScene", [shared](hr::Engine&) -> hr::SceneRegistry::Steps {
    if (!*shared) {
      TubeLevelLoad l = LoadTubeLevelFile(DefaultTubeLevelPath());
      if (!l.level) {
        // The runner checks the file before it starts; this only happens to a file that
        // went bad since. The scene stays empty rather than half built.
        hr::Debug::LogError(l.error);
        return {};
      }
      *shared = std::make_shared<const TubeLevelData>(std::move(*l.level));
    }
    return SliderSceneSteps(*shared);
  });
  hr::RunHooks& hooks = hr::RunHooks::of(engine);
  // One lookup cache for the three hooks that follow, so a ride found by one is there for the
  // others.
  auto objs = std::make_shared<TubeObjects>();
  hooks.trace.push_back([objs](hr::Engine& e, hr::RunFields& line) { traceKeys(*objs, e, line); });
  hooks.result.push_back([objs](hr::Engine& e) { return result(*objs, e); });
  hooks.racers.push_back([objs](hr::Engine& e) { return objs->find(e) ? 1 : 0; });
  // The autopilot already installed is kept and handed on to SceneAutopilot beside the tube one.
  // It is taken here, before the hook is overwritten, so a race autopilot has to be installed
  // before this function runs; with none, a null goes in its place.
  auto race = hooks.autopilot;
  hooks.autopilot = [race](hr::Engine& e) -> std::shared_ptr<hr::InputSource> {
    return std::make_shared<SceneAutopilot>(e, race ? race(e) : nullptr, std::make_shared<TubeAutopilot>(e));
  };
}
