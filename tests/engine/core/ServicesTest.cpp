/*
 * Drives the engine's saved settings, scene loads, pointer input, random numbers and clock from
 * outside and checks what a script would see after each step. Most tests own an Engine on the
 * stack; the static calls (PlayerPrefs, SceneManager, Input, Time) then answer for that engine,
 * and a test that needs a second one ends the first one's block beforehand. Time moves by the
 * seconds handed to frame(), so settings, loads and pushed events can be followed frame by frame
 * without waiting. LogCapture counts the warnings and errors raised while it lives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace hr;
namespace fs = std::filesystem;

namespace {
// Call it from inside a running test: current_test_info() is null elsewhere. The test name keeps
// tests apart, and wiping first clears what an aborted run left under the same name, since the
// callers remove the directory only at their end.
fs::path tempDir() {
  fs::path d =
      fs::temp_directory_path() / ("hr-core-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}
}  // namespace

TEST(Prefs, SurviveAReloadAndWriteAtomically) {
  fs::path dir = tempDir();
  fs::create_directories(dir / "sub");
  std::string file = (dir / "sub" / "prefs.json").string();
  {
    // The block matters: the engine's shutdown is what stores Buzz, which is set after the last
    // frame, and it has to happen before the second engine reads the file.
    Engine engine(EngineConfig{.prefsPath = file});
    PlayerPrefs::SetInt("AllMoney", 120);
    PlayerPrefs::SetInt("Sound", 2);
    engine.frame(0.02);  // flushed at the end of the frame
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    PlayerPrefs::SetInt("Buzz", 1);
  }  // and at shutdown
  Engine engine(EngineConfig{.prefsPath = file});
  EXPECT_EQ(PlayerPrefs::GetInt("AllMoney"), 120);
  EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("Buzz"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Missing", 7), 7);
  EXPECT_FALSE(PlayerPrefs::HasKey("Missing"));
  fs::remove_all(dir);
}

TEST(Prefs, CorruptFileIsKeptAsideReportedOnceAndReadAsEmpty) {
  fs::path dir = tempDir();
  std::string file = (dir / "prefs.json").string();
  std::ofstream(file) << "{ \"AllMoney\": 5, oops";
  // Lives across both engines, so the count of 1 at the end also shows that the second start found
  // a readable file and had nothing to report.
  LogCapture log;
  {
    Engine engine(EngineConfig{.prefsPath = file});
    EXPECT_FALSE(PlayerPrefs::HasKey("AllMoney"));
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_TRUE(fs::exists(file + ".corrupt"));
    PlayerPrefs::SetInt("AllMoney", 9);
  }
  Engine engine(EngineConfig{.prefsPath = file});
  EXPECT_EQ(PlayerPrefs::GetInt("AllMoney"), 9);
  EXPECT_EQ(log.count(LogLevel::Warning), 1);
  fs::remove_all(dir);
}

TEST(Prefs, ADirectoryGivenAsTheFileIsLeftAlone) {
  fs::path dir = tempDir();
  LogCapture log;
  {
    // The path cannot be read or written as a file, yet loading, the save at the end of the frame
    // and the shutdown together give one warning and no error.
    Engine engine(EngineConfig{.prefsPath = dir.string()});
    PlayerPrefs::SetInt("AllMoney", 3);
    engine.frame(0.02);
  }
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_FALSE(fs::exists(dir.string() + ".corrupt"));
  EXPECT_EQ(log.count(LogLevel::Warning), 1);
  EXPECT_EQ(log.count(LogLevel::Error), 0);
  fs::remove_all(dir);
}

TEST(Scenes, AsyncLoadCompletesOnALaterFrameAndKeepsPersistentObjects) {
  Engine engine;
  int built = 0;
  engine.scenes().add("Race", [&](Engine&) {
    ++built;
    GameObject::Create("Track");
  });
  auto* keep = GameObject::Create("Keep");
  DontDestroyOnLoad(keep);
  Ref<GameObject> old(GameObject::Create("Old"));
  auto op = SceneManager::LoadSceneAsync("Race");
  EXPECT_FALSE(op->isDone);
  // The request is made between frames. The first frame after it still plays the old scene; the
  // second builds Race, drops Old and marks the operation done.
  engine.frame(1 / 60.0);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(built, 0);
  engine.frame(1 / 60.0);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(built, 1);
  EXPECT_FALSE(old);
  EXPECT_NE(GameObject::Find("Keep"), nullptr);
  EXPECT_NE(GameObject::Find("Track"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Race");

  // Captured from here on, so the failed load is the one thing it can hold.
  LogCapture log;
  EXPECT_FALSE(engine.loadSceneNow("Nowhere"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Nowhere"));
}

// A scene in three steps: the old scene plays on while they run, one a frame, and what
// they make stays out of sight until the switch, where it wakes in the order it was made.
TEST(Scenes, AStagedLoadRunsAStepAFrameAndSwitchesAfterTheLast) {
  std::vector<std::string> journal;  // outlives the engine, whose objects write to it as they go
  Engine engine;
  // Journal and label are set after AddComponent returns. That is early enough for objects made in
  // a step, because their Awake waits for the switch.
  auto recorder = [&](const char* object, const char* label) {
    auto* r = GameObject::Create(object)->AddComponent<Recorder>();
    r->journal = &journal;
    r->label = label;
    return r;
  };
  // Counts how often the list of steps is asked for: 0 after the frame of the call, then one for
  // the staged load and one for the direct load, 2 in all.
  int plans = 0;
  engine.scenes().addSteps("Race", [&](Engine&) {
    ++plans;
    // The steps run frames after this function has returned, so the handle cannot be a local
    // captured by reference. Both lambdas copy the shared pointer and so see the same Ref.
    auto track = std::make_shared<Ref<GameObject>>();
    return SceneRegistry::Steps{
        [&, track](Engine&) { *track = recorder("Track", "a")->gameObject(); },
        [&](Engine&) { recorder("Racer", "b"); },
        [&, track](Engine&) {
          // A later step can still reach what an earlier one made.
          auto* r = (*track)->AddComponent<Recorder>();
          r->journal = &journal;
          r->label = "a2";
        },
    };
  });
  recorder("Old", "old");
  engine.frame(0.02);
  auto op = SceneManager::LoadSceneAsync("Race");
  engine.frame(0.02);  // the frame of the call: nothing is built yet
  EXPECT_EQ(plans, 0);
  // Two of the three steps, with progress at 1/3 and then 2/3. A frame of 0.02 s equals the fixed
  // step, hence exactly one FixedUpdate from the old scene each time.
  for (int step = 1; step <= 2; ++step) {
    journal.clear();
    engine.frame(0.02);
    EXPECT_NEAR(op->progress, step / 3.f, 1e-6f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "");
    EXPECT_EQ(GameObject::Find("Track"), nullptr);  // made, but not in the scene yet
    EXPECT_EQ(journal, (std::vector<std::string>{"old.FixedUpdate", "old.Update", "old.LateUpdate"}));
  }
  journal.clear();
  engine.frame(0.02);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Race");
  EXPECT_NE(GameObject::Find("Track"), nullptr);
  EXPECT_EQ(GameObject::Find("Old"), nullptr);
  // The old scene finishes its updates for the frame before it is torn down, and only then does
  // the new one wake. Order follows creation, not the object: a2 sits on Track beside a, but was
  // added in the third step and so wakes after b.
  EXPECT_EQ(journal, (std::vector<std::string>{"old.FixedUpdate", "old.Update", "old.LateUpdate", "old.OnDisable",
                                               "old.OnDestroy", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                               "a2.Awake", "a2.OnEnable"}));
  journal.clear();
  engine.frame(0.02);
  EXPECT_EQ(journal.front(), "a.Start");

  // Loaded directly, the same scene is built in one go, with fresh steps.
  ASSERT_TRUE(engine.loadSceneNow("Race"));
  EXPECT_EQ(plans, 2);
  EXPECT_NE(GameObject::Find("Racer"), nullptr);
}

TEST(Scenes, ANewLoadDropsAStagedOneHalfWayWithoutWakingIt) {
  std::vector<std::string> journal;  // outlives the engine, whose objects write to it as they go
  Engine engine;
  engine.scenes().addSteps("Race", [&](Engine&) {
    // The empty second step keeps the load unfinished after the first has run, which is the moment
    // the Menu request comes in.
    return SceneRegistry::Steps{[&](Engine&) {
                                  auto* r = GameObject::Create("Half")->AddComponent<Recorder>();
                                  r->journal = &journal;
                                },
                                [](Engine&) {}};
  });
  engine.scenes().add("Menu", [](Engine&) { GameObject::Create("Menu"); });
  SceneManager::LoadSceneAsync("Race");
  engine.frame(0.02);
  engine.frame(0.02);  // the first step ran
  // Includes the half-built object; a smaller count one frame later shows it was removed before
  // Menu was built.
  size_t made = engine.objects().size();
  auto op = SceneManager::LoadSceneAsync("Menu");
  engine.frame(0.02);
  EXPECT_LT(engine.objects().size(), made);
  engine.frame(0.02);
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(GameObject::Find("Menu"), nullptr);
  // A Recorder also writes its OnDestroy, so an empty journal means that Half went without any
  // hook, goodbye included.
  EXPECT_TRUE(journal.empty());
}

TEST(Input, ScriptedTouchGivesDownHeldUpOnTheRightFrames) {
  Engine engine;
  auto& in = engine.input();
  in.push({PointerEvent::Down, true, 0, {100, 200}});
  in.push({PointerEvent::Up, true, 0, {100, 200}});  // same frame: the release waits a frame
  engine.frame(1 / 60.0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
  // A tap shorter than a frame is spread over three: pressed and held, then released with the
  // touch still listed as Ended, then gone. A script that polls once a frame thus sees both edges.
  engine.frame(1 / 60.0);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  engine.frame(1 / 60.0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, SecondFingerDoesNotDriveThePrimaryButton) {
  Engine engine;
  auto& in = engine.input();
  in.push({PointerEvent::Down, true, 0, {10, 10}});
  engine.frame(1 / 60.0);
  in.push({PointerEvent::Down, true, 1, {300, 300}});
  // Finger 0 moves from x 10 to 20, giving a delta of (10, 0). The mouse position follows it and
  // not the newer finger at 300, whose release below leaves the button held.
  in.push({PointerEvent::Move, true, 0, {20, 10}});
  engine.frame(1 / 60.0);
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(20, 10, 0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
  in.push({PointerEvent::Up, true, 1, {300, 300}});
  engine.frame(1 / 60.0);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST(Random, SeededRangesAreReproducibleAndBounded) {
  // Equal seeds match only while both generators make the same draws in the same order, so the
  // float drawn from a is drawn from b too, though its result is dropped.
  RandomGenerator a(42), b(42);
  std::map<int, int> seen;
  for (int i = 0; i < 2000; ++i) {
    int x = a.range(3, 7);
    EXPECT_EQ(x, b.range(3, 7));
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 7);  // exclusive upper end
    ++seen[x];
    float f = a.range(-1.f, 1.f);
    b.range(-1.f, 1.f);
    EXPECT_GE(f, -1.f);
    EXPECT_LE(f, 1.f);
  }
  // Whole numbers from 3 up to but not including 7: 3, 4, 5 and 6 all turn up. The float range, by
  // contrast, may reach its upper end.
  EXPECT_EQ(seen.size(), 4u);
  // An empty range gives back its bound.
  EXPECT_EQ(a.range(5, 5), 5);
  EXPECT_LE(a.insideUnitCircle().sqrMagnitude(), 1.f);
  EXPECT_LE(a.insideUnitSphere().sqrMagnitude(), 1.f);
  EXPECT_FLOAT_EQ(RandomGenerator(1).range(2.f, 2.f), 2.f);
}

TEST(Time, ScaledUnscaledAndFixedDelta) {
  Engine engine;
  engine.time().timeScale = 0.5f;
  // At half speed 0.1 s of real time is 0.05 s of game time; the fixed step stays 0.02 whatever
  // the scale.
  engine.frame(0.1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_NEAR(Time::time(), 0.05f, 1e-6f);
  EXPECT_NEAR(Time::unscaledTime(), 0.1f, 1e-6f);
}

// A time scale that no frame could play out is refused (NaN) or clamped to the most, 100
// (infinity, 1e30), with a warning; the next frame ends and game time stays a number.
TEST(Time, ATimeScaleNoFrameCanPlayOutIsRefusedOrClamped) {
  struct Case {
    float asked, kept;
  } cases[] = {
      {std::nanf(""), 1.f},
      {INFINITY, 100.f},
      {1e30f, 100.f},
      {100.f, 100.f},
      {-3.f, 0.f},
  };
  // A fresh engine for each case starts the clock at 0 and the scale at 1, the value the refused
  // NaN leaves in place.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    Engine engine;
    LogCapture log;
    Time::set_timeScale(c.asked);
    EXPECT_EQ(Time::timeScale(), c.kept);
    // Warnings are due for NaN, which equals nothing, and for the two values cut to 100. A
    // negative scale becomes 0 silently, and 100 itself is accepted as it is.
    EXPECT_EQ(log.count(LogLevel::Warning), c.asked == c.kept || c.asked < 0.f ? 0 : 1);
    engine.frame(0.1);
    EXPECT_TRUE(std::isfinite(engine.time().time));
    // One frame of 0.1 s gives 10 s of game time at scale 100, 0.1 s at scale 1 and none at 0.
    EXPECT_NEAR(engine.time().time, 0.1 * c.kept, 1e-4);
  }
}
