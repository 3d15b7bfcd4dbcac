#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace hr {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

// The engine log. Entries go to stderr unless a capture is active (tests) or the level
// is filtered out.
class Log {
 public:
  static void Write(LogLevel level, const std::string& text);
  // Lowest level printed to stderr; Warning by default so unattended runs stay quiet.
  static void SetStderrLevel(LogLevel level);
  using Sink = std::function<void(const LogEntry&)>;
  static int AddSink(Sink s);
  static void RemoveSink(int id);
};

// The common engine's spelling of the log.
namespace Debug {
inline void Log(const std::string& t) { hr::Log::Write(LogLevel::Info, t); }
inline void LogWarning(const std::string& t) { hr::Log::Write(LogLevel::Warning, t); }
inline void LogError(const std::string& t) { hr::Log::Write(LogLevel::Error, t); }
}  // namespace Debug

// Records every log entry while alive and keeps them off stderr.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<LogEntry> entries() const;
  bool contains(LogLevel level, const std::string& text) const;
  int count(LogLevel level) const;
  void clear();

 private:
  int id_;
  mutable std::mutex m_;
  std::vector<LogEntry> entries_;
};

}  // namespace hr
