/*
 * Reads and replaces whole files with errors fit to show, and makes outside text fit for a message
 * line. The reader gathers chunks until the end of the file or the limit; the writer fills a
 * temporary and puts it in place with a rename. OneLine and Excerpt share one loop that steps
 * through the text by UTF-8 sequence and differ in the size limit they pass it. The file functions
 * return false with the error set rather than throwing it.
 */
#include "engine/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace hr {
namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one.
size_t utf8Length(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The top bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
  // continuation byte such as 0x80 matches no case and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
  // The size check comes first, so the loop below can't read past the end when a sequence is cut
  // short.
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 0;
  return n;
}

}  // namespace

bool ReadTextFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
  text.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat st {};
  // Opening a directory for reading can succeed, so it is told apart here rather than by a vaguer
  // read error.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    error = path + ": is a directory";
    return false;
  }
  // One byte past the limit tells "exactly at the limit" from "too large" without a size
  // that pipes and devices don't have.
  char buf[65536];
  for (;;) {
    // With a limit of 10 and 10 bytes held, this asks for 1 more: getting it means too large,
    // getting 0 means the file ended exactly at the limit.
    size_t want = std::min(sizeof buf, maxBytes + 1 - text.size());
    ssize_t got = ::read(fd, buf, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // The message is built before close, which may change errno.
      error = path + ": cannot be read (" + std::strerror(errno) + ")";
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    text.append(buf, static_cast<size_t>(got));
    if (text.size() > maxBytes) {
      ::close(fd);
      text.clear();
      error = path + ": is larger than the " + std::to_string(maxBytes) + "-byte limit";
      return false;
    }
  }
  ::close(fd);
  return true;
}

bool WriteTextFileAtomically(const std::string& path, const std::string& text, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target = path;
  // Follows a chain of up to 40 links, so a loop of links ends in an error. A target that doesn't
  // exist is no link and ends the walk, which lets a new file be made.
  for (int hops = 0; fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
    fs::path next = fs::read_symlink(target, ec);
    if (ec || hops == 40) {
      error = path + ": cannot be written (its symbolic links cannot be followed)";
      return false;
    }
    // A relative link counts from the folder that holds it: /a/b/link naming ../c becomes
    // /a/b/../c.
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  if (fs::is_directory(target, ec)) {
    error = path + ": is a directory";
    return false;
  }
  auto failed = [&](const std::string& why) {
    error = path + ": cannot be written (" + why + ")";
    return false;
  };
  // Unique per write: the process id tells programs apart, the counter one program's writes.
  static std::atomic<unsigned> counter{0};
  // Beside the target, so the rename stays within one folder; across file systems it would fail.
  const std::string tmp = target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  // O_EXCL makes the open fail rather than reuse a file that already has this name.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return failed(std::strerror(errno));
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  std::string why;
  // A write may take just part of the text, so the loop goes on from the bytes done so far; an
  // interrupted one is tried again.
  for (size_t done = 0; done < text.size() && why.empty();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) why = n < 0 ? std::strerror(errno) : "nothing was written";
    else done += static_cast<size_t>(n);
  }
  // The data is flushed before the rename; otherwise a crash could leave the new name on a file
  // whose contents never reached the disk.
  if (why.empty() && ::fsync(fd) != 0) why = std::strerror(errno);
  // Closes even after an earlier failure, but keeps the first reason.
  if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
  if (why.empty() && ::rename(tmp.c_str(), target.c_str()) != 0) why = std::strerror(errno);
  if (!why.empty()) {
    ::unlink(tmp.c_str());
    return failed(why);
  }
  // The rename itself reaches the disk with the directory.
  const fs::path dir = target.parent_path();
  // A bare file name has no parent path, so the current folder is used. A failure here is not
  // reported, as the file has already been replaced.
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

namespace {

// Appends s made one-line to `out`, stopping before `out` would pass `max` bytes; returns
// how much of `s` went in.
size_t appendOneLine(std::string_view s, size_t max, std::string& out) {
  static const char* kHex = "0123456789abcdef";
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = utf8Length(s, i);
    // A bad byte is escaped alone and the scan moves on by one, so valid characters after it are
    // still kept.
    const bool escaped = n == 0 || c < 0x20 || c == 0x7f;
    // Checks the whole piece before adding it, so neither a character nor an escape is split. With
    // max 40 and 37 bytes out, a three-byte character fits but a four-byte \xNN stops the loop.
    if (out.size() + (escaped ? 4 : n) > max) break;
    if (escaped) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
      ++i;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  return i;
}

}  // namespace

std::string OneLine(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  appendOneLine(s, std::string::npos, out);
  return out;
}

std::string Excerpt(std::string_view s, size_t max) {
  std::string out;
  // Less taken than given means a cut. The dots come on top of max, so the result can be max + 3
  // bytes long.
  if (appendOneLine(s, max, out) < s.size()) out += "...";
  return out;
}

}  // namespace hr
