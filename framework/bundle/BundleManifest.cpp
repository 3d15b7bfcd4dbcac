/*
 * Reads, writes and builds the description of a pack, and checks an archive against it. Of and
 * Json serve the side that makes a pack: one measures and hashes the data, the other writes the
 * text. Parse and Verify serve the side that receives it: Parse accepts only well-formed fields
 * within their limits, and Verify then compares the archive's real bytes with them. Both report
 * the first problem in `why` and return false, and their output is meant for use only after true.
 */
#include "framework/bundle/BundleManifest.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Sha256.h"
#include "engine/core/TextFile.h"

namespace Korvane::Game {
namespace {

using nlohmann::json;

// Upper-case digits are refused because Verify compares hashes as plain text, where "AB" and "ab"
// would differ.
bool isHash(const json& v) {
  if (!v.is_string() || v.get_ref<const std::string&>().size() != 64) return false;
  for (char c : v.get_ref<const std::string&>())
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// With no dot or slash in the allowed set, a name cannot carry a path or an extension of its own.
bool isName(const std::string& s) {
  if (s.empty() || s.size() > 40) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
  return true;
}

bool wholeNumber(const json& v, uint64_t max, uint64_t& out) {
  // The JSON parser stores non-negative integers as unsigned, while a json value built from a
  // signed int lands in the second branch. A fraction such as 3.0 is a float and is refused. `out`
  // may be written even when the value is over `max`, so callers must look at the result.
  if (v.is_number_unsigned()) {
    out = v.get<uint64_t>();
  } else if (v.is_number_integer() && v.get<int64_t>() >= 0) {
    out = static_cast<uint64_t>(v.get<int64_t>());
  } else {
    return false;
  }
  return out <= max;
}

}  // namespace

bool BundleManifest::Parse(std::string_view text, BundleManifest& out, std::string& why) {
  // Fields are filled as they pass, so after a failure `out` can hold the first few of them.
  out = {};
  if (text.size() > kMaxBytes) {
    why = "the manifest is larger than the " + std::to_string(kMaxBytes) + "-byte limit";
    return false;
  }
  json j;
  std::string error;
  // Deeper than a manifest ever is: a nest of brackets is refused before it costs the stack.
  if (!hr::ParseJsonText(std::string(text), 6, j, error)) {
    why = "the manifest is not JSON (" + error + ")";
    return false;
  }
  if (!j.is_object()) {
    why = "the manifest is not a JSON object";
    return false;
  }
  // Looks up a required key. On a missing key it sets `why` and returns null, which is why each
  // check below writes its own message only if `v` is set.
  auto need = [&](const char* key) -> const json* {
    auto it = j.find(key);
    if (it == j.end()) {
      why = std::string("the manifest has no \"") + key + "\"";
      return nullptr;
    }
    return &*it;
  };
  const json* v;
  if (!(v = need("format")) || *v != "hillrush-pack") {
    if (v) why = "the manifest's \"format\" is not \"hillrush-pack\"";
    return false;
  }
  if (!(v = need("formatVersion")) || *v != kFormatVersion) {
    if (v) why = "the manifest's \"formatVersion\" must be " + std::to_string(kFormatVersion) + " (a newer game reads it?)";
    return false;
  }
  if (!(v = need("name")) || !v->is_string() || !isName(v->get<std::string>())) {
    if (v) why = "the manifest's \"name\" must be 1 to 40 of a-z, 0-9, '-' and '_'";
    return false;
  }
  out.name = v->get<std::string>();
  uint64_t n = 0;
  // The INT32_MAX limit makes the cast to int below lossless.
  if (!(v = need("version")) || !wholeNumber(*v, INT32_MAX, n)) {
    if (v) why = "the manifest's \"version\" must be a whole number from 0 to 2147483647";
    return false;
  }
  out.version = static_cast<int>(n);
  // Kept as text, so leading zeros survive: "007" stays "007". The type test must come first,
  // since get_ref throws on a value that is not a string.
  if (!(v = need("buildNumber")) || !v->is_string() || v->get_ref<const std::string&>().empty() ||
      v->get_ref<const std::string&>().size() > 20 ||
      v->get_ref<const std::string&>().find_first_not_of("0123456789") != std::string::npos) {
    if (v) why = "the manifest's \"buildNumber\" must be a whole number as text";
    return false;
  }
  out.buildNumber = v->get<std::string>();
  if (!(v = need("archiveBytes")) || !wholeNumber(*v, BundleArchive::kMaxArchiveBytes, out.archiveBytes)) {
    if (v) why = "the manifest's \"archiveBytes\" must be from 0 to " + std::to_string(BundleArchive::kMaxArchiveBytes);
    return false;
  }
  if (!(v = need("archiveSha256")) || !isHash(*v)) {
    if (v) why = "the manifest's \"archiveSha256\" must be 64 lowercase hex digits";
    return false;
  }
  out.archiveSha256 = v->get<std::string>();
  // The count is limited before the loop, so an oversized list is refused without reading its
  // entries.
  if (!(v = need("entries")) || !v->is_array() || v->size() > BundleArchive::kMaxEntries) {
    if (v) why = "the manifest's \"entries\" must be a list of at most " + std::to_string(BundleArchive::kMaxEntries);
    return false;
  }
  for (size_t i = 0; i < v->size(); ++i) {
    const json& e = (*v)[i];
    const std::string at = "the manifest's entries[" + std::to_string(i) + "]";
    Entry entry;
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
      why = at + " needs a \"name\"";
      return false;
    }
    entry.name = e["name"].get<std::string>();
    if (!BundleArchive::CheckName(entry.name, why)) {
      // CheckName has put its reason in `why`; the position in the list is added in front of it.
      why = at + ": " + why;
      return false;
    }
    if (!e.contains("size") || !wholeNumber(e["size"], BundleArchive::kMaxEntryBytes, entry.size)) {
      why = at + " needs a \"size\" from 0 to " + std::to_string(BundleArchive::kMaxEntryBytes);
      return false;
    }
    if (!e.contains("sha256") || !isHash(e["sha256"])) {
      why = at + " needs a \"sha256\" of 64 lowercase hex digits";
      return false;
    }
    entry.sha256 = e["sha256"].get<std::string>();
    out.entries.push_back(std::move(entry));
  }
  return true;
}

// The ordered json type keeps the keys in the order they are set here; the plain one would sort
// them by name.
std::string BundleManifest::Json() const {
  nlohmann::ordered_json j;
  j["format"] = "hillrush-pack";
  j["formatVersion"] = kFormatVersion;
  j["name"] = name;
  j["version"] = version;
  j["buildNumber"] = buildNumber;
  j["archiveBytes"] = archiveBytes;
  j["archiveSha256"] = archiveSha256;
  j["entries"] = nlohmann::ordered_json::array();
  for (const Entry& e : entries) j["entries"].push_back({{"name", e.name}, {"size", e.size}, {"sha256", e.sha256}});
  return j.dump(2) + "\n";
}

// Nothing here compares `entries` with `archive`, so the caller must pass the list the archive was
// made from; otherwise Verify fails later.
BundleManifest BundleManifest::Of(std::string name, int version, std::string buildNumber,
                                  const std::vector<BundleEntry>& entries, const std::string& archive) {
  BundleManifest m;
  m.name = std::move(name);
  m.version = version;
  m.buildNumber = std::move(buildNumber);
  m.archiveBytes = archive.size();
  m.archiveSha256 = hr::Sha256::HexOf(archive);
  for (const BundleEntry& e : entries) m.entries.push_back({e.name, e.data.size(), hr::Sha256::HexOf(e.data)});
  return m;
}

bool BundleManifest::Verify(std::string_view archive, std::vector<BundleEntry>& entries, std::string& why) const {
  // The parameter hides the member of the same name, hence `this->entries` for the manifest's own
  // list. It is emptied first and filled only at the very end, so a failed check leaves it empty.
  entries.clear();
  if (archive.size() != archiveBytes) {
    why = "the archive has " + std::to_string(archive.size()) + " bytes, the manifest says " +
          std::to_string(archiveBytes);
    return false;
  }
  // The cheap size test comes before hashing, and the hash before Read, so the archive is unpacked
  // only once its bytes match the manifest.
  if (hr::Sha256::HexOf(archive) != archiveSha256) {
    why = "the archive's SHA-256 is not the manifest's (damaged or changed)";
    return false;
  }
  std::vector<BundleEntry> read;
  if (!BundleArchive::Read(archive, read, why)) return false;
  std::map<std::string, const Entry*> listed;
  for (const Entry& e : this->entries) listed[e.name] = &e;
  // Parse lets repeated names through; they show here, as three entries with one name repeated
  // make a map of two.
  if (listed.size() != this->entries.size()) {
    why = "the manifest lists an entry twice";
    return false;
  }
  for (const BundleEntry& e : read) {
    auto it = listed.find(e.name);
    if (it == listed.end()) {
      why = "entry '" + e.name + "' is not in the manifest";
      return false;
    }
    if (e.data.size() != it->second->size) {
      why = "entry '" + e.name + "' has " + std::to_string(e.data.size()) + " bytes, the manifest says " +
            std::to_string(it->second->size);
      return false;
    }
    if (hr::Sha256::HexOf(e.data) != it->second->sha256) {
      why = "entry '" + e.name + "' does not match its SHA-256 (damaged or changed)";
      return false;
    }
    // Each match is crossed off. A second archive entry of that name is then reported as not in
    // the manifest, and whatever is left after the loop is missing from the archive.
    listed.erase(it);
  }
  if (!listed.empty()) {
    why = "entry '" + listed.begin()->first + "' of the manifest is missing from the archive";
    return false;
  }
  entries = std::move(read);
  return true;
}

}  // namespace Korvane::Game
