/*
 * Converts a run's set-up and results to a replay's JSON header and back, and names, reads and
 * writes the replay files. LoadReplay fetches the bytes; ReadReplay decodes them, settles the play
 * revision first, then fills a RecordedRun key by key. A bad key throws BadHeader, which
 * ReadReplay catches and words as the load's error. `data` is set only after the last check, so
 * callers test it for success, and `run` can be half filled when it is null. GhostRace picks one
 * race out of a decoded recording.
 */
#include "app/Replays.h"

#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/core/TextFile.h"
#include "engine/core/UserDir.h"
#include "framework/bundle/BundleInfo.h"

namespace hr::app {
namespace fs = std::filesystem;
namespace {

// Both written and compared on reading, so changing it makes every existing replay refused.
constexpr const char* kGame = "hillrush replay";

// A header that passed the checksum but says nonsense was not written by this game.
struct BadHeader {
  std::string why;
};

template <class T>
T field(const nlohmann::ordered_json& h, const char* key, const char* what) {
  auto it = h.find(key);
  if (it == h.end()) throw BadHeader{std::string("its header has no \"") + key + "\""};
  try {
    return it->get<T>();
  } catch (const nlohmann::json::exception&) {
    throw BadHeader{std::string("its header's \"") + key + "\" is not " + what};
  }
}

// A missing key becomes null, which is not a number, so it gets the same message as a value out of
// range. The negated comparison also refuses a NaN.
double ranged(const nlohmann::ordered_json& h, const char* key, double lo, double hi) {
  const auto& v = h.contains(key) ? h[key] : nlohmann::ordered_json();
  if (!v.is_number() || !(v.get<double>() >= lo && v.get<double>() <= hi))
    throw BadHeader{std::string("its header's \"") + key + "\" is out of range"};
  return v.get<double>();
}

// A result object of a won race; anything else (a damaged file's too) is not.
bool won(const nlohmann::ordered_json& result) {
  if (!result.is_object()) return false;
  auto it = result.find("outcome");
  return it != result.end() && *it == "win";
}

}  // namespace

std::string GameVersion() { return Korvane::Game::BundleInfo::Version(); }

// ReadReplay looks these keys up by the same names. A key added here must be optional there, as
// "tube", "settings" and "title" are, or existing files are refused as damaged.
nlohmann::ordered_json ReplayHeader(const RecordedRun& r) {
  nlohmann::ordered_json h;
  h["game"] = kGame;
  // Only quoted in the message when a replay is refused; "play" decides whether it is.
  h["version"] = GameVersion();
  h["play"] = kPlayRevision;
  h["level"] = {{"file", r.levelFile}, {"name", r.levelName}, {"hash", r.levelHash}, {"track", r.track}};
  h["tube"] = {{"file", r.tubeFile}, {"hash", r.tubeHash}};
  h["seed"] = r.seed;
  h["scene"] = r.scene;
  h["width"] = r.width;
  h["height"] = r.height;
  h["fixedDt"] = r.fixedDt;
  h["maxDeltaTime"] = r.maxDeltaTime;
  h["window"] = r.window;
  h["prefs"] = r.prefs;
  h["settings"] = r.settings;
  h["title"] = r.title;
  h["bestMoney"] = r.bestMoney;
  h["results"] = r.results;
  h["best"] = r.best;
  return h;
}

ReplayLoad LoadReplay(const std::string& path) {
  std::string bytes, error;
  if (!ReadTextFile(path, ReplayFile::kMaxBytes, bytes, error)) {
    ReplayLoad out;
    out.error = error;
    return out;
  }
  return ReadReplay(bytes, path);
}

ReplayLoad ReadReplay(const std::string& bytes, const std::string& path) {
  ReplayLoad out;
  std::string error;
  std::optional<ReplayData> data = ReplayFile::decode(bytes, error);
  if (!data) {
    out.error = path + ": " + error;
    return out;
  }
  const nlohmann::ordered_json& h = data->header;
  RecordedRun& r = out.run;
  try {
    // `contains` must come first: [] on a const JSON object does not add a missing key, it is
    // undefined behaviour.
    if (!h.contains("game") || h["game"] != kGame) throw BadHeader{"its header is not a hillrush replay's"};
    // Checked before the other fields, so a replay of another revision is reported as that and not
    // as damaged.
    const int play = field<int>(h, "play", "a whole number");
    if (play != kPlayRevision) {
      const bool named = h.contains("version") && h["version"].is_string();
      out.error = path + ": recorded by version " + Excerpt(named ? h["version"].get<std::string>() : "?", 20) +
                  ", whose races play differently from this version's (" + GameVersion() + ")";
      return out;
    }
    const auto& level = h.contains("level") ? h["level"] : nlohmann::ordered_json();
    if (!level.is_object()) throw BadHeader{"its header has no \"level\""};
    r.levelFile = field<std::string>(level, "file", "a file name");
    r.levelName = field<std::string>(level, "name", "a name");
    r.levelHash = field<std::string>(level, "hash", "a hash");
    r.track = field<std::string>(level, "track", "a track name");
    // Without it tubeHash stays empty, and RunGame then skips comparing the tube track.
    if (h.contains("tube")) {
      const auto& tube = h["tube"];
      if (!tube.is_object()) throw BadHeader{"its header's \"tube\" is not an object"};
      r.tubeFile = field<std::string>(tube, "file", "a file name");
      r.tubeHash = field<std::string>(tube, "hash", "a hash");
    }
    r.seed = field<uint64_t>(h, "seed", "a whole number");
    r.scene = field<std::string>(h, "scene", "a scene name");
    r.width = static_cast<int>(ranged(h, "width", 1, 16384));
    r.height = static_cast<int>(ranged(h, "height", 1, 16384));
    // The casts above cut fractions off: a width of 540.5 is in range and becomes 540, and the
    // difference is caught here.
    if (h["width"].get<double>() != r.width || h["height"].get<double>() != r.height)
      throw BadHeader{"its header's screen size is not in whole pixels"};
    r.fixedDt = ranged(h, "fixedDt", 0.001, 1.0);
    r.maxDeltaTime = static_cast<float>(ranged(h, "maxDeltaTime", 0.001, 60.0));
    r.window = field<bool>(h, "window", "true or false");
    r.prefs = field<nlohmann::json>(h, "prefs", "an object");
    if (!r.prefs.is_object()) throw BadHeader{"its header's \"prefs\" is not an object"};
    // Absent in the first recordings: no title, the settings' defaults.
    if (h.contains("settings")) {
      r.settings = field<nlohmann::json>(h, "settings", "an object");
      if (!r.settings.is_object()) throw BadHeader{"its header's \"settings\" is not an object"};
    }
    if (h.contains("title")) r.title = field<bool>(h, "title", "true or false");
    r.bestMoney = field<long>(h, "bestMoney", "a whole number");
    r.results = field<nlohmann::ordered_json>(h, "results", "a list");
    if (!r.results.is_array()) throw BadHeader{"its header's \"results\" is not a list"};
    // Not held against the results here; GhostRace tests the index itself before using it.
    r.best = field<int>(h, "best", "a whole number");
    // A windowed run must carry frame lengths and a headless one must not, so the two flags being
    // equal means a mismatch.
    if (r.window == data->micros.empty()) throw BadHeader{"its frame lengths do not match how it was played"};
  } catch (const BadHeader& b) {
    out.error = path + ": damaged (" + b.why + ")";
    return out;
  }
  // Must stay last: `h` refers into *data, which is moved from here.
  out.data = std::make_shared<ReplayData>(std::move(*data));
  return out;
}

std::string LevelHash(const std::string& path, std::string& error) {
  std::string bytes;
  // The level reader's own limit is far below this; a file it took is never cut here.
  if (!ReadTextFile(path, size_t{64} << 20, bytes, error)) return {};
  return HashHex(Fnv1a64(bytes));
}

// Each search runs only while `track` is still negative, so the first hit wins. With best -1 and
// results lost, won, lost on tracks 0, 1, 2, the second search passes over 2 and settles on 1.
std::shared_ptr<const ReplayRace> GhostRace(const ReplayData& data, const RecordedRun& run) {
  // Turns an index of the results into one of data.races; -1 when the result is absent, malformed
  // or was kept without a track.
  auto trackOf = [&](int result) -> long {
    if (result < 0 || result >= static_cast<int>(run.results.size())) return -1;
    const auto& r = run.results[static_cast<size_t>(result)];
    return r.is_object() && r.contains("track") && r["track"].is_number_integer() ? r["track"].get<long>() : -1;
  };
  long track = trackOf(run.best);
  for (int i = static_cast<int>(run.results.size()) - 1; track < 0 && i >= 0; --i)
    if (won(run.results[static_cast<size_t>(i)])) track = trackOf(i);
  for (long i = static_cast<long>(data.races.size()) - 1; track < 0 && i >= 0; --i)
    if (data.races[static_cast<size_t>(i)].moveStep >= 0) track = i;
  // The track number came from the header, so it may point past the races the file really holds.
  if (track < 0 || track >= static_cast<long>(data.races.size())) return nullptr;
  const ReplayRace& race = data.races[static_cast<size_t>(track)];
  if (race.moveStep < 0 || race.poses.empty()) return nullptr;
  // A copy, so the ghost does not depend on how long the recording it came from lives.
  return std::make_shared<ReplayRace>(race);
}

std::string ReplayDir() { return (fs::path(UserDir("XDG_STATE_HOME", ".local/state")) / "replays").string(); }

std::string LastReplayPath() { return (fs::path(ReplayDir()) / "last").string(); }

// Each run of other characters becomes one dash, with none at either end: "Hill  Rush #2!" gives
// "best-hill-rush-2". Different names can meet in one file, which is why RunGame also compares the
// level hash before using it.
std::string BestReplayPath(const std::string& levelName, const std::string& levelFile) {
  // A name fit for a file on any system, and never a path of its own.
  std::string base = levelName.empty() ? fs::path(levelFile).stem().string() : levelName;
  std::string name;
  // Unsigned, because isalnum and tolower are undefined for the negative values a plain char can
  // hold.
  for (unsigned char c : base) {
    if (std::isalnum(c))
      name += static_cast<char>(std::tolower(c));
    else if (!name.empty() && name.back() != '-')
      name += '-';
    if (name.size() >= 60) break;
  }
  while (!name.empty() && name.back() == '-') name.pop_back();
  // A name made only of symbols leaves nothing.
  if (name.empty()) name = "track";
  return (fs::path(ReplayDir()) / ("best-" + name)).string();
}

bool SaveReplay(const std::string& path, const ReplayData& data, std::string& error) {
  std::error_code ec;
  const fs::path dir = fs::path(path).parent_path();
  // The error code is not looked at: if the folder could not be made, the write below fails and
  // reports it.
  if (!dir.empty()) fs::create_directories(dir, ec);
  return WriteTextFileAtomically(path, ReplayFile::encode(data), error);
}

}  // namespace hr::app
