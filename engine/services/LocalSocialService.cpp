/*
 * Keeps the signed-in player, if there is one, from a private JSON file on this machine. Init runs
 * the profile through the file checks, the JSON parser and the field checks, and ends up with
 * either a complete AccessToken or null. Failures travel as text in `why`, which Init turns into
 * one log line. The completion delegate waits for the next afterUpdate, while hide and show events
 * arrive through AppVisibility. Calling Init again rereads the file and replaces the token, so a
 * pointer from CurrentAccessToken is good only until then.
 */
#include "engine/services/LocalSocialService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/services/AppVisibility.h"

namespace hr {
namespace {

// A profile is a few hundred bytes; anything near this is not one.
constexpr size_t kMaxProfileBytes = 64 * 1024;
constexpr size_t kMaxTokenBytes = 4096;
constexpr size_t kMaxTextBytes = 256;
constexpr size_t kMaxPermissions = 64;

// "2030-01-01T00:00:00Z" (UTC, as the profile writes times) to seconds since the epoch.
bool parseTime(const std::string& text, std::time_t& out) {
  std::tm tm{};
  char z = 0;
  int n = 0;
  // %n stores how many characters were read but does not count as a conversion, so a full match
  // returns 7. Comparing n with the text's length refuses anything after the Z.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                  &tm.tm_min, &tm.tm_sec, &z, &n) != 7 ||
      z != 'Z' || static_cast<size_t>(n) != text.size())
    return false;
  if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 ||
      tm.tm_sec > 60)
    return false;
  // tm counts years from 1900 and months from 0, so 2030-01 becomes year 130, month 0.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  out = timegm(&tm);
  // timegm reports failure as -1, so the second just before the epoch is refused too.
  return out != static_cast<std::time_t>(-1);
}

std::string formatTime(std::time_t t) {
  // 0 is what a token's times hold when the profile gives none.
  if (t == 0) return "never";
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// Reads the file only if it is a regular file of this user's that nobody else may read.
bool readPrivateFile(const std::string& path, std::string& text, std::string& why, bool& missing) {
  missing = false;
  // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO. The checks below
  // use the descriptor, not the path, so they apply to the very file that is read.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    missing = errno == ENOENT;
    why = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  struct stat st {};
  bool ok = false;
  if (::fstat(fd, &st) != 0) {
    why = std::string("cannot be read (") + std::strerror(errno) + ")";
  } else if (!S_ISREG(st.st_mode)) {
    why = "is not a regular file";
  } else if (st.st_uid != ::geteuid()) {
    why = "belongs to another user";
  } else if ((st.st_mode & 077) != 0) {
    // The mask 077 covers group and other bits, write and execute included: 0640 leaves 040 and is
    // refused, 0600 leaves 0 and passes.
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    why = std::string("may be read by other users (mode ") + mode + "); make it private with chmod 600";
  } else if (static_cast<size_t>(st.st_size) > kMaxProfileBytes) {
    why = "is larger than the " + std::to_string(kMaxProfileBytes) + "-byte limit";
  } else {
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // read may return fewer bytes than asked or be interrupted by a signal, so it repeats until
    // the size from fstat is reached. A file that shrank meanwhile ends the loop early, and the
    // text is cut to what arrived.
    while (got < text.size()) {
      ssize_t r = ::read(fd, text.data() + got, text.size() - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
    text.resize(got);
    ok = true;
  }
  ::close(fd);
  return ok;
}

// A string field of at most `max` bytes; absent reads as empty. Errors name the key, never
// the value (the token is one of them).
bool textField(const nlohmann::json& j, const char* key, size_t max, bool required, std::string& out,
               std::string& why) {
  auto it = j.find(key);
  if (it == j.end()) {
    if (required) why = std::string("has no \"") + key + "\"";
    return !required;
  }
  // The type is tested first because get_ref throws on a value that is not a string. An optional
  // key that is present but empty is an error, unlike an absent one.
  if (!it->is_string() || it->get_ref<const std::string&>().empty() || it->get_ref<const std::string&>().size() > max) {
    why = std::string("\"") + key + "\" must be text of 1 to " + std::to_string(max) + " bytes";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

AccessToken::~AccessToken() {
  // The secret does not linger in freed memory.
  volatile char* p = token_.data();
  // Writes through a volatile pointer must be carried out; plain stores to memory about to be
  // freed could be optimised away.
  for (size_t i = 0; i < token_.size(); ++i) p[i] = 0;
}

std::string AccessToken::ToString() const {
  std::string perms;
  for (auto& p : permissions) perms += (perms.empty() ? "" : ", ") + p;
  return "{AccessToken expires: " + formatTime(expirationTime) + ", permissions: [" + perms + "], user id: " + userId +
         ", last refresh: " + formatTime(lastRefresh) + ", graph domain: " + graphDomain + "}";
}

SocialService& SocialService::of(Engine& engine) {
  if (auto* s = engine.module<SocialService>()) return *s;
  return *engine.addModule<LocalSocialService>(engine, LocalSocialService::DefaultPath(engine));
}

LocalSocialService::LocalSocialService(Engine& engine, std::string profilePath)
    : engine_(engine), path_(std::move(profilePath)) {}

LocalSocialService::~LocalSocialService() = default;

std::string LocalSocialService::DefaultPath(const Engine& engine) {
  const std::string& prefs = const_cast<Engine&>(engine).prefs().path();
  if (prefs.empty()) return {};
  // /data/prefs.json gives /data/social.json.
  return (std::filesystem::path(prefs).parent_path() / "social.json").string();
}

// Null with an empty `why` means nobody is signed in (no path, or no such file); null with text
// means the profile was refused. One bad field refuses the whole profile, so a caller never gets a
// partly filled token.
std::unique_ptr<AccessToken> LocalSocialService::ReadProfile(const std::string& path, std::string& why) {
  why.clear();
  if (path.empty()) return nullptr;
  std::string text;
  bool missing = false;
  if (!readPrivateFile(path, text, why, missing)) {
    if (missing) why.clear();  // nobody signed in: not a fault
    return nullptr;
  }
  // The last argument turns parse exceptions off: malformed text comes back as a discarded value.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    why = "is not a JSON object";
    return nullptr;
  }
  std::string user, token, domain, expires, refreshed;
  // The chain stops at the first bad field, so `why` describes that one.
  if (!textField(j, "userId", kMaxTextBytes, true, user, why) || !textField(j, "token", kMaxTokenBytes, true, token, why) ||
      !textField(j, "graphDomain", kMaxTextBytes, false, domain, why) ||
      !textField(j, "expires", kMaxTextBytes, false, expires, why) ||
      !textField(j, "lastRefresh", kMaxTextBytes, false, refreshed, why))
    return nullptr;
  auto t = std::make_unique<AccessToken>(std::move(token), OneLine(user));
  t->graphDomain = OneLine(domain);
  if (!expires.empty() && !parseTime(expires, t->expirationTime)) {
    why = "\"expires\" must be a UTC time such as 2030-01-01T00:00:00Z";
    return nullptr;
  }
  if (!refreshed.empty() && !parseTime(refreshed, t->lastRefresh)) {
    why = "\"lastRefresh\" must be a UTC time such as 2030-01-01T00:00:00Z";
    return nullptr;
  }
  if (auto it = j.find("permissions"); it != j.end()) {
    if (!it->is_array() || it->size() > kMaxPermissions) {
      why = "\"permissions\" must be a list of at most " + std::to_string(kMaxPermissions) + " names";
      return nullptr;
    }
    for (auto& p : *it) {
      if (!p.is_string() || p.get_ref<const std::string&>().empty() || p.get_ref<const std::string&>().size() > 64) {
        why = "\"permissions\" must hold names of 1 to 64 bytes";
        return nullptr;
      }
      t->permissions.push_back(OneLine(p.get<std::string>()));
    }
  }
  return t;
}

void LocalSocialService::Init(InitDelegate onInitComplete, HideDelegate onHideGame) {
  ++initCalls_;
  onInit_ = std::move(onInitComplete);
  onHide_ = std::move(onHideGame);
  std::string why;
  token_ = ReadProfile(path_, why);
  if (!why.empty()) Debug::LogWarning("social profile " + OneLine(path_) + ": " + why + "; playing signed out");
  // Registered once however often Init runs. The listener looks at onHide_ when it fires, so it
  // calls the latest delegate.
  if (!listening_) {
    listening_ = true;
    // The modules go in no set order when the engine does: a listener outliving this one
    // finds its flag gone and does nothing.
    std::weak_ptr<bool> alive = alive_;
    AppVisibility::of(engine_).listen([this, alive](bool shown) {
      if (alive.lock() && onHide_) onHide_(shown);
    });
  }
  initPending_ = true;
}

void LocalSocialService::afterUpdate(float) {
  if (!initPending_) return;
  // The flag drops before the call, so an Init made inside the delegate is completed by a later
  // update. `done` is a copy because such an Init would replace onInit_ while it is running.
  initPending_ = false;
  initialized_ = true;
  if (auto done = onInit_) done();
}

}  // namespace hr
