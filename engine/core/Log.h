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
  bool notice = false;  // meant for the person running the game, see Log::Notice
};

// The engine log. Entries go to every sink, and to stderr unless a capture is active (tests),
// stderr printing is off, or the level is filtered out.
class Log {
 public:
  static void Write(LogLevel level, const std::string& text);
  // A warning the person at the terminal must see whatever the log's settings (no sound
  // device, say): printed on stderr as "hillrush: TEXT" even below its level, and marked for
  // sinks to do the same.
  static void Notice(const std::string& text);
  // Lowest level printed to stderr; Warning by default so unattended runs stay quiet.
  static void SetStderrLevel(LogLevel level);
  // Off: nothing is printed to stderr by the log itself (the game's runner prints through
  // its own sink). On by default.
  static void SetStderrEnabled(bool on);
  // "info", "warning" or "error", as printed.
  static const char* LevelName(LogLevel level);
  // An entry as printed on stderr, without the newline: "hillrush: LEVEL: TEXT", or
  // "hillrush: TEXT" for a notice.
  static std::string Line(const LogEntry& e);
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
