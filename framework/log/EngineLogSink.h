#pragma once
#include "engine/core/Log.h"

namespace Korvane::Game {

// Sends the engine log into the Logger while alive: the entries at `minimum` and above, as
// "INFO", "WARN" and "ERR", warnings and errors with the stack of the code that logged them.
// Entries may come from any thread.
class EngineLogSink {
 public:
  explicit EngineLogSink(hr::LogLevel minimum = hr::LogLevel::Info);
  ~EngineLogSink();
  EngineLogSink(const EngineLogSink&) = delete;
  EngineLogSink& operator=(const EngineLogSink&) = delete;

 private:
  int id_ = 0;
};

}  // namespace Korvane::Game
