#include "app/TraceWriter.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace hr::app {
namespace {

// The float's shortest spelling read back as a double, so 12.3f prints as 12.3 and not as
// 12.300000190734863.
double tidy(float f) {
  if (!std::isfinite(f)) return f;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  double d = f;
  if (ec == std::errc()) std::from_chars(buf, end, d);
  return d;
}

}  // namespace

nlohmann::ordered_json TraceLine(double t, const std::optional<RacerTrace>& racer, const std::string& scene) {
  nlohmann::ordered_json j;
  j["t"] = std::round(t * 1e6) / 1e6;
  if (racer) {
    const RacerTrace& r = *racer;
    j["pos"] = {tidy(r.pos.x), tidy(r.pos.y), tidy(r.pos.z)};
    j["speed"] = tidy(r.speed);
    j["maxSpeed"] = tidy(r.maxSpeed);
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
