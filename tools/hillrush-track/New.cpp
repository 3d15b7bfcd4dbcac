// hillrush-track new FILE: a level to start from (the starter track, or a copy of another).
#include <filesystem>
#include <iostream>
#include <memory>

#include "content/level/LevelTemplate.h"
#include "content/level/LevelWriter.h"
#include "tools/hillrush-track/TrackCommand.h"

namespace {

// Builds a level in memory, either from the starter track or from a loaded copy, and writes it
// only once it is complete. The check for an existing file comes first, so a refused run does not
// even read the source level.
struct Args {
  std::string file, from, name;
  bool force = false;
};

const bool registered = RegisterTrackCommand({"new", "Write a new level file to start from", 10, [](CLI::App& cmd) {
  auto a = std::make_shared<Args>();
  cmd.add_option("file", a->file, "The level file to write")->required();
  cmd.add_option("--from", a->from, "Start from a copy of this level instead of the starter track");
  cmd.add_option("--name", a->name, "The track's name (default: \"New track\", or the copied level's)");
  cmd.add_flag("--force", a->force, "Replace the file if it exists");
  return [a] {
    // With an error code, exists() reports a failed lookup as false instead of throwing, so the
    // work goes on and the write has to report the trouble.
    std::error_code ec;
    if (!a->force && std::filesystem::exists(a->file, ec))
      return Fail(a->file + ": exists already (--force replaces it)");
    LevelData lv;
    if (!a->from.empty()) {
      auto from = LoadLevelOrSay(a->from);
      if (!from) return 2;
      lv = *from;
      // A copy keeps its own name unless --name is given.
      if (!a->name.empty()) lv.name = a->name;
    } else {
      lv = StarterLevel(a->name.empty() ? "New track" : a->name);
    }
    std::string error;
    // The source has been read in full by now, so --from may name the same file as the target when
    // --force is given.
    if (!WriteLevelFile(a->file, lv, error)) return Fail(error);
    std::cout << a->file << ": written (" << lv.controlPoints.size() << " control points, " << lv.props.size()
              << " props)\n";
    return 0;
  };
}});

}  // namespace
