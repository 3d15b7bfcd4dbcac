#include "content/scene/MainScene.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "content/scene/CameraRig.h"
#include "content/scene/GhostRig.h"
#include "content/ui/HudCanvas.h"
#include "content/scene/OpponentRig.h"
#include "content/scene/PropBuilder.h"
#include "content/ui/RaceCanvas.h"
#include "content/scene/RacerRig.h"
#include "content/scene/RoadBuilder.h"
#include "content/scene/RunOut.h"
#include "content/art/SoundBank.h"
#include "content/scene/SceneKit.h"
#include "content/scene/TrackPath.h"
#include "content/scene/SceneSettings.h"
#include "content/scene/WorldBounds.h"
#include "content/ui/HalvesHint.h"
#include "content/ui/TitleCanvas.h"
#include "content/ui/UiKit.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/anim/CameraShaker.h"
#include "engine/graphics/Camera.h"
#include "game/camera/CameraCtl.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/HalvesSteer.h"
#include "game/player/Joystick.h"
#include "game/ui/FirstRaceLessons.h"
#include "game/ui/GameSettings.h"
#include "game/ui/LoseWords.h"
#include "game/ui/ProgressStrip.h"
#include "game/ui/UIManager.h"
#include "game/player/PlayerSystem.h"
#include "game/track/WaypointScript.h"
#include "game/ui/SoundManager.h"

using hr::Color;
using hr::GameObject;
using hr::Quaternion;
using SceneKit::Child;

namespace {

void lightsAndSky() {
  GameObject* sun = Child("Directional Light", nullptr, {}, Quaternion::Euler(42, -35, 0));
  auto* light = sun->AddComponent<hr::Light>();
  light->color = Color(1.f, 0.96f, 0.88f);
  light->intensity = 1.1f;
  GameObject* settings = Child("RenderSettings", nullptr);
  auto* rs = settings->AddComponent<hr::RenderSettings>();
  rs->ambient = Color(0.55f, 0.6f, 0.72f);
  rs->fog = true;
  rs->fogColor = Color::Hex(0xd6e9fa);
  rs->fogStart = 90.f;
  rs->fogEnd = 420.f;
  rs->skyTop = Color::Hex(0x3d8bfd);
  rs->skyHorizon = Color::Hex(0xdcefff);
}

// The waypoints in race order, with the convention the racers read: right axis along the
// race, forward axis the road's surface normal. They run on over the run-out to its last
// board, so the racers keep to the road while they slide.
GameObject* waypoints(const TrackPath& path, float last) {
  GameObject* root = Child("WayPoints", nullptr);
  auto* list = root->AddComponent<WaypointScript>();
  const auto& s = path.samples();
  int n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (path.spacing() * static_cast<float>(i) > last) break;
    GameObject* w = Child("WayPoint_" + std::to_string(++n), root->transform(), s[i].at(0.f, 1.f),
                          s[i].waypointRotation());
    list->points.push_back(w->transform());
  }
  return root;
}

// Rows of three lanes behind and ahead of the racer, and one place beside it on its left: the
// ready camera waits in front of the racer on its right, so nothing stands between the two,
// while the row behind shows past the racer. The first row is ahead, so even a small field has
// the racer start behind some of it; then rows alternate behind and ahead, nearest first, and
// a row behind that would leave the road joins the rows ahead instead.
constexpr float kGridRow = 7.f;
constexpr float kGridLane = 4.5f;

void startGrid(EnemySpawner& spawner, const TrackPath& path, const LevelData& level) {
  struct Place {
    float along, lane;
  };
  std::vector<Place> places;
  auto row = [&](float along, std::initializer_list<int> lanes) {
    if (level.startDistance + along < 2.f) return false;
    for (int l : lanes) places.push_back({along, static_cast<float>(l) * kGridLane});
    return true;
  };
  row(kGridRow + 1.f, {-1, 0, 1});
  row(-kGridRow, {-1, 0, 1});
  row(0.f, {-1});
  for (int k = 2, ahead = 2; static_cast<int>(places.size()) < level.opponents; ++k) {
    row(static_cast<float>(ahead++) * kGridRow + 1.f, {-1, 0, 1});
    if (!row(-static_cast<float>(k) * kGridRow, {-1, 0, 1})) row(static_cast<float>(ahead++) * kGridRow + 1.f, {-1, 0, 1});
  }
  for (int i = 0; i < level.opponents; ++i) {
    const Place& p = places[static_cast<size_t>(i)];
    hr::GameObject* prefab = spawner.enemyPrefabs[static_cast<size_t>(i) % spawner.enemyPrefabs.size()];
    hr::GameObject* go = hr::Instantiate(prefab, spawner.enemyRoot);
    TrackFrame f = path.frameAt(level.startDistance + p.along);
    go->transform()->SetPositionAndRotation(f.at(p.lane, OpponentRig::kRadius + 0.1f), f.rotation());
  }
}

EnemySpawner* field(PlayerSystem* player, hr::Transform* wayPoints, const TrackPath& path, const LevelData& level) {
  OpponentRig::SetUpLayers();
  player->gameObject()->set_layer(hr::LayerMask::NameToLayer(OpponentRig::kRacerLayer));
  GameObject* sp = Child("EnemySpawner", nullptr);
  auto* spawner = sp->AddComponent<EnemySpawner>();
  spawner->player = player;
  spawner->wayPoint = wayPoints;
  spawner->enemyRoot = Child("Enemies", nullptr)->transform();
  spawner->allMats = OpponentRig::Materials();
  spawner->allSprites = OpponentRig::Markers();
  for (auto style : {OpponentRig::Style::Bobble, OpponentRig::Style::Helmet})
    spawner->enemyPrefabs.emplace_back(OpponentRig::BuildTemplate(style));
  // Spawns spread across the road between the rails, clear of them by a little.
  spawner->spawnHalfWidth = level.roadWidth * 0.5f - OpponentRig::kRadius - 0.6f;
  startGrid(*spawner, path, level);
  return spawner;
}

void sound() {
  GameObject* snd = Child("SoundManager", nullptr);
  auto* sm = snd->AddComponent<SoundManager>();
  auto source = [snd](bool loops) {
    auto* a = snd->AddComponent<hr::AudioSource>();
    a->loop = loops;
    a->playOnAwake = false;  // the manager starts each one
    return a;
  };
  sm->bgmSource = source(true);
  sm->soundSource = source(false);
  sm->soundSource_roll = source(true);
  SoundBank::Fill(*sm);
}

// The first race's lessons in a dark strip high over the road, below the speed bar.
void lessons(hr::Transform* root, PlayerSystem* racer, EnemySpawner* spawner) {
  hr::Transform* game = root->Find("MainPanel/GamePanel");
  hr::Image* box = UiKit::Picture("Lesson", game, {0.5f, 0.81f}, {0.5f, 0.81f}, {}, {560, 84},
                                  UiKit::RoundedBox(560, 84, 42.f, Color(0, 0, 0, 0.55f), Color(0, 0, 0, 0.65f)),
                                  Color::white(), false);
  hr::Text* words = UiKit::FitToRect(UiKit::Outlined(UiKit::Label("Words", box->transform(), {0, 0}, {1, 1}, {0, 2},
                                                                  {-40, 0}, "", 40, Color::Hex(0xffe066)),
                                                     2),
                                     24);
  box->gameObject()->SetActive(false);
  auto* l = root->gameObject()->AddComponent<FirstRaceLessons>();
  l->racer = racer;
  l->spawner = spawner;
  l->box = box->transform();
  l->text = words;
  for (const char* tag : {"CarSide", "Stone"})
    for (GameObject* go : GameObject::FindGameObjectsWithTag(tag)) l->hazards.emplace_back(go->transform());
}

}  // namespace

hr::SceneRegistry::Steps MainSceneSteps(const LevelData& level) {
  // What the steps hand on to each other.
  struct Build {
    const LevelData& level;
    TrackPath path;
    std::optional<RunOut> runOut;
    GameObject* wayPoints = nullptr;
    RacerRig racer;
    CameraRig camera;
    RaceCanvas canvas;
    EnemySpawner* spawner = nullptr;
  };
  auto b = std::make_shared<Build>(Build{level, {}, {}, nullptr, {}, {}, {}, nullptr});
  return {
      [b](hr::Engine&) {
        lightsAndSky();
        b->path = TrackPath::Build(b->level);
        b->runOut.emplace(b->path, b->level);
        b->wayPoints = waypoints(b->path, b->runOut->boardsTo());
        // The racer before the props, so it is told of each contact first (the physics layer
        // reports a coin to the racer either way, even once the coin has hidden itself).
        b->racer = RacerRig::Build(b->path.frameAt(b->level.startDistance), b->wayPoints->transform());
        // The first waypoint ahead of the start.
        b->racer.player->curWayIndex = b->path.indexAt(b->level.startDistance) + 1;
        GameObject* track = Child("Track", nullptr);
        RoadBuilder road(b->path, b->level);
        road.build(track->transform());
        WorldBounds(b->path, b->level).build(track->transform(), road.pieces());
        GameObject* props = Child("Props", nullptr);
        PropBuilder(b->path, b->level).build(props->transform());
        b->runOut->build(props->transform());
        b->camera = CameraRig::Build(b->racer);
      },
      [b](hr::Engine&) { b->canvas = RaceCanvas::Build(b->racer.player); },
      [b](hr::Engine&) {
        EnemySpawner* spawner = b->spawner = field(b->racer.player, b->wayPoints->transform(), b->path, b->level);
        sound();
        HudCanvas::Build(b->canvas, b->racer.player, spawner, b->racer.player->curWayIndex,
                         b->path.indexAt(b->runOut->finish()));
        // Last, so nothing built before it sees it.
        GhostRig::Build(hr::Engine::current(), b->racer.player);
      },
      [b](hr::Engine& engine) {
        // The player's settings on what they change, and the title over the ready screen.
        hr::Transform* root = b->canvas.root->transform();
        auto scene = std::make_shared<SceneSettings>();
        scene->shaker = b->camera.camera->GetComponent<hr::CameraShaker>();
        scene->blur = b->camera.ctl->blur;
        hr::Transform* stick = root->Find("MainPanel/Joystick");
        scene->joystick = stick->GetComponent<Joystick>();
        auto* halves = stick->gameObject()->AddComponent<HalvesSteer>();
        halves->player = b->racer.player->transform();
        halves->set_enabled(false);
        scene->halves = halves;
        scene->strip = root->Find("MainPanel/GamePanel/ProgressStrip")->GetComponent<ProgressStrip>();
        // Not EnemySpawner::S(): while a load is staged the scene's own objects cannot be found
        // yet, and the accessor would make a spawner of its own that outlives every race.
        scene->spawner = b->spawner;
        scene->halvesHint = HalvesHint::Build(root->Find("MainPanel/ReadyPanel"));
        scene->stickWords = root->Find("MainPanel/ReadyPanel/HintSub")->gameObject();
        if (auto* lose = root->Find("FailPanel")->GetComponent<LoseWords>()) {
          lose->racer = b->racer.player;
          lose->strip = scene->strip;
        }
        GameSettings& settings = GameSettings::Current();
        scene->apply(settings);
        TitleCanvas::Build(root, root->Find("MainPanel/ReadyPanel"), root->GetComponent<UIManager>(), settings, scene,
                           TakeTitleAtLaunch(engine));
        if (PlayerAtTheGame(engine)) lessons(root, b->racer.player, b->spawner);
      },
  };
}
