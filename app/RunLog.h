#pragma once
#include <mutex>
#include <ostream>
#include <string>

#include "engine/core/LogFile.h"

namespace hr::app {

// Where one run of the binary sends the engine log: into the log file, and onto `err` only
// its notices, or every line with --verbose. The log's own stderr printing is off while this
// lives and back on after.
class RunLog {
 public:
  RunLog(bool verbose, std::ostream& err);
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // Opens (replaces) the log file. When that fails it says so in one line on `err` and copies
  // the whole log there instead, so nothing is lost.
  void openFile(const std::string& path);
  const LogFile& file() const { return file_; }

 private:
  void take(const LogEntry& e);

  std::ostream& err_;
  bool verbose_;
  LogFile file_;
  std::mutex m_;
  int sink_ = 0;
};

}  // namespace hr::app
