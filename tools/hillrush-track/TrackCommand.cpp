/*
 * Collects the subcommands that the other files register before main runs, and gives them the
 * shared ways to load a level and to report failure.
 */
#include "tools/hillrush-track/TrackCommand.h"

#include <algorithm>
#include <iostream>

#include "engine/core/TextFile.h"

namespace {
std::vector<TrackCommand>& registry() {
  // Created on first use, so registration works in whatever order the files' statics are
  // initialised.
  static std::vector<TrackCommand> r;
  return r;
}
}  // namespace

bool RegisterTrackCommand(TrackCommand command) {
  registry().push_back(std::move(command));
  return true;
}

std::vector<TrackCommand> TrackCommands() {
  std::vector<TrackCommand> out = registry();
  // Commands of equal order stay in the order they registered.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
  return out;
}

int Fail(const std::string& line) {
  std::cerr << "hillrush-track: " << hr::OneLine(line) << "\n";
  return 2;
}

std::optional<LevelData> LoadLevelOrSay(const std::string& path) {
  LevelLoad l = LoadLevelFile(path);
  if (!l.level) {
    Fail(l.error);
    return std::nullopt;
  }
  return l.level;
}
