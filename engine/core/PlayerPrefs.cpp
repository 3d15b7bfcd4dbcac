#include "engine/core/PlayerPrefs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/Log.h"

namespace hr {

namespace fs = std::filesystem;

std::string PrefsStore::defaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  fs::path base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : ".") / ".local" / "share";
  }
  return (base / "hillrush" / "prefs.json").string();
}

void PrefsStore::open(std::string path) {
  path_ = std::move(path);
  values_.clear();
  dirty_ = false;
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  if (!fs::is_regular_file(path_, ec)) {
    // Never move aside something that isn't ours (a directory, a device).
    Debug::LogWarning("preferences path " + path_ + " is not a file; preferences will not be saved");
    path_.clear();
    return;
  }
  try {
    std::ifstream in(path_);
    if (!in) throw std::runtime_error("cannot open");
    auto j = nlohmann::json::parse(in);
    if (!j.is_object()) throw std::runtime_error("not an object");
    for (auto& [k, v] : j.items()) {
      if (v.is_number_integer())
        values_[k] = v.get<int>();
      else if (v.is_number())
        values_[k] = v.get<float>();
      else if (v.is_string())
        values_[k] = v.get<std::string>();
      else
        throw std::runtime_error("bad value for " + k);
    }
  } catch (const std::exception& e) {
    // Keep the unreadable file for inspection and start empty.
    values_.clear();
    std::string aside = path_ + ".corrupt";
    fs::rename(path_, aside, ec);
    Debug::LogWarning("preferences file " + path_ + " is unreadable (" + e.what() + "); moved to " + aside +
                      " and starting empty");
  }
}

int PrefsStore::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return def;
}

float PrefsStore::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return def;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return def;
}

void PrefsStore::SetInt(const std::string& key, int v) { values_[key] = v; dirty_ = true; }
void PrefsStore::SetFloat(const std::string& key, float v) { values_[key] = v; dirty_ = true; }
void PrefsStore::SetString(const std::string& key, const std::string& v) { values_[key] = v; dirty_ = true; }
void PrefsStore::DeleteKey(const std::string& key) { dirty_ |= values_.erase(key) > 0; }
void PrefsStore::DeleteAll() {
  dirty_ |= !values_.empty();
  values_.clear();
}

bool PrefsStore::Save() {
  if (!dirty_ || path_.empty()) return true;
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) std::visit([&](auto& x) { j[k] = x; }, v);
  std::string text = j.dump(2) + "\n";
  std::error_code ec;
  fs::path p(path_);
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  std::string tmp = path_ + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = f && std::fflush(f) == 0 && ok && fsync(fileno(f)) == 0;
  if (f) std::fclose(f);
  if (ok) {
    fs::rename(tmp, path_, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(tmp, ec);
    Debug::LogError("could not write preferences file " + path_);
    return false;
  }
  dirty_ = false;
  return true;
}

}  // namespace hr
