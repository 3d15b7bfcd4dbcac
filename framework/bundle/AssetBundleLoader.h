#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/HttpClient.h"
#include "framework/bundle/BundleManifest.h"

namespace Korvane::Game {

// Downloads the "data" bundle, the track pack: its manifest and then its archive from
// AssetBundleConfig::URLRoot() + TARGET + "/data.manifest.json" and ".../data.tar", over
// frames, never blocking one. Each entry is checked against the manifest (size, SHA-256,
// name) and decoded before anything is registered; the pack is then kept in the cache and
// its version stored under "ManifestVersion", so an unchanged pack is not fetched again.
// Any failure is one warning and the game goes on with what it has.
class AssetBundleLoader : public hr::Behaviour {
  HR_COMPONENT(AssetBundleLoader)

 public:
  static constexpr const char* PREFS_MANIFEST_VERSION = "ManifestVersion";
  static constexpr const char* TARGET = "Android";
  // What a download may take before it is given up.
  static constexpr double CONNECT_SECONDS = 5.0;
  static constexpr double TRANSFER_SECONDS = 60.0;

  float progress = 0.f;
  std::string statusMsg;
  bool isDone = false;
  std::string error;
  int manifestVersion = 0;
  BundleManifest manifest;
  std::string urlRoot;
  // The routines under way across frames: the two transfers.
  std::unique_ptr<hr::HttpFetch> LoadEachBundleCR;
  std::unique_ptr<hr::HttpFetch> LoadManifestCR;

  const std::string& Error() const { return error; }
  bool IsDone() const { return isDone; }
  float Progress() const { return progress; }
  const std::string& StatusMsg() const { return statusMsg; }

  // Starts "DownloadCR" on this component.
  void Download();
  void Update() override;

  // The client transfers go through; the platform's unless a test put another.
  static inline std::function<std::unique_ptr<hr::HttpClient>()> s_client;

 private:
  // One step of the routine a frame; false once it has ended.
  bool DownloadCR();
  void fail(const std::string& why);
  void finish(const std::string& status);

  enum class Step { Idle, Start, Manifest, Bundle };
  Step m_Step = Step::Idle;
  std::unique_ptr<hr::HttpClient> m_Client;
};

}  // namespace Korvane::Game
