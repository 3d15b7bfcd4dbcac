/*
 * Checks the bundle configuration, the download of the data pack, its cache and the lookup of
 * assets in it, with a table of addresses in place of a server. servePack() puts a manifest and a
 * matching archive into the table, download() runs the loader to its end, and the tests then read
 * the manager's bundle set, the log and the list of addresses asked for. The manager, the version
 * and the client factory are static state, so the fixture sets them up before each test and puts
 * them back afterwards. The cache is pointed at a temporary directory for the same time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/bundle/AssetBundleConfig.h"
#include "framework/bundle/AssetBundleLoader.h"
#include "framework/bundle/AssetBundleMgr.h"
#include "framework/bundle/BundleArchive.h"
#include "framework/bundle/BundleCache.h"
#include "framework/bundle/BundleInfo.h"
#include "framework/bundle/BundleManifest.h"

using namespace Korvane::Game;

namespace {

namespace fs = std::filesystem;

// A data asset of the game's own, for loads by type.
struct Note {
  std::string text;
};

// Answers from a table, each at the first poll: the test sees every address asked for.
class TableHttp : public hr::HttpClient {
 public:
  struct Fetch : hr::HttpFetch {
    // Has no default: get() settles it before handing the fetch out, and poll() only reports it.
    State state;
    std::string data, why;
    State poll() override { return state; }
    size_t received() const override { return data.size(); }
    size_t expected() const override { return data.size(); }
    int status() const override { return state == State::Done ? 200 : 404; }
    const std::string& body() const override { return data; }
    const std::string& error() const override { return why; }
  };
  // References to the fixture's own containers: the factory makes new clients, and the requests
  // have to remain readable after a client is gone.
  std::map<std::string, std::string>& table;
  std::vector<std::string>& asked;
  TableHttp(std::map<std::string, std::string>& t, std::vector<std::string>& a) : table(t), asked(a) {}
  std::unique_ptr<hr::HttpFetch> get(const hr::HttpRequest& r) override {
    // Noted before the lookup, so that requests that fail are seen too.
    asked.push_back(r.url);
    auto f = std::make_unique<Fetch>();
    auto it = table.find(r.url);
    // A body above the request's limit fails with the same text as an unknown address, so a case
    // about size also looks for 404.
    if (it == table.end() || it->second.size() > r.maxBytes) {
      f->state = hr::HttpFetch::State::Failed;
      f->why = r.url + ": answered HTTP 404";
    } else {
      f->state = hr::HttpFetch::State::Done;
      f->data = it->second;
    }
    return f;
  }
};

class AssetBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    version = BundleInfo::Instance()->bundleVersion;
    BundleInfo::SetVersion("1", "2", "345");
    // The process number keeps test runs going on at the same time out of each other's cache.
    cache = fs::temp_directory_path() / ("hillrush-bundles-" + std::to_string(::getpid()));
    fs::remove_all(cache);
    // Copied at once, because setenv may invalidate the pointer. Whether the variable existed is
    // kept apart from its text, since unset and empty are restored differently.
    const char* old = std::getenv("XDG_CACHE_HOME");
    oldCache = old ? old : "";
    hadCache = old != nullptr;
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    AssetBundleMgr::UnloadAll();
    AssetBundleMgr::SetDecoder({});
    engine.resources().add("Data/Level1", std::make_shared<Note>(Note{"built in"}));
    config = std::make_shared<AssetBundleConfig>();
    config->downloadBundles = true;
    config->urlDevelop = "http://packs.test/root//";
    engine.resources().add("AssetBundleConfig", config);
    // Drops the configuration kept from before, so that the next Instance() finds the one just
    // added.
    AssetBundleConfig::ResetInstance();
    // The factory captures the fixture, which is why TearDown takes it away before anything else.
    AssetBundleLoader::s_client = [this] { return std::make_unique<TableHttp>(served, asked); };
  }
  void TearDown() override {
    AssetBundleLoader::s_client = {};
    AssetBundleMgr::UnloadAll();
    AssetBundleConfig::ResetInstance();
    BundleInfo::Instance()->bundleVersion = version;
    if (hadCache)
      ::setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
    else
      ::unsetenv("XDG_CACHE_HOME");
    fs::remove_all(cache);
  }
  // A pack of `entries` served where the loader looks.
  void servePack(const std::vector<BundleEntry>& entries, int version = 1) {
    const std::string tar = BundleArchive::Write(entries);
    // The manifest describes exactly this archive, so a test that changes the served archive
    // afterwards makes the two disagree.
    served[root + "data.manifest.json"] = BundleManifest::Of("test", version, "345", entries, tar).Json();
    served[root + "data.tar"] = tar;
  }
  // Runs the download to its end, counting frames.
  int download() {
    AssetBundleMgr::StartDownload();
    int frames = 0;
    // The limit of 100 frames turns a download that never ends into a failed check instead of a
    // hang.
    while (!AssetBundleMgr::IsDownloadDone() && frames < 100) {
      engine.frame(1.0 / 60.0);
      ++frames;
    }
    return frames;
  }

  // Declared before the engine, so it is made first and destroyed last.
  hr::LogCapture log;
  hr::Engine engine;
  std::shared_ptr<AssetBundleConfig> config;
  std::map<std::string, std::string> served;
  std::vector<std::string> asked;
  // Where the configured address ends up: the double slash at its end is reduced to one, then the
  // build number and the platform follow.
  const std::string root = "http://packs.test/root/345/Android/";
  fs::path cache;
  std::string version, oldCache;
  bool hadCache = false;
};

TEST_F(AssetBundleTest, URLRootOfEachEnvironmentWithTheBuildNumber) {
  // Slashes at the end are trimmed before the build number is added, an address left empty stays
  // empty instead of becoming /345/, and a type outside the enum is treated as Develop.
  const struct {
    AssetBundleConfig::Type type;
    const char* develop;
    const char* want;
  } cases[] = {
      {AssetBundleConfig::Type::Develop, "https://a.test/p//", "https://a.test/p/345/"},
      {AssetBundleConfig::Type::Develop, "https://a.test/p", "https://a.test/p/345/"},
      {AssetBundleConfig::Type::Develop, "", ""},
      {AssetBundleConfig::Type::Staging, "https://a.test/p", "https://s.test/345/"},
      {AssetBundleConfig::Type::Production, "https://a.test/p", ""},
      {static_cast<AssetBundleConfig::Type>(7), "https://a.test/p/", "https://a.test/p/345/"},
  };
  for (const auto& c : cases) {
    AssetBundleConfig cfg;
    cfg.type = c.type;
    cfg.urlDevelop = c.develop;
    cfg.urlStaging = "https://s.test";
    EXPECT_EQ(cfg.URLRoot(), c.want) << c.develop;
  }
  EXPECT_EQ(AssetBundleConfig::Instance(), config.get());
}

TEST_F(AssetBundleTest, ConfigurationFilesAreCheckedKeyByKey) {
  AssetBundleConfig cfg;
  std::string why;
  EXPECT_TRUE(cfg.Apply(R"({"type": "Staging", "downloadBundles": true, "urlStaging": "https://s.test"})", why)) << why;
  EXPECT_EQ(cfg.type, AssetBundleConfig::Type::Staging);
  EXPECT_TRUE(cfg.downloadBundles);
  // In turn: an unknown type name, a number for a flag, an address that is not a web address, a
  // misspelt key, a list instead of an object, and broken JSON.
  for (const char* bad : {R"({"type": "Live"})", R"({"downloadBundles": 1})", R"({"urlDevelop": "file:///etc"})",
                          R"({"urlDevleop": "https://x"})", "[]", "{"}) {
    EXPECT_FALSE(cfg.Apply(bad, why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
  EXPECT_EQ(cfg.urlStaging, "https://s.test") << "a refused file changes nothing";
}

TEST_F(AssetBundleTest, LoadFallsBackToTheBuiltInAssetWithoutABundle) {
  ASSERT_TRUE(AssetBundleMgr::Load<Note>("Level1"));
  EXPECT_EQ(AssetBundleMgr::Load<Note>("Level1")->text, "built in");
  EXPECT_EQ(AssetBundleMgr::Load<Note>("Assets/Resources/Data/Level1.csv", true)->text, "built in");
  // With no bundle registered, a missing asset is just null, without the warning that a registered
  // bundle gives.
  EXPECT_EQ(AssetBundleMgr::Load<Note>("Level2"), nullptr);
  EXPECT_EQ(log.count(hr::LogLevel::Warning), 0);
  EXPECT_EQ(AssetBundleMgr::LoadAll<Note>().size(), 1u);
  // Only a final ".asset" or ".csv" goes: one inside a name is part of it.
  EXPECT_EQ(AssetBundleMgr::FallbackPath("Assets/Resources/Data/my.asset.track.asset"), "Data/my.asset.track");
  EXPECT_EQ(AssetBundleMgr::FallbackPath("Assets/Resources/Data/a.csv.asset"), "Data/a.csv");
  EXPECT_EQ(AssetBundleMgr::FallbackPath("Data/x.csv"), "Data/x");
}

TEST_F(AssetBundleTest, TheDataBundleComesFirstAndWarnsWhatItLacks) {
  AssetBundleMgr::SetDecoder([](const BundleEntry& e, hr::AssetBundle& into, std::string&) {
    into.add("Assets/Resources/Data/" + e.name + ".asset", std::make_shared<Note>(Note{e.data}));
    return true;
  });
  std::string why;
  ASSERT_TRUE(AssetBundleMgr::Register("data", {{"Level1", "from the pack"}}, why)) << why;
  EXPECT_EQ(AssetBundleMgr::Load<Note>("Level1")->text, "from the pack");
  // One and not two: the built-in Level1 is not added to what the pack holds.
  EXPECT_EQ(AssetBundleMgr::LoadAll<Note>().size(), 1u);
  EXPECT_EQ(AssetBundleMgr::Load<Note>("Level2"), nullptr);
  EXPECT_TRUE(log.contains(hr::LogLevel::Warning, "Assets/Resources/Data/Level2.asset cannot be found"));
  // Holds the bundle past UnloadAll(), to show that the bundle itself is emptied and not merely
  // dropped from the set.
  std::shared_ptr<hr::AssetBundle> bundle = AssetBundleMgr::set["data"];
  AssetBundleMgr::UnloadAll();
  EXPECT_TRUE(AssetBundleMgr::set.empty());
  EXPECT_FALSE(bundle->loaded());
  EXPECT_FALSE(bundle->Contains("Level1"));
  EXPECT_EQ(AssetBundleMgr::Load<Note>("Level1")->text, "built in");

  // A pack the decoder refuses is not registered at all.
  AssetBundleMgr::SetDecoder([](const BundleEntry&, hr::AssetBundle&, std::string& w) {
    w = "no";
    return false;
  });
  EXPECT_FALSE(AssetBundleMgr::Register("data", {{"Level1", "x"}}, why));
  EXPECT_TRUE(AssetBundleMgr::set.empty());
}

TEST_F(AssetBundleTest, IsDownloadDoneWithoutALoader) {
  // With no loader there is nothing to wait for, so code that waits on this goes straight on; once
  // StartDownload() is called it turns false before any frame has run.
  EXPECT_TRUE(AssetBundleMgr::IsDownloadDone());
  servePack({{"Level1", "x"}});
  AssetBundleMgr::StartDownload();
  EXPECT_FALSE(AssetBundleMgr::IsDownloadDone());
  ASSERT_TRUE(AssetBundleMgr::loader);
  EXPECT_EQ(AssetBundleMgr::loader->gameObject()->name(), "[AssetBundleLoader]");
  EXPECT_TRUE(AssetBundleMgr::loader->gameObject()->persistent());
}

TEST_F(AssetBundleTest, ADownloadIsCheckedKeptAndNotFetchedAgain) {
  servePack({{"Level1", "from the pack"}, {"notes/readme.txt", "hello"}}, 4);
  EXPECT_GT(download(), 1) << "a routine across frames";
  EXPECT_EQ(AssetBundleMgr::loader->Error(), "");
  EXPECT_FLOAT_EQ(AssetBundleMgr::loader->Progress(), 1.f);
  EXPECT_EQ(AssetBundleMgr::loader->manifestVersion, 4);
  EXPECT_EQ(asked, (std::vector<std::string>{root + "data.manifest.json", root + "data.tar"}));
  ASSERT_TRUE(AssetBundleMgr::set.count("data"));
  // An entry that is not game data can be read as plain text under its own name.
  EXPECT_EQ(AssetBundleMgr::set["data"]->LoadAsset<hr::TextAsset>("notes/readme.txt")->text, "hello");
  EXPECT_EQ(engine.prefs().GetInt(AssetBundleLoader::PREFS_MANIFEST_VERSION), 4);
  EXPECT_TRUE(fs::exists(fs::path(BundleCache::Dir()) / "data.tar"));

  // The same version again: the manifest only, and the kept pack is used.
  AssetBundleMgr::UnloadAll();
  asked.clear();
  // The old loader goes, and the frame after it lets the destruction happen, so that the next
  // download begins with a new one.
  engine.destroy(AssetBundleMgr::loader->gameObject());
  engine.frame(1.0 / 60.0);
  download();
  EXPECT_EQ(asked, (std::vector<std::string>{root + "data.manifest.json"}));
  EXPECT_TRUE(AssetBundleMgr::set.count("data"));
  EXPECT_EQ(AssetBundleMgr::loader->StatusMsg(), "Tracks up to date");
  EXPECT_EQ(log.count(hr::LogLevel::Warning), 0);
}

TEST_F(AssetBundleTest, AFailedDownloadIsOneWarningAndRegistersNothing) {
  struct Case {
    const char* what;
    std::function<void()> serve;
    const char* reason;
  };
  const Case cases[] = {
      {"no server answer", [] {}, "answered HTTP 404"},
      {"a changed byte",
       [&] {
         servePack({{"Level1", "abc"}});
         // In a tar archive the first header fills bytes 0 to 511, so this changes a byte after it
         // and leaves the length as announced; the hash has to catch it.
         served[root + "data.tar"][512] = 'X';
       },
       "SHA-256"},
      {"a manifest that is no manifest", [&] { served[root + "data.manifest.json"] = "<html>"; }, "not JSON"},
      {"an archive larger than announced",
       [&] {
         servePack({{"Level1", "abc"}});
         // The manifest still announces the shorter length, so the archive passes the request's
         // limit and the table client refuses it.
         served[root + "data.tar"] += std::string(512, '\0');
       },
       "404"},
  };
  for (const Case& c : cases) {
    // Everything a former case left is removed first, the log included, so that the single warning
    // expected below belongs to this case.
    served.clear();
    log.clear();
    AssetBundleMgr::UnloadAll();
    if (AssetBundleMgr::loader) engine.destroy(AssetBundleMgr::loader->gameObject());
    engine.frame(1.0 / 60.0);
    c.serve();
    download();
    EXPECT_TRUE(AssetBundleMgr::IsDownloadDone()) << c.what;
    EXPECT_TRUE(AssetBundleMgr::set.empty()) << c.what;
    EXPECT_EQ(log.count(hr::LogLevel::Warning), 1) << c.what;
    EXPECT_NE(AssetBundleMgr::loader->Error().find(c.reason), std::string::npos)
        << c.what << ": " << AssetBundleMgr::loader->Error();
  }
}

}  // namespace
