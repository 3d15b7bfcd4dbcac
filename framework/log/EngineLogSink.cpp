#include "framework/log/EngineLogSink.h"

#include "framework/log/Logger.h"

namespace Korvane::Game {

EngineLogSink::EngineLogSink(hr::LogLevel minimum) {
  id_ = hr::Log::AddSink([minimum](const hr::LogEntry& e) {
    if (e.level < minimum && !e.notice) return;
    const char* type = e.level == hr::LogLevel::Error ? "ERR" : e.level == hr::LogLevel::Warning ? "WARN" : "INFO";
    // The engine's text is a message, never a format: its braces stay as they are.
    Logger::Entry(type, e.text, e.level != hr::LogLevel::Info && Logger::enableStackTrace);
  });
}

EngineLogSink::~EngineLogSink() { hr::Log::RemoveSink(id_); }

}  // namespace Korvane::Game
