/*
 * Keeps an optional statistics record in a local file next to the preferences. Initialize() reads
 * the settings and decides whether recording is on; until then Record() drops what it is given.
 * Record() builds one JSON line and append() writes it under a file lock, rotating the old files
 * first when the line would not fit.
 */
#include "engine/services/LocalAnalyticsService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/PrefsFile.h"
#include "engine/core/TextFile.h"

namespace hr {
namespace {

constexpr size_t kMaxSettingsBytes = 64 * 1024;

std::string besidePrefs(Engine& engine, const char* name) {
  const std::string& prefs = engine.prefs().path();
  // An empty preferences path gives an empty result, which Initialize() and Record() both take as
  // no file.
  if (prefs.empty()) return {};
  return (std::filesystem::path(prefs).parent_path() / name).string();
}

std::string nowUtc() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

}  // namespace

AnalyticsService& AnalyticsService::of(Engine& engine) {
  if (auto* s = engine.module<AnalyticsService>()) return *s;
  return *engine.addModule<LocalAnalyticsService>(LocalAnalyticsService::SettingsPath(engine),
                                                  LocalAnalyticsService::RecordPath(engine));
}

std::string LocalAnalyticsService::SettingsPath(Engine& engine) { return besidePrefs(engine, "analytics.json"); }
std::string LocalAnalyticsService::RecordPath(Engine& engine) { return besidePrefs(engine, "statistics.jsonl"); }

void LocalAnalyticsService::Initialize() {
  ++initCalls_;
  initialized_ = true;
  // Turned off first, so each early return below leaves the record off, even on a repeated call.
  localStatistics_ = false;
  std::error_code ec;
  if (settingsPath_.empty() || !std::filesystem::exists(settingsPath_, ec)) return;
  std::string text, error;
  if (!ReadTextFile(settingsPath_, kMaxSettingsBytes, text, error)) {
    Debug::LogWarning("analytics settings " + error + "; the statistics record stays off");
    return;
  }
  // With exceptions off, bad JSON comes back as a discarded value, tested below.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Debug::LogWarning("analytics settings " + OneLine(settingsPath_) +
                      ": not a JSON object; the statistics record stays off");
    return;
  }
  auto it = j.find("localStatistics");
  localStatistics_ = it != j.end() && it->is_boolean() && it->get<bool>();
  if (localStatistics_) Debug::Log("analytics: the local statistics record is on (" + OneLine(recordPath_) + ")");
}

void LocalAnalyticsService::Record(const std::string& event, const nlohmann::ordered_json& fields) {
  if (!initialized_ || !localStatistics_ || recordPath_.empty()) return;
  nlohmann::ordered_json line;
  line["event"] = event;
  line["time"] = nowUtc();
  // A field called "event" or "time" replaces the value set above.
  if (fields.is_object())
    for (auto& [k, v] : fields.items()) line[k] = v;
  std::string why;
  if (append(line.dump() + "\n", why)) {
    // One warning per run of failures: a successful append re-arms it.
    warned_ = false;
  } else if (!warned_) {
    warned_ = true;
    Debug::LogWarning("statistics record " + OneLine(recordPath_) + ": " + why);
  }
}

bool LocalAnalyticsService::append(const std::string& line, std::string& why) {
  // Games sharing the folder take turns: the rotation and the write happen under one lock.
  PrefsFile file(recordPath_);
  PrefsFile::Lock lock = file.lock(2.0, why);
  if (!lock.held()) return false;
  struct stat st {};
  // The new line counts towards the limit: 1,048,000 bytes plus a 600-byte line passes 1,048,576
  // and rotates first.
  if (::stat(recordPath_.c_str(), &st) == 0 && st.st_size + static_cast<long>(line.size()) > kRotateBytes) {
    std::error_code ec;
    std::filesystem::remove(recordPath_ + "." + std::to_string(kKeptFiles), ec);
    // Works from the oldest down so no file overwrites one still to be moved: .2 becomes .3, then
    // .1 becomes .2. Missing files are fine here, as ec is overwritten by the last rename, the
    // only one whose failure stops the append.
    for (int i = kKeptFiles - 1; i >= 1; --i)
      std::filesystem::rename(recordPath_ + "." + std::to_string(i), recordPath_ + "." + std::to_string(i + 1), ec);
    std::filesystem::rename(recordPath_, recordPath_ + ".1", ec);
    if (ec) {
      why = "cannot be rotated (" + ec.message() + ")";
      return false;
    }
  }
  int fd = ::open(recordPath_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = std::string("cannot be written (") + std::strerror(errno) + ")";
    return false;
  }
  // One write: a line is never split between two games, nor left half written by a full disk
  // without it being said.
  ssize_t n = ::write(fd, line.data(), line.size());
  // Saved before close(), which may change errno.
  int err = errno;
  ::close(fd);
  if (n != static_cast<ssize_t>(line.size())) {
    why = n < 0 ? std::string("cannot be written (") + std::strerror(err) + ")" : "was cut short (disk full?)";
    return false;
  }
  return true;
}

}  // namespace hr
