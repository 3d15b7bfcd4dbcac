#pragma once

namespace hr {

// SIGTERM, SIGINT and SIGHUP asking a run to stop. While one of these lives, the first such
// signal only sets a flag the run's loop reads between frames, so the run finishes its frame,
// saves and reports before it exits; a second one ends the process as it would have without
// us. The handlers from before come back when it goes. One at a time in a process.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The first stop signal caught since this was made, or 0.
  int caught() const;
  // What a shell reports for a process the signal ended: 128 + its number.
  static int exitStatus(int signal) { return 128 + signal; }
  // "SIGTERM", "SIGINT" or "SIGHUP" (else "a signal").
  static const char* name(int signal);
};

}  // namespace hr
