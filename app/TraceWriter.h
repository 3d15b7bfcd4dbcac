#pragma once
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "content/run/RunHooks.h"

namespace hr::app {

// One trace line: `t`, the keys the scenes' hooks gave (none while no race is up), then `scene`.
nlohmann::ordered_json TraceLine(double t, const RunFields& keys, const std::string& scene);

// Writes one JSON line per physics step. Add it after the physics world so each line sees
// the state the step left behind.
class TraceWriter : public EngineModule {
 public:
  // Opens (truncates) the file; empty with `error` set when it cannot be written.
  static std::optional<std::ofstream> openFile(const std::string& path, std::string& error);
  // A trace stops before it grows past this (about a million lines, hours of racing), so a
  // long run with tiny steps cannot fill the disk.
  static constexpr size_t kDefaultMaxBytes = size_t{256} << 20;

  // engine.addModule<TraceWriter>(engine, path, std::move(*openFile(path, error)))
  TraceWriter(Engine& engine, std::string path, std::ofstream out, size_t maxBytes = kDefaultMaxBytes)
      : engine_(engine), path_(std::move(path)), out_(std::move(out)), maxBytes_(maxBytes) {}

  void fixedStep(float dt) override;
  // Flushes and closes; false when any line was lost or the size limit stopped the trace.
  bool finish(std::string& error);
  long lines() const { return lines_; }
  bool stopped() const { return stopped_; }

 private:
  Engine& engine_;
  std::string path_;
  std::ofstream out_;
  size_t maxBytes_;
  size_t bytes_ = 0;
  long lines_ = 0;
  bool stopped_ = false;
};

}  // namespace hr::app
