/*
 * Turns a folder into a track pack and writes it to disk. MakePack gathers the files as entries,
 * checks each one, builds the archive and then the manifest from the same sorted list, and reads
 * both back before it reports success. WritePack puts the two results side by side, so it belongs
 * after a MakePack that returned true.
 */
#include "content/level/PackWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "content/level/LevelFile.h"
#include "content/level/TrackPacks.h"
#include "engine/core/TextFile.h"

using Korvane::Game::BundleArchive;
using Korvane::Game::BundleEntry;
using Korvane::Game::BundleManifest;

namespace fs = std::filesystem;

bool MakePack(const std::string& dir, const std::string& name, int version, const std::string& buildNumber,
              PackOutput& out, std::string& why) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    why = hr::OneLine(dir) + ": not a folder";
    return false;
  }
  std::vector<BundleEntry> entries;
  size_t total = 0;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string rel = fs::relative(it->path(), dir, ec).generic_string();
    // A top-level alps.json becomes levels/alps.json, so PackTrackId below takes it for a track
    // and it is parsed. Other top-level files keep their names.
    if (rel.find('/') == std::string::npos && it->path().extension() == ".json") rel = "levels/" + rel;
    if (!BundleArchive::CheckName(rel, why)) return false;
    BundleEntry e{rel, {}};
    std::string error;
    if (!hr::ReadTextFile(it->path().string(), BundleArchive::kMaxEntryBytes, e.data, error)) {
      why = error;
      return false;
    }
    if (!PackTrackId(rel).empty()) {
      LevelLoad l = ParseLevel(e.data, it->path().string());
      if (!l.level) {
        why = l.error;
        return false;
      }
    }
    total += e.data.size();
    entries.push_back(std::move(e));
  }
  // An error in the walk ends the loop early. Without this test a half-read folder would be packed
  // as if it were whole.
  if (ec) {
    why = hr::OneLine(dir) + ": cannot be read (" + ec.message() + ")";
    return false;
  }
  // Brings equal names together for the duplicate test below, and keeps the archive's order
  // independent of how the folder happens to be listed.
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
  for (size_t i = 1; i < entries.size(); ++i)
    if (entries[i].name == entries[i - 1].name) {
      why = "'" + entries[i].name + "' is in the folder twice (once at the top, once under levels/)";
      return false;
    }
  if (entries.empty()) {
    why = hr::OneLine(dir) + ": no files to pack";
    return false;
  }
  if (entries.size() > BundleArchive::kMaxEntries || total > BundleArchive::kMaxArchiveBytes / 2) {
    why = "too much for one pack (at most " + std::to_string(BundleArchive::kMaxEntries) + " files)";
    return false;
  }
  // Filled before the last check, so after a false return it may hold a pack that did not verify.
  out.archive = BundleArchive::Write(entries);
  out.manifest = BundleManifest::Of(name, version, buildNumber, entries, out.archive);
  // What the game will check, checked here first.
  BundleManifest back;
  std::vector<BundleEntry> read;
  if (!BundleManifest::Parse(out.manifest.Json(), back, why) || !back.Verify(out.archive, read, why)) return false;
  return true;
}

std::string ManifestPathFor(const std::string& archivePath) {
  fs::path p(archivePath);
  return (p.parent_path() / (p.stem().string() + ".manifest.json")).string();
}

bool WritePack(const PackOutput& pack, const std::string& archivePath, std::string& why) {
  for (auto& [path, data] : {std::pair{archivePath, pack.archive}, std::pair{ManifestPathFor(archivePath), pack.manifest.Json()}}) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(data.data(), static_cast<std::streamsize>(data.size()));
    // The stream does not throw, so a failed open or a full disk shows up here.
    if (!f.flush()) {
      why = hr::OneLine(path) + ": cannot be written";
      return false;
    }
  }
  return true;
}
