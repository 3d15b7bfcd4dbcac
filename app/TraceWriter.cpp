#include "app/TraceWriter.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace hr::app {

nlohmann::ordered_json TraceLine(double t, const RunFields& keys, const std::string& scene) {
  nlohmann::ordered_json j;
  j["t"] = std::round(t * 1e6) / 1e6;
  for (const auto& [k, v] : keys.items()) j[k] = v;
  j["scene"] = scene;
  return j;
}

std::optional<std::ofstream> TraceWriter::openFile(const std::string& path, std::string& error) {
  std::ofstream out(path, std::ios::out | std::ios::trunc);
  if (!out) {
    error = path + ": cannot be written (" + std::strerror(errno) + ")";
    return std::nullopt;
  }
  return out;
}

void TraceWriter::fixedStep(float dt) {
  // Called inside the step, before the engine advances its fixed clock: this line is the
  // state at the end of the step.
  double t = engine_.time().fixedTime + dt;
  // The hooks run even once the file is full: they are part of the step every run takes.
  RunFields keys = RunFields::object();
  if (auto* hooks = engine_.module<RunHooks>()) hooks->traceKeys(engine_, keys);
  if (stopped_) return;
  std::string line = TraceLine(t, keys, engine_.activeScene().name).dump() + '\n';
  if (bytes_ + line.size() > maxBytes_) {
    stopped_ = true;
    Debug::LogWarning("trace " + path_ + " reached its size limit; later steps are not written");
    return;
  }
  out_ << line;
  bytes_ += line.size();
  ++lines_;
}

bool TraceWriter::finish(std::string& error) {
  out_.flush();
  // A stream's error bits stay set, so this also catches a write that failed in an earlier step.
  // Closing can fail by itself, hence the second check.
  bool ok = static_cast<bool>(out_);
  out_.close();
  if (!ok || out_.fail()) {
    error = path_ + ": lines were lost while writing (" + std::strerror(errno) + ")";
    return false;
  }
  if (stopped_) {
    // Whole mebibytes read as "256 MiB"; another limit, such as 1500000, reads as "1500000-byte".
    const bool mib = maxBytes_ >= (1u << 20) && maxBytes_ % (1u << 20) == 0;
    const std::string limit = mib ? std::to_string(maxBytes_ >> 20) + " MiB" : std::to_string(maxBytes_) + "-byte";
    error = path_ + ": stopped after " + std::to_string(lines_) + " lines at the " + limit +
            " limit; the later steps are not in it";
    return false;
  }
  return true;
}

}  // namespace hr::app
