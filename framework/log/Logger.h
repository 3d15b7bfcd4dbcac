#pragma once
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/log/CompositeFormat.h"

namespace Korvane::Game {

// The framework's file logger: the last MAX_LOG entries kept in memory and appended to one
// file a run, named from the time of the run's first entry ("yyyyMMdd-HHmmss.log"), in the
// log folder. Every MAX_LOG-th entry writes the buffer; Flush writes what waits.
//
// Safe to call from any thread: one lock guards the buffer and the file, and subscribers are
// called outside it. A run's file is made exclusively (a run started in the same second takes
// the next free name), stops at MAX_FILE_BYTES with a last line saying so, and only the
// KEEP_FILES newest logs stay in the folder. A failed write loses the buffered entries as
// before and puts one warning in the engine log, the first time in a run.
class Logger {
 public:
  // One entry: a value, copied on assignment.
  struct Data {
    std::string time;
    std::string type;
    std::string message;
    std::string stackTrace;

    void Reset();
    bool IsEmpty() const { return time.empty(); }
    void Copy(const Data& rhs) { *this = rhs; }
    // "" for an empty record, else "TIME [TYPE] MESSAGE STACK" (a space before an empty stack too).
    std::string ToString() const;
  };

  using Callback = std::function<void(const Data&)>;

  // Watchers of every new entry. Subscribing and unsubscribing swap the whole list in one
  // atomic exchange, so raising never waits on them.
  class Event {
   public:
    // An id for Unsubscribe.
    int Subscribe(Callback callback);
    void Unsubscribe(int id);
    bool HasSubscribers() const;
    void Raise(const Data& entry) const;

   private:
    struct Entry {
      int id;
      Callback callback;
    };
    using List = std::vector<Entry>;
    // Read and replaced only through std::atomic_load and std::atomic_compare_exchange.
    std::shared_ptr<const List> list_ = std::make_shared<const List>();
    std::atomic<int> nextId_{1};
  };

  static constexpr int MAX_LOG = 4;
  // How many logs the folder keeps, this run's among them, and how big one may grow.
  static constexpr int KEEP_FILES = 50;
  static constexpr long MAX_FILE_BYTES = 2L << 20;

  // This run's file name, chosen at its first entry.
  static inline std::string filename;
  static inline std::atomic<bool> enableStackTrace{true};
  // Entries buffered since the last write (read it where no other thread logs).
  static inline int currIdx = 0;
  static inline std::array<Data, MAX_LOG> data;
  static inline std::atomic<bool> openLog{true};
  static Event onLog;

  // With values, `message` is a composite format ("{0} of {1}"), and a string that does not
  // fit them throws FormatError with no entry made; without, it is kept as it is, braces too.
  template <class M, class... A>
  static void Log(const M& message, const A&... args) {
    Write("INFO", FormatArg(message), {FormatArg(args)...});
  }
  template <class M, class... A>
  static void LogWarning(const M& message, const A&... args) {
    Write("WARN", FormatArg(message), {FormatArg(args)...});
  }
  template <class M, class... A>
  static void LogError(const M& message, const A&... args) {
    Write("ERR", FormatArg(message), {FormatArg(args)...});
  }

  // Appends the buffered entries to this run's file and empties the buffer.
  static void Flush();
  // Logging off for the rest of the run; what is buffered stays unwritten.
  static void CloseLog();
  // The calling stack below the logger's own frames, each space as two tabs, a tab in front;
  // "" when stack traces are off or the platform gives none.
  static std::string StackTrace();

  // $XDG_STATE_HOME/hillrush/logs, or ~/.local/state/hillrush/logs.
  static std::string DefaultFolder();
  // Starts a run logging into `folder`: no file yet, an empty buffer, logging on. The game
  // calls it once at start; tests before each case.
  static void BeginRun(const std::string& folder);
  // The folder / this run's file, or "" before the first entry.
  static std::string FilePath();

 private:
  friend class EngineLogSink;
  static void Write(const char* type, const FormatArg& message, const std::vector<FormatArg>& args);
  // The entry step: buffers one entry, tells the subscribers, writes every MAX_LOG-th.
  static void Entry(const std::string& type, std::string message, bool addStackTrace);
};

inline Logger::Event Logger::onLog;

}  // namespace Korvane::Game
