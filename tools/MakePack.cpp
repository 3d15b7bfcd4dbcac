// Makes a track pack from a folder of level files: MakePack DIR -o data.tar [--name N]
// [--version V] [--build B]. Writes the archive and its manifest (data.manifest.json) beside
// it, ready to serve at ROOT/BUILD/Android/ (see the README's track packs).
#include <CLI/CLI.hpp>
#include <iostream>

#include "content/level/PackWriter.h"
#include "engine/core/TextFile.h"
#include "framework/bundle/BundleInfo.h"

int main(int argc, char** argv) {
  CLI::App cli{"Makes a track pack (archive and manifest) from a folder of level files.", "MakePack"};
  std::string dir, out, name = "tracks", build = Korvane::Game::BundleInfo::BuildNumber();
  int version = 1;
  cli.add_option("DIR", dir, "Folder of level files (top-level .json files go under levels/)")->required();
  cli.add_option("-o,--output", out, "The archive to write; its manifest goes beside it")->required()->type_name("FILE");
  cli.add_option("--name", name, "The pack's name: a-z, 0-9, '-' and '_' (default tracks)");
  cli.add_option("--version", version, "The pack's version, a whole number that grows with each new pack (default 1)")
      ->check(CLI::Range(0, 2147483647));
  cli.add_option("--build", build, "The game build the pack is for (default this build's number)");
  CLI11_PARSE(cli, argc, argv);
  PackOutput pack;
  std::string why;
  if (!MakePack(dir, name, version, build, pack, why) || !WritePack(pack, out, why)) {
    std::cerr << "MakePack: " << hr::OneLine(why) << '\n';
    return 2;
  }
  std::cout << "pack '" << name << "' version " << version << " for build " << build << ": "
            << pack.manifest.entries.size() << " files, " << pack.archive.size() << " bytes -> " << out << " and "
            << ManifestPathFor(out) << '\n';
  return 0;
}
