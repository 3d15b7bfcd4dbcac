#pragma once
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/services/RunHooks.h"

namespace hr::app {

// One trace line: `t`, the racer's keys when a race is loaded, then `scene`.
nlohmann::ordered_json TraceLine(double t, const std::optional<RacerTrace>& racer, const std::string& scene);

// Writes one JSON line per physics step. Add it after the physics world so each line sees
// the state the step left behind.
class TraceWriter : public EngineModule {
 public:
  // Opens (truncates) the file; empty with `error` set when it cannot be written.
  static std::optional<std::ofstream> openFile(const std::string& path, std::string& error);
  // engine.addModule<TraceWriter>(engine, path, std::move(*openFile(path, error)))
  TraceWriter(Engine& engine, std::string path, std::ofstream out)
      : engine_(engine), path_(std::move(path)), out_(std::move(out)) {}

  void fixedStep(float dt) override;
  // Flushes and closes; false when any line was lost.
  bool finish(std::string& error);
  long lines() const { return lines_; }

 private:
  Engine& engine_;
  std::string path_;
  std::ofstream out_;
  long lines_ = 0;
};

}  // namespace hr::app
