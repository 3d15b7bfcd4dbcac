#pragma once
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace hr {

// The engine log as a file: one line per entry, stamped with the seconds since it opened,
// flushed as it goes so a crash keeps what led to it. Opening replaces the file whole (a new
// file renamed over the old), so two runs never write into one file. It stops at a size cap
// with a last line saying so.
class LogFile {
 public:
  // $XDG_STATE_HOME/hillrush/hillrush.log, or ~/.local/state/hillrush/hillrush.log.
  static std::string defaultPath();
  // Past this many bytes the file says it was cut short and takes nothing more.
  static constexpr long kMaxBytes = 8L << 20;

  explicit LogFile(long maxBytes = kMaxBytes) : maxBytes_(maxBytes) {}
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Creates the folders it needs and replaces `path`; false with `error` set (one phrase).
  bool open(const std::string& path, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  void write(const LogEntry& e);
  void close();

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  long maxBytes_;
  long bytes_ = 0;
  bool full_ = false;
  std::chrono::steady_clock::time_point opened_;
};

}  // namespace hr
