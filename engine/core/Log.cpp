/*
 * Passes log entries to the registered sinks and, when the settings allow, to stderr. Write and
 * Notice both build an entry for deliver, which takes the sink list and the stderr decision from
 * one mutex-guarded state. LogCapture is itself a sink that stores entries under its own mutex,
 * and its count in that state keeps stderr quiet while it lives.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace hr {
namespace {

struct LogState {
  std::mutex m;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  // A count rather than a flag so captures can overlap: with two alive, ending one leaves stderr
  // off.
  int captures = 0;
  LogLevel stderrLevel = LogLevel::Warning;
  bool stderrOn = true;
};

// Built on first use, so code running during static initialisation can already log.
LogState& state() {
  static LogState s;
  return s;
}

}  // namespace

const char* Log::LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "";
}

std::string Log::Line(const LogEntry& e) {
  return e.notice ? "hillrush: " + e.text : std::string("hillrush: ") + LevelName(e.level) + ": " + e.text;
}

namespace {
void deliver(const LogEntry& e) {
  auto& s = state();
  // Copied so the sinks run without the lock: one that logs would otherwise deadlock on the
  // non-recursive mutex.
  std::vector<Log::Sink> sinks;
  bool toStderr;
  {
    std::lock_guard lock(s.m);
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    // With the level at Error, a plain warning is dropped while a notice, also a warning, passes
    // this last test.
    toStderr = s.captures == 0 && s.stderrOn && (e.notice || e.level >= s.stderrLevel);
  }
  for (auto& sink : sinks) sink(e);
  if (toStderr) std::fprintf(stderr, "%s\n", Log::Line(e).c_str());
}
}  // namespace

void Log::Write(LogLevel level, const std::string& text) { deliver({level, text}); }

void Log::Notice(const std::string& text) { deliver({LogLevel::Warning, text, true}); }

void Log::SetStderrEnabled(bool on) {
  std::lock_guard lock(state().m);
  state().stderrOn = on;
}

void Log::SetStderrLevel(LogLevel level) {
  std::lock_guard lock(state().m);
  state().stderrLevel = level;
}

int Log::AddSink(Sink sink) {
  auto& s = state();
  std::lock_guard lock(s.m);
  int id = s.nextId++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = state();
  std::lock_guard lock(s.m);
  s.sinks.erase(id);
}

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](const LogEntry& e) {
    std::lock_guard lock(m_);
    entries_.push_back(e);
  });
  std::lock_guard lock(state().m);
  ++state().captures;
}

LogCapture::~LogCapture() {
  Log::RemoveSink(id_);
  std::lock_guard lock(state().m);
  --state().captures;
}

std::vector<LogEntry> LogCapture::entries() const {
  std::lock_guard lock(m_);
  return entries_;
}

bool LogCapture::contains(LogLevel level, const std::string& text) const {
  std::lock_guard lock(m_);
  for (auto& e : entries_)
    if (e.level == level && e.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::count(LogLevel level) const {
  std::lock_guard lock(m_);
  int n = 0;
  for (auto& e : entries_) n += e.level == level;
  return n;
}

void LogCapture::clear() {
  std::lock_guard lock(m_);
  entries_.clear();
}

}  // namespace hr
