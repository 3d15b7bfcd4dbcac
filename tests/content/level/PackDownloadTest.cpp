/*
 * Runs the real engine from LoadScene to MainScene against a local HTTP server and checks which
 * track pack is raced. SetUp points the cache and config folders at a temporary directory and
 * writes a config that turns downloads on. A test then serves a manifest and an archive, calls
 * run, and reads the outcome from the server's request list, the captured log and the list of
 * raceable tracks. The cache lasts for the whole of one test, so a second run can find the pack
 * that the first one stored.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/level/LevelFile.h"
#include "content/level/TrackCatalogue.h"
#include "content/scene/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "framework/bundle/AssetBundleMgr.h"
#include "framework/bundle/BundleArchive.h"
#include "framework/bundle/BundleInfo.h"
#include "framework/bundle/BundleManifest.h"
#include "support/LocalHttpServer.h"

using Korvane::Game::BundleArchive;
using Korvane::Game::BundleEntry;
using Korvane::Game::BundleManifest;

namespace {

namespace fs = std::filesystem;

// A pack served over HTTP on this machine, downloaded by the boot scene as a player's game
// would with downloads turned on in their own configuration, and then raced.
class PackDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder left by an earlier process with the same id is removed first, since a cached pack
    // in it would change which requests are made.
    dir = fs::temp_directory_path() / ("hillrush-packs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "config/hillrush");
    for (const char* var : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
      const char* v = std::getenv(var);
      // Stores whether the variable was set as well as its value, because an unset variable and an
      // empty one are restored differently.
      saved.push_back({var, v ? v : "", v != nullptr});
    }
    ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    // Needs the config folder made above, because opening a file for writing does not create its
    // parents.
    configure(server.url() + "/packs/");
    std::string error;
    hr::ReadTextFile((fs::path(DefaultLevelPath()).parent_path() / "practice.json").string(), 1 << 20, practice,
                     error);
    // The build number is part of the path, so the server answers at the place this build asks
    // for.
    at = "/packs/" + Korvane::Game::BundleInfo::BuildNumber() + "/Android/";
  }
  // Puts the environment back for later tests. The bundles are unloaded through a static call, as
  // they belong to no object of this fixture, and this happens before their files are deleted.
  void TearDown() override {
    for (auto& s : saved) s.had ? ::setenv(s.var, s.value.c_str(), 1) : ::unsetenv(s.var);
    Korvane::Game::AssetBundleMgr::UnloadAll();
    fs::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // scene reads it.
  void configure(const std::string& root) {
    std::ofstream(dir / "config/hillrush/AssetBundleConfig.json")
        << R"({"downloadBundles": true, "type": "Develop", "urlDevelop": ")" + root + "\"}";
  }
  // Replaces everything from the first "name" key up to the next comma, so the practice level must
  // have a comma after its name and none inside it. The local at hides the member of the same
  // name.
  std::string level(const std::string& name) {
    std::string text = practice;
    const size_t at = text.find("\"name\"");
    const size_t end = text.find(',', at);
    return text.replace(at, end - at, "\"name\": \"" + name + "\"");
  }
  void serve(const std::string& manifest, const std::string& archive) {
    server.serve(at + "data.manifest.json", manifest);
    server.serve(at + "data.tar", archive);
  }
  // The manifest is made from the same entries and archive bytes that are served, so the two
  // agree.
  void servePack(const std::vector<BundleEntry>& entries, int version = 1) {
    const std::string tar = BundleArchive::Write(entries);
    serve(BundleManifest::Of("alps", version, "1", entries, tar).Json(), tar);
  }
  // One entry shares its id with a built-in level and one is new, which covers both replacing a
  // track and adding one.
  std::vector<BundleEntry> goodEntries() {
    return {{"levels/default.json", level("Pack Default")}, {"levels/alps.json", level("Alps")}};
  }
  // One run of the game from the boot scene into a race and a few seconds of it.
  void run() {
    hr::EngineConfig cfg;
    cfg.prefsPath = (dir / "prefs.json").string();
    hr::Engine engine(cfg);
    RegisterGameScenes(engine);
    engine.loadSceneNow("LoadScene");
    // The frame limit turns a boot that never reaches the race into a failure instead of an
    // endless loop.
    for (int i = 0; i < 20000 && engine.activeScene().name != "MainScene"; ++i) engine.frame(1.0 / 60.0);
    ASSERT_EQ(engine.activeScene().name, "MainScene");
    // 120 frames of 1/60 second are two seconds of game time, enough to show that the loaded track
    // can be driven on.
    for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60.0);
    tracks = RaceableTracks();
  }
  bool packTrackListed(const std::string& id) const {
    for (auto& t : tracks)
      if (t.id == id && t.fromPack) return true;
    return false;
  }
  int warnings(const std::string& prefix) const {
    int n = 0;
    // The comparison yields true or false, which adds 1 or 0. The prefix must stand at the very
    // start of the text.
    for (auto& e : log.entries()) n += e.level == hr::LogLevel::Warning && e.text.rfind(prefix, 0) == 0;
    return n;
  }

  struct Saved {
    const char* var;
    std::string value;
    bool had;
  };
  std::vector<Saved> saved;
  LocalHttpServer server;
  hr::LogCapture log;
  fs::path dir;
  std::string practice, at;
  std::vector<RaceTrack> tracks;
};

TEST_F(PackDownloadTest, APackIsRacedAndNotFetchedAgain) {
  servePack(goodEntries());
  run();
  // Compares the full list, so the order and the number of requests count: the manifest first,
  // then the archive, once each.
  EXPECT_EQ(server.requests(), (std::vector<std::string>{at + "data.manifest.json", at + "data.tar"}));
  EXPECT_TRUE(log.contains(hr::LogLevel::Info, "race on track 'default' (Pack Default, from the pack)"));
  EXPECT_TRUE(packTrackListed("alps"));
  EXPECT_TRUE(packTrackListed("default"));
  bool practiceBuiltIn = false;
  for (auto& t : tracks) practiceBuiltIn |= t.id == "practice" && !t.fromPack && t.name == "Practice Run";
  EXPECT_TRUE(practiceBuiltIn) << "the built-in levels are listed beside the pack's";
  EXPECT_EQ(log.count(hr::LogLevel::Warning), 0);

  // The next run finds it unchanged: the manifest only, and the kept pack races.
  server.clearRequests();
  // Cleared so that the checks below can be met just by lines from the second run.
  log.clear();
  run();
  EXPECT_EQ(server.requests(), (std::vector<std::string>{at + "data.manifest.json"}));
  EXPECT_TRUE(log.contains(hr::LogLevel::Info, "race on track 'default' (Pack Default, from the pack)"));
  EXPECT_EQ(log.count(hr::LogLevel::Warning), 0);
}

// Each case breaks a different stage of loading, from the manifest's numbers to the levels inside.
// All must end the same way: one warning and a race on the built-in default track.
TEST_F(PackDownloadTest, ABadPackIsOneLineAndTheGameRacesWhatItHas) {
  const std::string good = BundleArchive::Write(goodEntries());
  const BundleManifest manifest = BundleManifest::Of("alps", 1, "1", goodEntries(), good);
  // Describes the damaged bytes themselves, so the digest matches and the fault has to be found
  // when the archive is read, not by the checksum.
  auto consistent = [](const std::string& tar) {
    BundleManifest m = BundleManifest::Of("alps", 1, "1", {}, tar);
    return m.Json();
  };
  std::string changed = good;
  // Flips one bit and leaves the length alone. Served with the manifest of the good archive, it
  // has the right size and the wrong digest.
  changed[700] ^= 1;
  const std::string truncated = good.substr(0, 1024);
  const std::string climbing = BundleArchive::Write({{"../x", "{}"}});
  std::string huge = manifest.Json();
  // The text searched for, quotes, colon and space included, is 16 characters long, so the
  // replacement starts at the first digit and covers just the old number. The new one is 2^40.
  huge.replace(huge.find("\"archiveBytes\": ") + 16, std::to_string(manifest.archiveBytes).size(), "1099511627776");
  std::vector<BundleEntry> badLevel = goodEntries();
  // This level has no controlPoints. Archive and manifest agree, so the refusal comes from
  // checking the level, and the whole pack is dropped although its other level is good.
  badLevel[1].data = R"({"name": "Broken"})";
  const std::string badTar = BundleArchive::Write(badLevel);
  struct Case {
    const char* what;
    std::string manifest, archive;
    const char* reason;
  };
  const Case cases[] = {
      {"one byte changed", manifest.Json(), changed, "SHA-256"},
      {"truncated", consistent(truncated), truncated, "truncated"},
      {"an entry named ../x", consistent(climbing), climbing, "climbs out of the pack"},
      {"a huge size", huge, good, "\"archiveBytes\" must be from 0 to"},
      {"a level that does not validate", BundleManifest::Of("alps", 1, "1", badLevel, badTar).Json(), badTar,
       "levels/alps.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    // Empties the cache so that no case can fall back on files stored by the one before it.
    fs::remove_all(dir / "cache");
    serve(c.manifest, c.archive);
    run();
    // The two counts together say that the single warning is the pack's own line and that nothing
    // else complained.
    EXPECT_EQ(log.count(hr::LogLevel::Warning), 1);
    EXPECT_EQ(warnings("track pack not loaded: "), 1);
    bool named = false;
    for (auto& e : log.entries()) named |= e.text.find(c.reason) != std::string::npos;
    EXPECT_TRUE(named) << c.reason;
    EXPECT_TRUE(log.contains(hr::LogLevel::Info, "race on track 'default' (Frostpeak Run, built in)"));
    EXPECT_FALSE(packTrackListed("alps"));
    // A refused archive must not stay in the cache, where a later run would look for a pack it had
    // kept.
    EXPECT_FALSE(fs::exists(dir / "cache/hillrush/packs/data.tar"));
  }

  // No server at all.
  log.clear();
  configure("http://127.0.0.1:1/packs");
  run();
  // A server that cannot be reached is reported like a bad pack, with one line, and run has
  // already checked that the race still starts.
  EXPECT_EQ(warnings("track pack not loaded: "), 1);
}

}  // namespace
