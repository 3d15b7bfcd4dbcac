#include "content/scene/GameScenes.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "content/autopilot/Autopilot.h"
#include "content/level/TrackPacks.h"
#include "content/scene/LoadingScreen.h"
#include "content/scene/MainScene.h"
#include "content/art/SoundBank.h"
#include "engine/core/Log.h"
#include "content/run/RacerTrace.h"
#include "content/run/RunHooks.h"
#include "game/camera/RadialBlurShader.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"
#include "game/track/Car.h"
#include "game/track/WaypointScript.h"
#include "content/ui/TitleCanvas.h"
#include "game/ui/FirstRaceLessons.h"
#include "game/ui/GameSettings.h"
#include "game/ui/TitleMenu.h"
#include "game/ui/UIManager.h"
#include "engine/anim/CameraShaker.h"
#include "game/camera/Blur.h"
#include "game/camera/CameraCtl.h"
#include "game/player/HalvesSteer.h"
#include "game/player/Joystick.h"

namespace {

constexpr const char* kFirstTrack = "practice";

// The race's racer and managers, looked up once per race scene: the runner asks after
// them every step and every frame, and a scan of every object each time adds up.
struct RaceObjects {
  hr::Ref<PlayerSystem> player;
  hr::Ref<UIManager> ui;
  hr::Ref<EnemySpawner> spawner;
  hr::Ref<TitleMenu> title;
  hr::Ref<HalvesSteer> halves;
  hr::Ref<FirstRaceLessons> lessons;
  std::vector<hr::Ref<Car>> cars;  // placed with the level, none come later

  PlayerSystem* find(hr::Engine& e) {
    if (!player) {
      // Only the race's scene has one: in another (the tube ride's thousands of coins) the
      // scan each time would cost more than the scene itself.
      if (e.activeScene().name != "MainScene") return nullptr;
      player = e.findObjectOfType<PlayerSystem>();
      if (!player) return nullptr;
      ui = e.findObjectOfType<UIManager>();
      spawner = e.findObjectOfType<EnemySpawner>();
      title = e.findObjectOfType<TitleMenu>();
      halves = e.findObjectOfType<HalvesSteer>();
      lessons = e.findObjectOfType<FirstRaceLessons>();
      cars.clear();
      for (Car* c : e.findObjectsOfType<Car>()) cars.emplace_back(c);
    }
    return player.get();
  }
};

int racers(RaceObjects& race, hr::Engine& e) {
  if (!race.find(e)) return 0;
  int n = 1 + (race.spawner ? race.spawner->LivingCount() : 0);
  for (auto& c : race.cars) n += c ? 1 : 0;
  return n;
}

std::optional<hr::RacerTrace> trace(RaceObjects& race, hr::Engine& e) {
  PlayerSystem* p = race.find(e);
  if (!p) return std::nullopt;
  hr::RacerTrace t;
  t.pos = p->transform()->position();
  t.speed = p->moveSpeed;
  t.maxSpeed = p->maxMoveSpeed;
  t.wayIndex = p->curWayIndex;
  // Across the road at the waypoint it heads for, bounded as the racer bounds its index.
  WaypointScript* list = WaypointScript::S();
  int n = list && p->wayPoint ? std::min(p->wayPoint->childCount(), static_cast<int>(list->points.size())) : 0;
  if (n > 0)
    if (hr::Transform* w = list->points[static_cast<size_t>(std::clamp(p->curWayIndex, 0, n - 1))].get())
      t.lane = OffsetAcross(*w, t.pos);
  t.rank = p->curRank;
  t.startMove = p->startMove;
  t.inJump = p->inJump;
  t.getJump = p->getJump;
  t.inFlip = p->inFlip;
  t.inAccelerate = p->inAccelerate;
  t.isDie = p->IsDie();
  t.isFinish = p->IsFinish();
  t.getScoreBoard = p->GetScoreBoard();
  if (EnemySpawner* s = race.spawner.get()) {
    t.opponents = s->LivingCount();
    t.knockouts = s->allBeHitNum;
  }
  return t;
}

// The settings as the race scene lives them, and the title's page: what a player set shows in
// the trace where it changes play or picture.
void settingsTrace(RaceObjects& race, hr::RunFields& line) {
  PlayerSystem* p = race.player.get();
  if (!p) return;
  line["menu"] = race.title ? race.title->Page() : "";
  CameraCtl* cam = p->cameraCtl.get();
  auto* shaker = cam ? cam->GetComponent<hr::CameraShaker>() : nullptr;
  line["shake"] = shaker ? shaker->strength : 1.f;
  line["blur"] = cam && cam->blur && cam->blur->enabled();
  const GameSettings& s = GameSettings::Current();
  line["marks"] = s.marks();
  line["controls"] = race.halves && race.halves->enabled() ? "halves" : "stick";
  line["stick"] = GameSettings::StickSideName(s.stickSide());
  line["stickSize"] = s.stickSize();
  line["lesson"] = race.lessons ? race.lessons->Showing() : "";
}

bool shown(hr::Transform* t) { return t && t->gameObject()->activeInHierarchy(); }

std::optional<hr::RaceResult> result(RaceObjects& race, hr::Engine& e) {
  PlayerSystem* p = race.find(e);
  if (!p) return std::nullopt;
  hr::RaceResult r;
  r.outcome = p->IsDie() ? "lose" : (p->HasWon() ? "win" : "running");
  r.rank = p->curRank;
  if (UIManager* ui = race.ui.get()) {
    r.raceMoney = ui->curLevelWinMoneyNum;
    r.multiplier = ui->curLevelWinMoneyMulti;
    r.panelShown = shown(ui->winPanel) || shown(ui->failPanel);
  }
  if (EnemySpawner* s = race.spawner.get()) r.knockouts = s->allBeHitNum;
  // Once the win panel is up, its figure: the result and the panel agree.
  if (UIManager* ui = race.ui.get(); ui && ui->winHitNum >= 0) r.knockouts = ui->winHitNum;
  return r;
}

}  // namespace

namespace {

// The player's settings file, one a run, beside the preferences (in memory without them).
struct SettingsModule : hr::EngineModule {
  explicit SettingsModule(const std::string& prefsPath)
      : settings(prefsPath.empty() ? GameSettings() : GameSettings(GameSettings::PathBeside(prefsPath))) {
    GameSettings::SetCurrent(&settings);
  }
  ~SettingsModule() override {
    if (&GameSettings::Current() == &settings) GameSettings::SetCurrent(nullptr);
  }
  GameSettings settings;
};

}  // namespace

void RegisterGameScenes(hr::Engine& engine, std::optional<LevelData> level, std::string track) {
  if (!engine.module<SettingsModule>()) engine.addModule<SettingsModule>(engine.prefs().path());
  RegisterRadialBlurShader();
  // Synthesised while the window opens and the loading screen shows, off the race's path.
  SoundBank::Prepare();
  // The money total: never negative, an int in the game, and games sharing the preferences
  // file each add their winnings to it.
  engine.prefs().setRule("AllMoney", {0, INT32_MAX, true});
  RegisterTrackAssets(engine);
  // The level a race is built from: the one given, or its track loaded anew for each race
  // (a pack downloaded since may have it); kept while that race's steps use it.
  struct Choice {
    std::optional<LevelData> fixed;
    std::string track;
    std::shared_ptr<LevelData> current;
  };
  auto shared = std::make_shared<Choice>(Choice{std::move(level), std::move(track), nullptr});
  engine.scenes().add("LoadScene", [](hr::Engine&) { BuildLoadScene(); });
  engine.scenes().addSteps("MainScene", [shared](hr::Engine& e) -> hr::SceneRegistry::Steps {
    if (shared->fixed) return MainSceneSteps(*shared->fixed);
    // A person's first race is on the short practice run, which one who holds and steers a
    // little finishes; then the track as chosen.
    const bool first = PlayerAtTheGame(e) && !GameSettings::Current().firstRaceDone() && shared->track == kDefaultTrack;
    const std::string track = first ? kFirstTrack : shared->track;
    shared->current = LoadTrack(track);
    if (!shared->current) {
      // The runner checks the track before it starts; this only happens to a file that went
      // bad since. The scene stays empty rather than half built.
      hr::Debug::LogError("no track '" + track + "' to race");
      return {};
    }
    hr::Debug::Log("race on track '" + track + "' (" + shared->current->name +
                   (TrackInPack(track) ? ", from the pack)" : ", built in)") + (first ? ", the first race" : ""));
    return MainSceneSteps(*shared->current);
  });
  hr::RunHooks& hooks = hr::RunHooks::of(engine);
  auto race = std::make_shared<RaceObjects>();
  hooks.trace.push_back([race](hr::Engine& e, hr::RunFields& line) {
    if (auto t = trace(*race, e)) {
      t->appendTo(line);
      settingsTrace(*race, line);
    }
  });
  hooks.result.push_back([race](hr::Engine& e) { return result(*race, e); });
  hooks.racers.push_back([race](hr::Engine& e) { return racers(*race, e); });
  hooks.pose.push_back([race](hr::Engine& e) -> std::optional<hr::RacerPose> {
    PlayerSystem* p = race->find(e);
    if (!p) return std::nullopt;
    return hr::RacerPose{p->transform()->position(), p->transform()->rotation(), p->startMove};
  });
  hooks.autopilot = [shared](hr::Engine& e) {
    const LevelData* level = shared->fixed ? &*shared->fixed : shared->current.get();
    return std::make_shared<Autopilot>(e, level ? level->roadWidth : LevelData{}.roadWidth);
  };
}
