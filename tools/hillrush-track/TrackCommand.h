#pragma once
#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/level/LevelFile.h"

// A subcommand of hillrush-track, in a file of its own under tools/hillrush-track/, which
// registers it at start-up:
//
//   static const bool registered = RegisterTrackCommand({"info", "what a level holds", 30, [](CLI::App& cmd) {
//     auto file = std::make_shared<std::string>();
//     cmd.add_option("file", *file, "Level file")->required();
//     return [file] { ...; return 0; };
//   }});
//
// `setup` adds the subcommand's options and returns the work to run once they are parsed;
// the work returns the exit status: 0, 2 for a bad file or argument (say it with Fail), 1
// for an internal failure. `order` places it in the help.
struct TrackCommand {
  std::string name;
  std::string summary;
  int order = 100;
  std::function<std::function<int()>(CLI::App& cmd)> setup;
};
bool RegisterTrackCommand(TrackCommand command);
std::vector<TrackCommand> TrackCommands();  // sorted by order

// One line on stderr ("hillrush-track: " + line) and exit status 2.
int Fail(const std::string& line);
// The level in `path`, or nothing after saying why on stderr.
std::optional<LevelData> LoadLevelOrSay(const std::string& path);
