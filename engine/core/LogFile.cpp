/*
 * Writes log entries to a file that open puts in place and write fills up to the size cap. Opening
 * closes the previous file first and resets the counters only once the new stream exists, so after
 * a failed open write does nothing. Each line carries the seconds since that open.
 */
#include "engine/core/LogFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/UserDir.h"

namespace hr {

namespace fs = std::filesystem;

std::string LogFile::defaultPath() {
  return (fs::path(UserDir("XDG_STATE_HOME", ".local/state")) / "hillrush.log").string();
}

LogFile::~LogFile() { close(); }

bool LogFile::open(const std::string& path, std::string& error) {
  close();
  fs::path p(path);
  std::error_code ec;
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  if (ec) {
    error = "cannot create " + p.parent_path().string() + " (" + ec.message() + ")";
    return false;
  }
  if (fs::is_directory(p, ec)) {
    error = path + " is a directory";
    return false;
  }
  // A fresh file of our own, then renamed over the old one: a second run started meanwhile
  // gets its own file instead of writing between our lines.
  std::string tmp = path + ".XXXXXX";
  // mkstemp fills in the X characters inside tmp, so the rename and unlink below use the real
  // name.
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    error = "cannot write in " + (p.has_parent_path() ? p.parent_path().string() : std::string(".")) + " (" +
            std::strerror(errno) + ")";
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path + " (" + std::strerror(errno) + ")";
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  // The descriptor stays valid across the rename, so this stream writes to the file now at path.
  file_ = ::fdopen(fd, "w");
  if (!file_) {
    error = "cannot write " + path + " (" + std::strerror(errno) + ")";
    ::close(fd);
    return false;
  }
  path_ = path;
  bytes_ = 0;
  full_ = false;
  opened_ = std::chrono::steady_clock::now();
  return true;
}

void LogFile::write(const LogEntry& e) {
  if (!file_ || full_) return;
  double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened_).count();
  // With a cap of 100 and 90 bytes written, a 10-byte text still goes in, while an 11-byte one
  // sets full_, which drops it and later entries.
  if (bytes_ + static_cast<long>(e.text.size()) > maxBytes_) {
    full_ = true;
    std::fprintf(file_, "%9.3f warning: the log stops here, at its size cap of %ld bytes\n", t, maxBytes_);
  } else {
    int n = std::fprintf(file_, "%9.3f %s: %s\n", t, Log::LevelName(e.level), e.text.c_str());
    if (n > 0) bytes_ += n;
  }
  std::fflush(file_);
}

void LogFile::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace hr
