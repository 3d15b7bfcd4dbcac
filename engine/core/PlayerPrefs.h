#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>

#include "engine/core/PrefsFile.h"

namespace hr {

// Key-value store kept in one JSON file that several games may share. Each save takes the
// file's lock, reads what is there now, applies only the keys this game changed since its
// last save, and writes the result atomically (see PrefsFile), so two games never undo each
// other's changes. Values the store cannot use (null, lists, numbers beyond its types) are
// kept in the file as they were and read as the default with one warning; setting back the
// default read changes nothing, and a real change of such a key first keeps the whole file
// aside, as below, saying so. A file that cannot be parsed is moved aside to the first free
// FILE.corrupt[.N], reported once, and read as empty. A failed write is said once on stderr
// and in the log (Log::Notice) and its changes wait for the next save.
class PrefsStore {
 public:
  // How one integer key is read and merged.
  struct IntRule {
    int64_t min = INT32_MIN, max = INT32_MAX;  // stored values outside are clamped, with a warning
    // Saves add this game's change to the stored value instead of replacing it: a total that
    // several games add to at once (the money) keeps every game's share.
    bool sums = false;
  };

  PrefsStore() = default;
  explicit PrefsStore(std::string path, std::string what = "preferences") { open(std::move(path), std::move(what)); }
  // `what` names the store in its warnings: the game keeps other files of this kind.
  void open(std::string path, std::string what = "preferences");
  const std::string& path() const { return path_; }
  // The user's data directory file: $XDG_DATA_HOME/hillrush/prefs.json or ~/.local/share/...
  static std::string defaultPath();

  void setRule(const std::string& key, IntRule rule);

  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  void SetInt(const std::string& key, int v);
  void SetFloat(const std::string& key, float v);
  void SetString(const std::string& key, const std::string& v);
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes this game's changes now. False (with one warning until a save works again) when
  // the file cannot be written or another game keeps its lock; the changes stay pending.
  // With `onSaveWanted` set it only asks for the write and returns true.
  bool Save();
  // Changes wait to be written and the last attempt did not fail since they were made: the
  // engine's end-of-frame flush tries only then, so an unwritable path is not retried (and
  // reported) every frame. Save() always tries.
  bool dirty() const { return !changes_.empty() && !failed_ && !wanted_; }
  // Changes not yet known to be kept: unwritten, or written and not yet settled.
  bool pending() const { return !changes_.empty() || !inFlight_.empty() || cleared_ || inFlightCleared_; }
  // The last write failed and its changes wait for the next save (a notice was given).
  bool failing() const { return failed_ && pending(); }
  // Everything this game set is in the file: there is one, and nothing waits to be written.
  bool stored() const { return !path_.empty() && !pending(); }

  // Where other programs change the stored file without taking its lock (tabs sharing a
  // browser's storage), the file must be brought up to date before each write. Then Save()
  // calls `onSaveWanted` (once until the next writePending), and the platform, holding its
  // own lock with the file current, calls writePending(): the usual merge and write, after
  // which the platform copies the file to the shared storage and calls settle() with
  // whether that copy was kept. Changes whose copy was lost wait for the next save.
  std::function<void()> onSaveWanted;
  bool writePending();
  void settle(bool kept);
  // Takes up what other games stored since this one read the file, keeping this game's
  // unsaved changes on top (the engine calls it at each scene load).
  void refresh();
  // What the game reads now, as JSON (values it cannot use left out), and a store without a
  // file started from such a snapshot as if its file had held it: a replay begins with the
  // preferences its recording began with, and never touches the player's.
  nlohmann::json snapshot() const;
  void restore(const nlohmann::json& values);

 private:
  // A stored value as the store reads it; Other is one it keeps in the file but cannot use.
  struct Other {
    bool operator==(const Other&) const { return true; }
  };
  using Value = std::variant<int64_t, double, std::string, Other>;
  struct Change {
    bool erased = false;
    int64_t added = 0;  // for summing keys: this game's change since its last save
  };
  // The file as it is now; a corrupt one is set aside (when `locked`) and read as empty.
  // False when it exists but cannot be read.
  bool readDisk(nlohmann::json& disk, bool locked, std::string& why);
  nlohmann::json merged(nlohmann::json disk) const;
  void adopt(const nlohmann::json& disk);
  void applyRule(const std::string& key);
  void warnOnce(const std::string& key, const std::string& text) const;
  // A getter handed out `def` for a stored value it cannot use.
  void readAsDefault(const std::string& key, Value def) const { readAs_[key] = std::move(def); }
  // Before a write that replaces a stored value the game could not read with one it set:
  // the file as it was is kept aside (said once), as a corrupt one is.
  void keepUnreadableAside(const nlohmann::json& disk);
  void set(const std::string& key, Value v);
  static Value fromJson(const nlohmann::json& v);
  // A stored value a getter of `as`'s kind reads as it is (not as its default).
  static bool usableAs(const Value& have, const Value& as);
  bool writeFile();

  std::string path_;
  std::string what_ = "preferences";
  PrefsFile file_;
  std::map<std::string, Value> values_;    // this game's view
  std::map<std::string, Change> changes_;  // keys changed since the last save
  std::map<std::string, IntRule> rules_;
  std::map<std::string, Change> inFlight_;  // written, their copy not yet settled
  bool cleared_ = false;  // DeleteAll since the last save
  bool inFlightCleared_ = false;
  bool wanted_ = false;  // onSaveWanted called, writePending not yet
  bool failed_ = false;
  bool warnedWrite_ = false;
  mutable std::set<std::string> warned_;
  mutable std::map<std::string, Value> readAs_;  // what getters gave for unusable stored values
};

// The common engine's static spelling, on the current engine's store. Changes are written at
// Save(), at the end of the frame that made them, and at shutdown.
namespace PlayerPrefs {
int GetInt(const std::string& key, int def = 0);
float GetFloat(const std::string& key, float def = 0.f);
std::string GetString(const std::string& key, const std::string& def = "");
void SetInt(const std::string& key, int v);
void SetFloat(const std::string& key, float v);
void SetString(const std::string& key, const std::string& v);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
void Save();
// The last write failed and what it held waits for the next save.
bool SaveFailing();
}  // namespace PlayerPrefs

}  // namespace hr
