#include "app/TraceWriter.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

namespace hr::app {

nlohmann::ordered_json TraceLine(double t, const std::optional<RacerTrace>& racer, const std::string& scene) {
  nlohmann::ordered_json j;
  j["t"] = std::round(t * 1e6) / 1e6;
  if (racer) {
    const RacerTrace& r = *racer;
    j["pos"] = {ShortestDecimal(r.pos.x), ShortestDecimal(r.pos.y), ShortestDecimal(r.pos.z)};
    j["speed"] = ShortestDecimal(r.speed);
    j["maxSpeed"] = ShortestDecimal(r.maxSpeed);
    j["wayIndex"] = r.wayIndex;
    j["rank"] = r.rank;
    j["startMove"] = r.startMove;
    j["inJump"] = r.inJump;
    j["getJump"] = r.getJump;
    j["inFlip"] = r.inFlip;
    j["inAccelerate"] = r.inAccelerate;
    j["isDie"] = r.isDie;
    j["isFinish"] = r.isFinish;
    j["getScoreBoard"] = r.getScoreBoard;
    j["opponents"] = r.opponents;
    j["knockouts"] = r.knockouts;
    j["lane"] = ShortestDecimal(r.lane);
  }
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
  std::optional<RacerTrace> racer;
  if (auto* hooks = engine_.module<RunHooks>(); hooks && hooks->trace) racer = hooks->trace(engine_);
  if (stopped_) return;
  std::string line = TraceLine(t, racer, engine_.activeScene().name).dump() + '\n';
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
  bool ok = static_cast<bool>(out_);
  out_.close();
  if (!ok || out_.fail()) {
    error = path_ + ": lines were lost while writing (" + std::strerror(errno) + ")";
    return false;
  }
  if (stopped_) {
    const bool mib = maxBytes_ >= (1u << 20) && maxBytes_ % (1u << 20) == 0;
    const std::string limit = mib ? std::to_string(maxBytes_ >> 20) + " MiB" : std::to_string(maxBytes_) + "-byte";
    error = path_ + ": stopped after " + std::to_string(lines_) + " lines at the " + limit +
            " limit; the later steps are not in it";
    return false;
  }
  return true;
}

}  // namespace hr::app
