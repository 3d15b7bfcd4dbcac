#pragma once
#include <map>
#include <string>
#include <variant>

namespace hr {

// Key-value store kept in one JSON file. Writes go to a temporary file that is flushed and
// renamed over the old one, so a crash never leaves a half-written store. A file that cannot
// be read is moved aside (FILE.corrupt), reported once, and read as empty.
class PrefsStore {
 public:
  PrefsStore() = default;
  explicit PrefsStore(std::string path) { open(std::move(path)); }
  void open(std::string path);
  const std::string& path() const { return path_; }
  // The user's data directory file: $XDG_DATA_HOME/hillrush/prefs.json or ~/.local/share/...
  static std::string defaultPath();

  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  void SetInt(const std::string& key, int v);
  void SetFloat(const std::string& key, float v);
  void SetString(const std::string& key, const std::string& v);
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes now if anything changed; returns false (and logs) if the file cannot be written.
  bool Save();
  bool dirty() const { return dirty_; }

 private:
  using Value = std::variant<int, float, std::string>;
  std::string path_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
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
}  // namespace PlayerPrefs

}  // namespace hr
