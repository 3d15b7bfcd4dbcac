#pragma once
#include <string>

#include "engine/services/AnalyticsService.h"

namespace hr {

// The analytics service of this platform: nothing leaves the machine. Its settings are
// analytics.json beside the preferences file, {"localStatistics": true} to keep the record
// (absent, or any other value: off, the default). The record is statistics.jsonl beside it,
// one JSON object a line ({"event": ..., "time": "2024-05-01T10:00:00Z", then the fields}),
// appended under the file's lock in one write, so games sharing the folder never interleave
// lines; past kRotateBytes it becomes statistics.jsonl.1 (older ones .2, .3; the oldest
// goes).
class LocalAnalyticsService : public AnalyticsService {
 public:
  static constexpr long kRotateBytes = 1 << 20;
  static constexpr int kKeptFiles = 3;

  // Either path empty: no file (settings off, nothing recorded).
  LocalAnalyticsService(std::string settingsPath, std::string recordPath)
      : settingsPath_(std::move(settingsPath)), recordPath_(std::move(recordPath)) {}

  void Initialize() override;
  bool initialized() const override { return initialized_; }
  int initCalls() const override { return initCalls_; }
  void Record(const std::string& event, const nlohmann::ordered_json& fields) override;
  bool keepsRecord() const { return localStatistics_; }

  // The files beside the preferences; empty for an in-memory store.
  static std::string SettingsPath(Engine& engine);
  static std::string RecordPath(Engine& engine);

 private:
  bool append(const std::string& line, std::string& why);

  std::string settingsPath_, recordPath_;
  bool initialized_ = false;
  bool localStatistics_ = false;
  bool warned_ = false;
  int initCalls_ = 0;
};

}  // namespace hr
