#include "engine/platform/StopSignals.h"

#include <atomic>
#include <csignal>
#include <iterator>

#include <signal.h>

namespace hr {
namespace {

// Set from the handler, which may run on any thread: a lock-free atomic is safe there.
std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction before[std::size(kSignals)];

extern "C" void onStopSignal(int signal) {
  int none = 0;
  caughtSignal.compare_exchange_strong(none, signal);
}

}  // namespace

StopSignals::StopSignals() {
  caughtSignal = 0;
  struct sigaction action = {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  // Once caught the default is back, so a run that does not stop can still be ended; the
  // file calls under way when it comes (a save's reads and fsyncs) go on rather than fail.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &before[i]);
}

StopSignals::~StopSignals() {
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &before[i], nullptr);
}

int StopSignals::caught() const { return caughtSignal.load(); }

const char* StopSignals::name(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

}  // namespace hr
