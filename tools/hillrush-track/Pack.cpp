// hillrush-track pack DIR -o FILE: a track pack (the archive FILE and its manifest beside it,
// NAME.manifest.json) from a folder of level files, every level checked as the game checks a
// downloaded one.
#include <iostream>
#include <memory>

#include "content/level/PackWriter.h"
#include "framework/bundle/BundleInfo.h"
#include "tools/hillrush-track/TrackCommand.h"

namespace {

struct Args {
  std::string dir, out, name = "tracks", build;
  int version = 1;
};

const bool registered = RegisterTrackCommand({"pack", "Make a track pack (archive and manifest) from a folder of levels", 80,
                                              [](CLI::App& cmd) {
  auto a = std::make_shared<Args>();
  a->build = Korvane::Game::BundleInfo::BuildNumber();
  cmd.add_option("dir", a->dir, "Folder of level files (top-level .json files go under levels/)")->required();
  cmd.add_option("-o,--output", a->out, "The archive to write; its manifest goes beside it")->required()->type_name("FILE");
  cmd.add_option("--name", a->name, "The pack's name: a-z, 0-9, '-' and '_' (default tracks)");
  cmd.add_option("--version", a->version, "The pack's version, a whole number that grows with each new pack (default 1)")
      ->check(CLI::Range(0, 2147483647));
  cmd.add_option("--build", a->build, "The game build the pack is for (default this build's number)");
  return [a] {
    PackOutput pack;
    std::string why;
    if (!MakePack(a->dir, a->name, a->version, a->build, pack, why) || !WritePack(pack, a->out, why)) return Fail(why);
    std::cout << "pack '" << a->name << "' version " << a->version << " for build " << a->build << ": "
              << pack.manifest.entries.size() << " files, " << pack.archive.size() << " bytes -> " << a->out << " and "
              << ManifestPathFor(a->out) << '\n';
    return 0;
  };
}});

}  // namespace
