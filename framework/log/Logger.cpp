/*
 * Buffers log entries in a small array and appends them to one file per run. Log calls pass
 * through Write, which formats them, to Entry, which fills the next slot under the run's lock,
 * picks the file at the first entry and writes the batch once the array is full. Subscribers and
 * the failed-write warning are handled after the lock is released, because both can lead back into
 * Entry and the mutex is not recursive. BeginRun resets this shared state, so it belongs before a
 * run's first entry.
 */
#include "framework/log/Logger.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/UserDir.h"
#include "engine/platform/CallStack.h"

namespace Korvane::Game {

namespace fs = std::filesystem;

namespace {

// The mutex guards these fields and also Logger's static filename, currIdx and data.
struct RunState {
  std::mutex m;
  std::string folder;     // empty: the default one, worked out at the first entry
  bool failed = false;    // a write failed and was reported: no second warning this run
  bool full = false;      // the file reached its cap and said so
};

// A function-local static is built on first use, so code that logs during static initialisation
// still finds a constructed mutex.
RunState& run() {
  static RunState s;
  return s;
}

std::tm localNow(long* millis = nullptr) {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  // localtime_r fills our own tm; plain localtime returns a shared buffer that another thread may
  // overwrite.
  localtime_r(&t, &tm);
  if (millis)
    *millis = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  return tm;
}

std::string entryTime() {
  long ms = 0;
  std::tm tm = localNow(&ms);
  char buf[40];
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03ld", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

// "20240131-235959" plus, for the n-th run to start in that second, "-n".
struct LogName {
  std::string stamp;
  int n = 1;
  std::string text() const { return stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".log"; }
  // Stamps have a fixed width, so text order is time order. The suffix is compared as a number,
  // which puts "-10" after "-9".
  bool operator<(const LogName& o) const { return stamp != o.stamp ? stamp < o.stamp : n < o.n; }
};

// Splits a name into a 15-character stamp, an optional "-n" and ".log", hence the minimum of 19.
// For "20240131-235959-12.log" the rest is "-12" and n becomes 12. A suffix of 1 is refused, since
// text() writes none for the first run.
bool parseName(const std::string& name, LogName& out) {
  auto digits = [&](size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i)
      if (i >= name.size() || name[i] < '0' || name[i] > '9') return false;
    return true;
  };
  if (name.size() < 19 || !digits(0, 8) || name[8] != '-' || !digits(9, 6)) return false;
  if (name.compare(name.size() - 4, 4, ".log") != 0) return false;
  out.stamp = name.substr(0, 15);
  out.n = 1;
  const std::string rest = name.substr(15, name.size() - 19);
  if (rest.empty()) return true;
  // At most six digits may follow the dash, so stoi below cannot overflow.
  if (rest.size() < 2 || rest.size() > 7 || rest[0] != '-' || !digits(16, rest.size() - 1)) return false;
  out.n = std::stoi(rest.substr(1));
  return out.n > 1;
}

// Leaves the KEEP_FILES newest logs (by the time in their names), never removing `own`.
void prune(const std::string& folder, const std::string& own) {
  // The error_code overloads report failures here instead of throwing into the code that logs; an
  // unreadable folder leaves nothing to remove.
  std::error_code ec;
  std::vector<std::pair<LogName, fs::path>> logs;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    LogName n;
    std::string name = it->path().filename().string();
    if (name != own && parseName(name, n) && it->is_regular_file(ec)) logs.emplace_back(n, it->path());
  }
  // One of the KEEP_FILES places belongs to `own`, which the loop skipped. With 52 other logs and
  // 49 to keep, the three oldest go.
  const size_t keepOthers = Logger::KEEP_FILES - 1;
  if (logs.size() <= keepOthers) return;
  std::sort(logs.begin(), logs.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (size_t i = 0; i + keepOthers < logs.size(); ++i) fs::remove(logs[i].second, ec);  // another run may beat us to it
}

// Names this run's file and makes it, taking the next free name when another run of the
// same second has it. Under the lock.
void chooseFile(RunState& s) {
  if (s.folder.empty()) s.folder = Logger::DefaultFolder();
  std::tm tm = localNow();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  LogName name{stamp, 1};
  std::error_code ec;
  fs::create_directories(s.folder, ec);
  for (; name.n < 10000; ++name.n) {
    const std::string path = (fs::path(s.folder) / name.text()).string();
    // O_EXCL makes the existence test and the creation one step, so two processes cannot both take
    // a name. If the plain name and "-2" exist, this run gets "-3".
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      Logger::filename = name.text();
      prune(s.folder, Logger::filename);
      return;
    }
    if (errno != EEXIST) break;  // the folder is not writable: Flush finds out and says so
  }
  // The name is set even though no file was made, so later entries do not repeat the search;
  // flushLocked then tries to open this path itself.
  Logger::filename = name.text();
}

// Writes the buffer; on failure returns the one warning of the run to give. Under the lock.
std::string flushLocked(RunState& s) {
  std::string warning;
  const std::string path = (fs::path(s.folder.empty() ? Logger::DefaultFolder() : s.folder) / Logger::filename).string();
  // Once the file is full, later batches skip the file altogether and are just dropped below.
  if (Logger::currIdx > 0 && !s.full && !Logger::filename.empty()) {
    int err = 0;
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) err = errno;
    // In append mode the position before the first write is not reliably the end, so seek there
    // before taking the size.
    if (f && std::fseek(f, 0, SEEK_END) == 0) {
      long size = std::ftell(f);
      for (int i = 0; i < Logger::currIdx && !err; ++i) {
        const Logger::Data& d = Logger::data[static_cast<size_t>(i)];
        if (d.IsEmpty()) break;
        std::string text = d.ToString() + "\n\n";
        // Tested before writing, so an entry goes in whole or not at all. The cap is 2097152
        // bytes: at size 2097100 a 60-byte entry would reach 2097160, so the closing line is
        // written instead.
        if (size + static_cast<long>(text.size()) > Logger::MAX_FILE_BYTES) {
          s.full = true;
          std::fprintf(f, "%s [WARN] the log stops here, at its size cap of %ld bytes \n\n", d.time.c_str(),
                       Logger::MAX_FILE_BYTES);
          break;
        }
        // A short write need not set errno; EIO keeps err nonzero so the failure is still noticed.
        if (std::fwrite(text.data(), 1, text.size(), f) != text.size()) err = errno ? errno : EIO;
        size += static_cast<long>(text.size());
      }
    }
    // stdio may hold the text until fclose, so a full disk can show up only here. An earlier error
    // is kept.
    if (f && std::fclose(f) != 0 && !err) err = errno ? errno : EIO;
    if (err && !s.failed) {
      s.failed = true;
      warning = "log file " + path + " cannot be written (" + std::strerror(err) + "); its entries are lost";
    }
  }
  // Reset after a failure too: entries are not retried, and Entry must find room in the array
  // again.
  Logger::currIdx = 0;
  return warning;
}

}  // namespace

void Logger::Data::Reset() {
  time.clear();
  type.clear();
  message.clear();
  stackTrace.clear();
}

std::string Logger::Data::ToString() const {
  if (IsEmpty()) return {};
  return time + " [" + type + "] " + message + " " + stackTrace;
}

// Copy, change, then swap. When another thread has replaced the list first, the exchange fails,
// loads the current list into `old`, and the loop builds its copy again from that.
int Logger::Event::Subscribe(Callback callback) {
  const int id = nextId_++;
  auto old = std::atomic_load(&list_);
  std::shared_ptr<const List> next;
  do {
    auto grown = std::make_shared<List>(*old);
    // Copied rather than moved, because a retry needs the callback again.
    grown->push_back({id, callback});
    next = std::move(grown);
  } while (!std::atomic_compare_exchange_weak(&list_, &old, next));
  return id;
}

// An unknown id leaves the entries as they were. A Raise already under way holds the older list
// and may still call the removed callback once more.
void Logger::Event::Unsubscribe(int id) {
  auto old = std::atomic_load(&list_);
  std::shared_ptr<const List> next;
  do {
    auto kept = std::make_shared<List>();
    for (auto& e : *old)
      if (e.id != id) kept->push_back(e);
    next = std::move(kept);
  } while (!std::atomic_compare_exchange_weak(&list_, &old, next));
}

bool Logger::Event::HasSubscribers() const { return !std::atomic_load(&list_)->empty(); }

void Logger::Event::Raise(const Data& entry) const {
  // The snapshot keeps the list alive while callbacks subscribe or unsubscribe; such changes count
  // from the next entry.
  auto list = std::atomic_load(&list_);
  for (auto& e : *list) e.callback(entry);
}

std::string Logger::DefaultFolder() {
  return (fs::path(hr::UserDir("XDG_STATE_HOME", ".local/state")) / "logs").string();
}

void Logger::BeginRun(const std::string& folder) {
  RunState& s = run();
  std::lock_guard lock(s.m);
  s.folder = folder;
  s.failed = false;
  s.full = false;
  // The empty name makes the next Entry choose a new file. Entries still buffered are discarded,
  // so call Flush first to keep them.
  filename.clear();
  currIdx = 0;
  for (auto& d : data) d.Reset();
  openLog = true;
}

std::string Logger::FilePath() {
  RunState& s = run();
  std::lock_guard lock(s.m);
  if (filename.empty()) return {};
  return (fs::path(s.folder.empty() ? DefaultFolder() : s.folder) / filename).string();
}

void Logger::Write(const char* type, const FormatArg& message, const std::vector<FormatArg>& args) {
  // Tested before formatting, so with logging off a bad format does not throw either.
  if (!openLog) return;
  // A format that does not fit its values throws here, before anything is recorded.
  Entry(type, args.empty() ? message.text : CompositeFormat(message.text, args), enableStackTrace);
}

void Logger::Entry(const std::string& type, std::string message, bool addStackTrace) {
  // Taken before the lock, so walking the stack does not hold up other threads.
  std::string trace = addStackTrace ? StackTrace() : std::string();
  RunState& s = run();
  Data entry;
  std::string warning;
  {
    std::lock_guard lock(s.m);
    // Tested again here because EngineLogSink calls Entry without passing through Write, and
    // CloseLog may have run since.
    if (!openLog) return;
    if (filename.empty()) chooseFile(s);
    Data& slot = data[static_cast<size_t>(currIdx % MAX_LOG)];
    slot.time = entryTime();
    slot.type = type;
    slot.message = std::move(message);
    slot.stackTrace = std::move(trace);
    // Subscribers get a copy, since another thread may reuse the slot once the lock is released.
    entry = slot;
    // With MAX_LOG at 4, the entry in slot 3 raises currIdx to 4 and triggers the write, which
    // sets it back to 0.
    if (++currIdx == MAX_LOG) warning = flushLocked(s);
  }
  // Outside the lock: a subscriber may log, and the warning comes back in through the engine log.
  if (onLog.HasSubscribers()) onLog.Raise(entry);
  if (!warning.empty()) hr::Log::Write(hr::LogLevel::Warning, warning);
}

void Logger::Flush() {
  RunState& s = run();
  std::string warning;
  {
    std::lock_guard lock(s.m);
    warning = flushLocked(s);
  }
  if (!warning.empty()) hr::Log::Write(hr::LogLevel::Warning, warning);
}

void Logger::CloseLog() { openLog = false; }

std::string Logger::StackTrace() {
  if (!enableStackTrace) return {};
  std::string text = hr::CallStackText(1);
  // The frames that matter are the caller's: drop everything up to the last frame of the
  // logger or of the engine log it may have come through.
  size_t cut = 0;
  // The scan does not stop at the first match, so `cut` ends at the last logger frame. For
  // "hr::Log::Write\nmain" it is 14; the newline left in front is trimmed below and the result is
  // a tab and "main".
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    if (line.find("Korvane::Game::Logger::") != std::string_view::npos ||
        line.find("Korvane::Game::EngineLogSink") != std::string_view::npos ||
        line.find("hr::Log::") != std::string_view::npos)
      cut = end;
    at = end + 1;
  }
  text.erase(0, cut);
  size_t b = text.find_first_not_of(" \t\r\n"), e = text.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  text = text.substr(b, e - b + 1);
  std::string out = "\t";
  out.reserve(text.size() + 16);
  for (char c : text) {
    if (c == ' ') out += "\t\t";
    else out += c;
  }
  return out;
}

}  // namespace Korvane::Game
