// A track pack's archive from anywhere: it reads or is refused with a reason; what reads has
// only safe names and bounded sizes, and writes out and reads back the same. Then the same
// bytes checked against a manifest of their own.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/bundle/BundleArchive.h"
#include "framework/bundle/BundleManifest.h"

using Korvane::Game::BundleArchive;
using Korvane::Game::BundleEntry;
using Korvane::Game::BundleManifest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<BundleEntry> entries;
  std::string why;
  if (!BundleArchive::Read(bytes, entries, why)) {
    if (why.empty() || !entries.empty()) std::abort();
    return 0;
  }
  for (const BundleEntry& e : entries) {
    std::string w;
    if (!BundleArchive::CheckName(e.name, w) || e.data.size() > BundleArchive::kMaxEntryBytes) std::abort();
  }
  const std::string again = BundleArchive::Write(entries);
  std::vector<BundleEntry> back;
  if (!BundleArchive::Read(again, back, why) || back.size() != entries.size()) std::abort();
  for (size_t i = 0; i < back.size(); ++i)
    if (back[i].name != entries[i].name || back[i].data != entries[i].data) std::abort();
  const BundleManifest m = BundleManifest::Of("fuzz", 1, "1", entries, bytes);
  if (!m.Verify(bytes, back, why)) std::abort();
  return 0;
}
