#include "engine/core/StderrCapture.h"

#include <unistd.h>

#include <cstdio>

namespace hr {

StderrCapture::StderrCapture() {
  std::FILE* tmp = std::tmpfile();
  if (!tmp) return;  // stderr stays as it is
  held_ = ::dup(::fileno(tmp));
  std::fclose(tmp);
  std::fflush(stderr);
  saved_ = held_ >= 0 ? ::dup(STDERR_FILENO) : -1;
  if (saved_ < 0 || ::dup2(held_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) ::close(saved_);
    if (held_ >= 0) ::close(held_);
    saved_ = held_ = -1;
  }
}

StderrCapture::~StderrCapture() { take(); }

std::string StderrCapture::take() {
  if (saved_ < 0) return {};
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  saved_ = -1;
  std::string text;
  if (::lseek(held_, 0, SEEK_SET) == 0) {
    char buf[4096];
    ssize_t n;
    // Enough to see what went wrong; a library that prints megabytes is cut short.
    while (text.size() < 64 * 1024 && (n = ::read(held_, buf, sizeof buf)) > 0)
      text.append(buf, static_cast<size_t>(n));
  }
  ::close(held_);
  held_ = -1;
  return text;
}

}  // namespace hr
