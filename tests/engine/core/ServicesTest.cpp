#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace hr;
namespace fs = std::filesystem;

namespace {
fs::path tempDir() {
  fs::path d = fs::temp_directory_path() / ("hr-core-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}
}  // namespace

TEST(Prefs, SurviveAReloadAndWriteAtomically) {
  fs::path dir = tempDir();
  std::string file = (dir / "sub" / "prefs.json").string();
  {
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

  LogCapture log;
  EXPECT_FALSE(engine.loadSceneNow("Nowhere"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Nowhere"));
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
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(a.range(5, 5), 5);
  EXPECT_LE(a.insideUnitCircle().sqrMagnitude(), 1.f);
  EXPECT_LE(a.insideUnitSphere().sqrMagnitude(), 1.f);
  EXPECT_FLOAT_EQ(RandomGenerator(1).range(2.f, 2.f), 2.f);
}

TEST(Time, ScaledUnscaledAndFixedDelta) {
  Engine engine;
  engine.time().timeScale = 0.5f;
  engine.frame(0.1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_NEAR(Time::time(), 0.05f, 1e-6f);
  EXPECT_NEAR(Time::unscaledTime(), 0.1f, 1e-6f);
}
