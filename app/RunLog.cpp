/*
 * Takes over the engine log through a sink for the object's lifetime, with one mutex guarding the
 * writes.
 */
#include "app/RunLog.h"

namespace hr::app {

RunLog::RunLog(bool verbose, std::ostream& err) : err_(err), verbose_(verbose) {
  Log::SetStderrEnabled(false);
  sink_ = Log::AddSink([this](const LogEntry& e) { take(e); });
}

RunLog::~RunLog() {
  // The sink captures this object, so it must be removed before the members are destroyed.
  Log::RemoveSink(sink_);
  Log::SetStderrEnabled(true);
}

void RunLog::openFile(const std::string& path) {
  std::string error;
  if (file_.open(path, error)) return;
  std::lock_guard lock(m_);
  err_ << "hillrush: no log file (" << error << "); the log goes to stderr" << std::endl;
  verbose_ = true;
}

void RunLog::take(const LogEntry& e) {
  std::lock_guard lock(m_);
  file_.write(e);
  if (e.notice || verbose_) err_ << Log::Line(e) << std::endl;
}

}  // namespace hr::app
