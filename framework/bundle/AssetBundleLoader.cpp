/*
 * Steps through the track pack download: Download arms the Start step, Update runs DownloadCR once
 * a frame, and m_Step says where it resumes. The manifest comes first, because it decides whether
 * the cached pack will do and gives the archive's size. A new archive passes Verify, then
 * Register, then Store. The routine ends through finish, directly or by way of fail, which
 * releases the transfers and sets isDone.
 */
#include "framework/bundle/AssetBundleLoader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Sha256.h"
#include "framework/bundle/AssetBundleConfig.h"
#include "framework/bundle/AssetBundleMgr.h"
#include "framework/bundle/BundleCache.h"

namespace Korvane::Game {
namespace {

constexpr const char* kBundle = "data";

// Rounds down, so 0.999 shows as 99 and 100 appears only at full progress.
int percent(float f) { return static_cast<int>(std::floor(std::clamp(f, 0.f, 1.f) * 100.f)); }

}  // namespace

void AssetBundleLoader::Download() {
  // "DownloadCR" runs from Update, one step a frame.
  m_Step = Step::Start;
  isDone = false;
}

void AssetBundleLoader::Update() {
  if (m_Step != Step::Idle && !DownloadCR()) m_Step = Step::Idle;
}

void AssetBundleLoader::fail(const std::string& why) {
  error = why;
  // One line, and the game goes on with the tracks it has.
  hr::Debug::LogWarning("track pack not loaded: " + why + "; racing the tracks at hand");
  // Comes last because finish destroys the transfers, and `why` may refer to text that one of them
  // owns.
  finish("No new tracks");
}

// Runs after failures too, so isDone and a full progress bar mean that the routine has ended, not
// that a pack was loaded.
void AssetBundleLoader::finish(const std::string& status) {
  statusMsg = status;
  progress = 1.f;
  isDone = true;
  LoadManifestCR.reset();
  LoadEachBundleCR.reset();
}

// True asks for another call next frame. The steps after Idle return false only once fail or
// finish has run, so whoever waits on isDone is released.
bool AssetBundleLoader::DownloadCR() {
  switch (m_Step) {
    case Step::Idle:
      return false;

    case Step::Start: {
      AssetBundleConfig* config = AssetBundleConfig::Instance();
      urlRoot = config ? config->URLRoot() : std::string();
      if (urlRoot.empty()) {
        fail(config ? "no download address is configured for this environment" : "the game has no download configuration");
        return false;
      }
      m_Client = s_client ? s_client() : hr::HttpClient::Platform();
      hr::HttpRequest r;
      r.url = urlRoot + TARGET + "/" + kBundle + ".manifest.json";
      r.maxBytes = BundleManifest::kMaxBytes;
      r.connectSeconds = CONNECT_SECONDS;
      r.totalSeconds = TRANSFER_SECONDS;
      LoadManifestCR = m_Client->get(r);
      statusMsg = "Looking for new tracks";
      progress = 0.f;
      m_Step = Step::Manifest;
      return true;
    }

    case Step::Manifest: {
      switch (LoadManifestCR->poll()) {
        case hr::HttpFetch::State::Running: return true;
        case hr::HttpFetch::State::Failed: fail(LoadManifestCR->error()); return false;
        case hr::HttpFetch::State::Done: break;
      }
      std::string why;
      if (!BundleManifest::Parse(LoadManifestCR->body(), manifest, why)) {
        fail(LoadManifestCR->body().empty() ? "the manifest is empty" : why);
        return false;
      }
      LoadManifestCR.reset();
      manifestVersion = manifest.version;
      progress = 0.05f;
      // The pack at hand is this one: nothing to fetch.
      BundleManifest cached;
      std::vector<BundleEntry> entries;
      // The version number alone is not enough: the cached archive must still verify and its hash
      // must equal the new manifest's, so a pack changed under the same number is downloaded
      // again. The cache is read only when the number matches; the default of -1 stands for no
      // pack stored.
      if (hr::PlayerPrefs::GetInt(PREFS_MANIFEST_VERSION, -1) == manifestVersion &&
          BundleCache::Load(kBundle, cached, entries, why) && cached.archiveSha256 == manifest.archiveSha256) {
        // A bundle already registered is left alone, since Register would unload it together with
        // the assets in use.
        if (!AssetBundleMgr::set.count(kBundle) && !AssetBundleMgr::Register(kBundle, entries, why)) {
          fail(why);
          return false;
        }
        finish("Tracks up to date");
        return false;
      }
      hr::HttpRequest r;
      r.url = urlRoot + TARGET + "/" + kBundle + ".tar";
      r.maxBytes = static_cast<size_t>(manifest.archiveBytes);
      r.connectSeconds = CONNECT_SECONDS;
      r.totalSeconds = TRANSFER_SECONDS;
      LoadEachBundleCR = m_Client->get(r);
      statusMsg = "Downloading new tracks";
      m_Step = Step::Bundle;
      return true;
    }

    case Step::Bundle: {
      const hr::HttpFetch::State state = LoadEachBundleCR->poll();
      if (state == hr::HttpFetch::State::Running) {
        // At least 1, so that a manifest giving zero bytes does not cause a division by zero.
        const size_t total = manifest.archiveBytes ? static_cast<size_t>(manifest.archiveBytes) : 1;
        // The manifest counts for the first 5% and the archive for the next 90%: half of it
        // received gives 0.05 + 0.45 = 0.5. The rest is left for the checks, and finish sets 1.
        progress = 0.05f + 0.9f * std::min(1.f, static_cast<float>(LoadEachBundleCR->received()) / total);
        statusMsg = "Downloading new tracks " + std::to_string(percent(progress)) + "%";
        return true;
      }
      if (state == hr::HttpFetch::State::Failed) {
        fail(LoadEachBundleCR->error());
        return false;
      }
      // Checked whole before any of it is used or kept.
      std::vector<BundleEntry> entries;
      std::string why;
      if (!manifest.Verify(LoadEachBundleCR->body(), entries, why) ||
          !AssetBundleMgr::Register(kBundle, entries, why)) {
        fail("pack '" + manifest.name + "' version " + std::to_string(manifestVersion) + ": " + why);
        return false;
      }
      // The version is stored only after both cache files are written, so a failed store does not
      // mark this pack as kept.
      if (BundleCache::Store(kBundle, manifest, LoadEachBundleCR->body(), why)) {
        hr::PlayerPrefs::SetInt(PREFS_MANIFEST_VERSION, manifestVersion);
      } else {
        // Raced this run all the same; fetched again next time.
        hr::Debug::LogWarning("track pack not kept: " + why);
      }
      hr::Debug::Log("track pack '" + manifest.name + "' version " + std::to_string(manifestVersion) + " loaded: " +
                     std::to_string(entries.size()) + " files");
      finish("New tracks ready");
      return false;
    }
  }
  return false;
}

}  // namespace Korvane::Game
