#pragma once
#include <string>

#include "framework/bundle/BundleManifest.h"

// A track pack made from a folder: its files archived under their paths in it (a .json file
// at the top goes under levels/), each name checked as a downloaded pack's is and each
// levels/*.json checked as a level file is, with the manifest that lists them.
struct PackOutput {
  Korvane::Game::BundleManifest manifest;
  std::string archive;
};
bool MakePack(const std::string& dir, const std::string& name, int version, const std::string& buildNumber,
              PackOutput& out, std::string& why);

// Writes OUT (the archive) and its manifest beside it: "data.tar" and "data.manifest.json".
bool WritePack(const PackOutput& pack, const std::string& archivePath, std::string& why);
std::string ManifestPathFor(const std::string& archivePath);
