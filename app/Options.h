#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hr::app {

// A picture to take at a game time (window mode).
struct Screenshot {
  double time = 0.0;
  std::string file;
};

// The command line of the game binary, checked for form (files are checked by the runner).
struct Options {
  std::string level;  // empty: the default level
  std::optional<uint64_t> seed;  // absent: a fresh seed, reported in the result
  std::string prefs;  // empty: the user's data directory
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  std::string scene = "LoadScene";
  bool headless = false;
  std::optional<double> seconds;  // game seconds, then quit
  std::optional<int> races;       // quit once this many races have ended (headless: 1; window: no limit)
  std::string input;              // input script file
  bool autopilot = false;
  std::optional<bool> title;  // absent: TitleAtLaunch decides
  double fixedDt = 0.02;
  double frameDt = 1.0 / 60.0;
  std::string trace;
  std::vector<Screenshot> screenshots;
  bool json = false;
  bool verbose = false;  // the engine log on stderr too
  std::string edit;      // a level file to open in the track editor instead of playing
  bool strict = false;   // unknown level keys are errors, not warnings
  std::string record;    // also write the run's replay here at its end
  std::string replay;    // play this replay instead of a new run
  std::string ghost;     // race against the best race of this replay
};

// Either options, or the exit status and the text to print (help goes to stdout with
// status 0; a bad argument is one line for stderr with status 2).
struct ParsedOptions {
  std::optional<Options> options;
  int status = 0;
  std::string message;
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);

// Whether the run opens on the title screen: as --title says, else when a player is there to
// see it (a window, starting on LoadScene, neither scripted nor played by the bot).
bool TitleAtLaunch(const Options& o);

// What --version prints: "hillrush 0.1.57 (commit 30187e3c1d)".
std::string VersionLine();

}  // namespace hr::app
