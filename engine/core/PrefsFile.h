#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace hr {

// The preferences file on disk, which several games may share (parallel bot races, two
// windows). Writers hold an advisory lock on FILE.lock, write a temporary file of their own
// name, flush it and rename it over FILE, so a reader sees the old file or the new one and
// never half of one. A symbolic link is followed, and the file it names is the one written.
class PrefsFile {
 public:
  PrefsFile() = default;
  explicit PrefsFile(const std::string& path);

  // The file written: the path with its symbolic links followed. Empty when the path can
  // never be a preferences file (a link loop); `problem()` says why.
  const std::string& target() const { return target_; }
  const std::string& problem() const { return problem_; }

  // An exclusive lock on FILE.lock while alive. Another game holds it for its
  // read-modify-write: milliseconds, or seconds while the disk is busy with its fsyncs.
  class Lock {
   public:
    Lock() = default;
    Lock(Lock&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Lock& operator=(Lock&& o) noexcept;
    ~Lock();
    bool held() const { return fd_ >= 0; }

   private:
    friend class PrefsFile;
    int fd_ = -1;
  };
  // Waits up to `seconds`; the lock is not held, and `why` says so, when another game kept
  // it that long or the directory cannot hold the lock file.
  Lock lock(double seconds, std::string& why) const;

  enum class ReadResult { Ok, Missing, Corrupt, Unreadable };
  // Reads FILE as a JSON object. Corrupt: not JSON, not an object, too large or too deep;
  // Unreadable: there but not readable (permissions), so it must not be replaced.
  ReadResult read(nlohmann::json& out, std::string& why) const;
  // Moves FILE to the first free name of FILE.corrupt, FILE.corrupt.1, FILE.corrupt.2...
  // (an earlier one is never overwritten). Returns the new name, or empty on failure.
  std::string moveAside() const;
  // The same name, but FILE is copied there and stays in place (a copy of what is about to
  // be replaced, while other games may read FILE at any moment).
  std::string copyAside() const;
  // Writes `j` through a temporary file of this process's own and renames it over FILE,
  // keeping FILE's permissions. False with `why` set when it could not.
  bool write(const nlohmann::json& j, std::string& why) const;
  // Removes temporary files left by a game killed while writing. Call with the lock held:
  // then no other game is writing one.
  void removeStaleTemporaries() const;

 private:
  std::string target_;
  std::string problem_;
};

}  // namespace hr
