#include "engine/core/PrefsFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/core/JsonText.h"
#include "engine/core/TextFile.h"

namespace hr {

namespace fs = std::filesystem;

namespace {

// The store holds a handful of keys; a file far larger than that is not one of ours.
constexpr size_t kMaxBytes = 1u << 20;
constexpr int kMaxDepth = 16;
constexpr int kMaxCorruptCopies = 1000;

// Has to run before another system call, such as close(), can overwrite errno.
std::string errnoText() { return std::strerror(errno); }

// Unique per write: the process id tells games apart, the counter the writes of one game.
std::string temporaryName(const std::string& target) {
  // Atomic, so two threads writing at once get different names: process 812 writes
  // prefs.tmp-812-0, then prefs.tmp-812-1.
  static std::atomic<unsigned> counter{0};
  return target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // write() may take only part: if it accepts 60 of 100 bytes, the next round sends 40 from
    // offset 60.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself survive a power loss; errors are ignored because the new file is already
// in place.
void syncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

PrefsFile::PrefsFile(const std::string& path) {
  // Follow links by hand: the file a dangling link names is still the one to create.
  fs::path p = path;
  std::error_code ec;
  // symlink_status() looks at the link itself, so a plain or absent file ends the loop; 40 links
  // are followed before giving up.
  for (int hops = 0; fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
    if (hops == 40) {
      problem_ = "its symbolic links loop";
      return;
    }
    fs::path next = fs::read_symlink(p, ec);
    if (ec) break;
    // A relative link counts from the directory that holds it: /a/p naming ../b/q gives /a/../b/q.
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  target_ = p.string();
}

PrefsFile::Lock& PrefsFile::Lock::operator=(Lock&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

PrefsFile::Lock::~Lock() {
  // Closing the descriptor releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

PrefsFile::Lock PrefsFile::lock(double seconds, std::string& why) const {
  Lock l;
  if (target_.empty()) {
    why = problem_;
    return l;
  }
  // The folder is the caller's: only the game's own default one is made, by its runner.
  const std::string name = target_ + ".lock";
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "cannot open its lock file " + name + ": " + errnoText();
    return l;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      l.fd_ = fd;
      return l;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      why = "cannot lock " + name + ": " + errnoText();
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      why = "another game has held " + name + " for " + std::to_string(static_cast<int>(seconds * 1000)) + " ms";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ::close(fd);
  return l;
}

PrefsFile::ReadResult PrefsFile::read(nlohmann::json& out, std::string& why) const {
  // Set first, so the caller has an empty object to work with on every result but Ok.
  out = nlohmann::json::object();
  std::error_code ec;
  if (target_.empty()) return ReadResult::Missing;
  if (!fs::exists(target_, ec)) return ReadResult::Missing;
  std::string text, error;
  if (!ReadTextFile(target_, kMaxBytes, text, error)) {
    why = error;
    // Too large is ours to set aside; a permission problem is the user's to mend.
    return error.find("larger than") != std::string::npos ? ReadResult::Corrupt : ReadResult::Unreadable;
  }
  nlohmann::json j;
  if (!ParseJsonText(text, kMaxDepth, j, error)) {
    why = error;
    return ReadResult::Corrupt;
  }
  if (!j.is_object()) {
    why = "not a JSON object";
    return ReadResult::Corrupt;
  }
  out = std::move(j);
  return ReadResult::Ok;
}

namespace {

// The first free FILE.corrupt, FILE.corrupt.1, ...; empty when all are taken.
std::string freeAsideName(const std::string& target) {
  std::error_code ec;
  for (int i = 0; i < kMaxCorruptCopies; ++i) {
    std::string aside = target + ".corrupt" + (i ? "." + std::to_string(i) : "");
    if (!fs::exists(fs::symlink_status(aside, ec))) return aside;
  }
  return "";
}

}  // namespace

std::string PrefsFile::moveAside() const {
  std::string aside = freeAsideName(target_);
  std::error_code ec;
  if (!aside.empty()) fs::rename(target_, aside, ec);
  return ec ? "" : aside;
}

std::string PrefsFile::copyAside() const {
  std::string aside = freeAsideName(target_);
  std::error_code ec;
  if (!aside.empty()) fs::copy_file(target_, aside, ec);
  return ec ? "" : aside;
}

bool PrefsFile::write(const nlohmann::json& j, std::string& why) const {
  if (target_.empty()) {
    why = problem_;
    return false;
  }
  const std::string text = j.dump(2) + "\n";
  fs::path dir = fs::path(target_).parent_path();
  const std::string tmp = temporaryName(target_);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = errnoText();
    return false;
  }
  // The player may have made the file private; the new one keeps its permissions.
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  if (!ok) why = errnoText();
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = errnoText();
  }
  if (ok && ::rename(tmp.c_str(), target_.c_str()) != 0) {
    ok = false;
    why = errnoText();
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  syncDirectory(dir);
  return true;
}

void PrefsFile::removeStaleTemporaries() const {
  if (target_.empty()) return;
  const fs::path file(target_);
  fs::path dir = file.parent_path();
  const std::string name = file.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    // The single name earlier versions used, and this version's per-write names.
    std::error_code ignored;
    // rfind() from position 0 is a prefix test, so it matches the temporaries of every process,
    // including one still writing.
    if (n == name + ".tmp" || n.rfind(name + ".tmp-", 0) == 0) fs::remove(it->path(), ignored);
  }
}

}  // namespace hr
