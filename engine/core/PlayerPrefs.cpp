#include "engine/core/PlayerPrefs.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/core/UserDir.h"

namespace hr {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Another game holds the lock for its read-merge-write, a few milliseconds on an idle disk
// but seconds on a busy one, where each fsync waits its turn (six games saving at once under
// a full test run held it past 2 s). Past this it hangs.
constexpr double kLockWait = 30.0;

// A JSON integer as a 64-bit one, saturating where it does not fit.
int64_t saturated(const json& v) {
  if (v.is_number_unsigned()) return v.get<uint64_t>() > uint64_t{INT64_MAX} ? INT64_MAX : v.get<int64_t>();
  return v.get<int64_t>();
}

}  // namespace

std::string PrefsStore::defaultPath() {
  return (fs::path(UserDir("XDG_DATA_HOME", ".local/share")) / "prefs.json").string();
}

void PrefsStore::open(std::string path, std::string what) {
  path_ = std::move(path);
  what_ = std::move(what);
  values_.clear();
  changes_.clear();
  inFlight_.clear();
  cleared_ = inFlightCleared_ = wanted_ = failed_ = warnedWrite_ = false;
  warned_.clear();
  file_ = PrefsFile(path_);
  if (file_.target().empty()) {
    Log::Notice(what_ + " path " + OneLine(path_) + " cannot be used (" + file_.problem() + "); " + what_ +
                " will not be saved");
    path_.clear();
    return;
  }
  std::error_code ec;
  if (fs::exists(file_.target(), ec) && !fs::is_regular_file(file_.target(), ec)) {
    // Never move aside something that isn't ours (a directory, a device).
    Log::Notice(what_ + " path " + OneLine(path_) + " is not a file; " + what_ + " will not be saved");
    path_.clear();
    return;
  }
  // Under the lock no other game is between writing its temporary file and renaming it, so
  // what is read is a whole file, and leftover temporaries are from games that died.
  std::string why;
  PrefsFile::Lock lock = file_.lock(kLockWait, why);
  if (lock.held()) file_.removeStaleTemporaries();
  json disk;
  if (!readDisk(disk, lock.held(), why)) {
    // Replacing a file we cannot read would lose whatever it holds.
    Log::Notice(what_ + " file " + OneLine(why) + "; " + what_ + " will not be saved");
    path_.clear();
    return;
  }
  adopt(disk);
}

bool PrefsStore::readDisk(json& disk, bool locked, std::string& why) {
  switch (file_.read(disk, why)) {
    case PrefsFile::ReadResult::Ok:
    case PrefsFile::ReadResult::Missing:
      return true;
    case PrefsFile::ReadResult::Unreadable:
      return false;
    case PrefsFile::ReadResult::Corrupt:
      break;
  }
  // Keep the unreadable file for inspection. Only under the lock: then no other game is
  // about to rename a good file over it.
  std::string aside = locked ? file_.moveAside() : "";
  Debug::LogWarning(what_ + " file " + OneLine(file_.target()) + " is unreadable (" + why + "); " +
                    (aside.empty() ? "left in place" : "moved to " + OneLine(aside)) + " and going on from " +
                    (values_.empty() ? "empty" : "what this game read before"));
  // Go on from this game's view as it was before its unsaved changes, which merged() adds.
  disk = json::object();
  for (auto& [k, v] : values_) {
    auto c = changes_.find(k);
    auto rule = rules_.find(k);
    const bool sums = rule != rules_.end() && rule->second.sums && c != changes_.end();
    if (auto* i = std::get_if<int64_t>(&v))
      disk[k] = sums ? *i - c->second.added : *i;
    else if (auto* d = std::get_if<double>(&v))
      disk[k] = *d;
    else if (auto* str = std::get_if<std::string>(&v))
      disk[k] = *str;
  }
  return true;
}

void PrefsStore::setRule(const std::string& key, IntRule rule) {
  rules_[key] = rule;
  applyRule(key);
}

void PrefsStore::warnOnce(const std::string& key, const std::string& text) const {
  if (warned_.insert(key).second) Debug::LogWarning(what_ + ": " + text);
}

void PrefsStore::applyRule(const std::string& key) {
  auto rule = rules_.find(key);
  auto it = values_.find(key);
  if (rule == rules_.end() || it == values_.end()) return;
  auto* i = std::get_if<int64_t>(&it->second);
  if (!i || (*i >= rule->second.min && *i <= rule->second.max)) return;
  int64_t clamped = std::clamp(*i, rule->second.min, rule->second.max);
  warnOnce(key, "\"" + OneLine(key) + "\" " + std::to_string(*i) + " is out of range (" +
                    std::to_string(rule->second.min) + " to " + std::to_string(rule->second.max) + "); read as " +
                    std::to_string(clamped));
  *i = clamped;
}

// The view becomes what the file holds, with the unsaved changes of this game on top.
void PrefsStore::adopt(const json& disk) {
  values_.clear();
  const json all = merged(disk);
  for (auto& [k, v] : all.items()) {
    values_[k] = fromJson(v);
    if (std::holds_alternative<Other>(values_[k]))
      warnOnce(k, "\"" + OneLine(k) + "\" holds " + Excerpt(v.dump(), 24) +
                      ", which the game cannot read; kept in the file");
  }
  for (auto& [k, rule] : rules_) applyRule(k);
}

PrefsStore::Value PrefsStore::fromJson(const json& v) {
  if (v.is_number_integer()) return saturated(v);
  if (v.is_number_float()) return v.get<double>();
  if (v.is_string()) return v.get<std::string>();
  return Other{};
}

bool PrefsStore::usableAs(const Value& have, const Value& as) {
  if (have.index() != as.index()) return false;
  if (auto* i = std::get_if<int64_t>(&have)) return *i >= INT32_MIN && *i <= INT32_MAX;
  if (auto* d = std::get_if<double>(&have)) return std::fabs(*d) <= FLT_MAX;
  return !std::holds_alternative<Other>(have);
}

void PrefsStore::keepUnreadableAside(const json& disk) {
  std::string replaced;
  for (auto& [k, c] : changes_) {
    if (c.erased || !disk.contains(k)) continue;
    auto rule = rules_.find(k);
    auto mine = values_.find(k);
    Value as = rule != rules_.end() && rule->second.sums ? Value(int64_t{0})
               : mine != values_.end()                   ? mine->second
                                                         : Value(Other{});
    if (std::holds_alternative<Other>(as) || usableAs(fromJson(disk[k]), as)) continue;
    replaced = "\"" + OneLine(k) + "\" held " + Excerpt(disk[k].dump(), 24);
    break;
  }
  if (replaced.empty()) return;
  std::string aside = file_.copyAside();
  Debug::LogWarning(
      "preferences: " + replaced + ", which the game cannot read; " +
      (aside.empty() ? "the file could not be kept aside" : "the file as it was is kept as " + OneLine(aside)) +
      " and this game's value written in its place");
}

json PrefsStore::merged(json disk) const {
  if (cleared_) disk = json::object();
  for (auto& change : changes_) {
    // Named, not bound: clang 14 cannot capture a structured binding in the lambda below.
    const std::string& k = change.first;
    const Change& c = change.second;
    if (c.erased) {
      disk.erase(k);
      continue;
    }
    auto rule = rules_.find(k);
    if (rule != rules_.end() && rule->second.sums) {
      // Clamped into range before adding, so a bad stored value does not eat the change.
      int64_t stored = disk.contains(k) && disk[k].is_number_integer() ? saturated(disk[k]) : 0;
      stored = std::clamp(stored, rule->second.min, rule->second.max);
      int64_t sum = c.added > 0 && stored > INT64_MAX - c.added   ? INT64_MAX
                    : c.added < 0 && stored < INT64_MIN - c.added ? INT64_MIN
                                                                  : stored + c.added;
      disk[k] = std::clamp(sum, rule->second.min, rule->second.max);
      continue;
    }
    auto v = values_.find(k);
    if (v == values_.end()) continue;
    std::visit(
        [&](const auto& x) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(x)>, Other>) disk[k] = x;
        },
        v->second);
  }
  return disk;
}

int PrefsStore::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  auto* i = std::get_if<int64_t>(&it->second);
  if (!i) {
    // Text or a fraction where the game keeps a whole number (other kinds were reported on reading).
    if (!std::holds_alternative<Other>(it->second))
      warnOnce(key, "\"" + OneLine(key) + "\" is not a whole number; read as " + std::to_string(def) +
                        " and kept in the file");
    readAsDefault(key, int64_t{def});
    return def;
  }
  if (*i < INT32_MIN || *i > INT32_MAX) {
    warnOnce(key, "\"" + OneLine(key) + "\" " + std::to_string(*i) + " does not fit an integer; read as " +
                      std::to_string(def) + " and kept in the file");
    readAsDefault(key, int64_t{def});
    return def;
  }
  return static_cast<int>(*i);
}

float PrefsStore::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  auto* d = std::get_if<double>(&it->second);
  if (!d || !(std::fabs(*d) <= FLT_MAX)) {
    if (d)
      warnOnce(key, "\"" + OneLine(key) + "\" " + std::to_string(*d) + " does not fit a float; read as " +
                        std::to_string(def) + " and kept in the file");
    readAsDefault(key, double{def});
    return def;
  }
  return static_cast<float>(*d);
}

std::string PrefsStore::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  readAsDefault(key, def);
  return def;
}

void PrefsStore::set(const std::string& key, Value v) {
  auto it = values_.find(key);
  const bool same = it != values_.end() && it->second == v;
  // Setting what is already there changes nothing, so it cannot undo another game's change;
  // nor does setting back the default a getter gave for a value it could not use (the game
  // writes every setting whenever one changes), so that value stays in the file.
  if (!changes_.count(key)) {
    if (same) return;
    auto read = readAs_.find(key);
    if (read != readAs_.end() && read->second == v && it != values_.end() && !usableAs(it->second, v)) return;
  }
  auto rule = rules_.find(key);
  Change& c = changes_[key];
  c.erased = false;
  if (rule != rules_.end() && rule->second.sums && std::holds_alternative<int64_t>(v)) {
    auto* old = it == values_.end() ? nullptr : std::get_if<int64_t>(&it->second);
    c.added += std::get<int64_t>(v) - (old ? *old : 0);
  }
  values_[key] = std::move(v);
  failed_ = false;
}

void PrefsStore::SetInt(const std::string& key, int v) { set(key, int64_t{v}); }
void PrefsStore::SetFloat(const std::string& key, float v) { set(key, double{v}); }
void PrefsStore::SetString(const std::string& key, const std::string& v) { set(key, v); }

void PrefsStore::DeleteKey(const std::string& key) {
  if (!values_.erase(key)) return;
  changes_[key] = Change{true, 0};
  failed_ = false;
}

void PrefsStore::DeleteAll() {
  if (values_.empty() && changes_.empty()) return;
  for (auto& [k, v] : values_) changes_[k] = Change{true, 0};
  values_.clear();
  cleared_ = true;
  failed_ = false;
}

bool PrefsStore::writeFile() {
  auto fail = [&](const std::string& why) {
    failed_ = true;
    // For the person playing, not only the log: what they earned or chose is not stored yet.
    if (!warnedWrite_)
      Log::Notice("could not write " + what_ + " file " + OneLine(path_) + " (" + why +
                  "); its changes are kept for the next save");
    warnedWrite_ = true;
    return false;
  };
  std::string why;
  PrefsFile::Lock lock = file_.lock(kLockWait, why);
  if (!lock.held()) return fail(why);
  json disk;
  if (!readDisk(disk, true, why)) return fail(why);
  keepUnreadableAside(disk);
  if (!file_.write(merged(std::move(disk)), why)) return fail(why);
  return true;
}

bool PrefsStore::Save() {
  if (changes_.empty() || path_.empty()) return true;
  if (onSaveWanted) {
    if (!wanted_) {
      wanted_ = true;
      onSaveWanted();
    }
    return true;
  }
  if (!writeFile()) return false;
  changes_.clear();
  cleared_ = failed_ = warnedWrite_ = false;
  return true;
}

bool PrefsStore::writePending() {
  wanted_ = false;
  if (changes_.empty() || path_.empty()) return true;
  if (!writeFile()) return false;
  // Until settled: the later changes go on top of these if their copy is lost.
  for (auto& [k, c] : changes_) inFlight_[k] = c;
  inFlightCleared_ = inFlightCleared_ || cleared_;
  changes_.clear();
  cleared_ = false;
  return true;
}

void PrefsStore::settle(bool kept) {
  if (inFlight_.empty() && !inFlightCleared_) return;
  if (kept) {
    failed_ = warnedWrite_ = false;
  } else {
    // The later change of a key wins, except that sums add up: no coin is dropped.
    for (auto& [k, c] : inFlight_) {
      auto later = changes_.find(k);
      if (later == changes_.end())
        changes_[k] = c;
      else if (!later->second.erased && !c.erased)
        later->second.added += c.added;
    }
    cleared_ = cleared_ || inFlightCleared_;
    failed_ = true;
    if (!warnedWrite_)
      Log::Notice("could not store " + what_ + " file " + OneLine(path_) + "; its changes are kept for the next save");
    warnedWrite_ = true;
  }
  inFlight_.clear();
  inFlightCleared_ = false;
}

void PrefsStore::refresh() {
  if (path_.empty()) return;
  json disk;
  std::string why;
  // A file that cannot be read now is dealt with by the next save; the view stays.
  auto r = file_.read(disk, why);
  if (r == PrefsFile::ReadResult::Ok || r == PrefsFile::ReadResult::Missing) adopt(disk);
}

json PrefsStore::snapshot() const {
  json out = json::object();
  for (auto& [k, v] : values_) {
    if (auto* i = std::get_if<int64_t>(&v))
      out[k] = *i;
    else if (auto* d = std::get_if<double>(&v))
      out[k] = *d;
    else if (auto* t = std::get_if<std::string>(&v))
      out[k] = *t;
  }
  return out;
}

void PrefsStore::restore(const json& values) {
  changes_.clear();
  cleared_ = false;
  adopt(values.is_object() ? values : json::object());
}

}  // namespace hr
