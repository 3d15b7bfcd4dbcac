#pragma once
#include <string>

namespace hr {

// Holds back what C libraries print straight onto the process's stderr while this lives
// (an audio library's raw device errors, say), so the caller can put it in the log instead.
// Scoped to a short call on the main thread: anything another thread prints meanwhile is
// held back too.
class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();  // puts stderr back (if take() did not)
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Puts stderr back and returns what was printed meanwhile.
  std::string take();

 private:
  int saved_ = -1;
  int held_ = -1;  // an unnamed temporary file: it never fills up and blocks a writer
};

}  // namespace hr
