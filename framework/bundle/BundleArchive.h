#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Game {

// The archive of a track pack: a plain POSIX tar (ustar) of regular files, so `tar tf`
// lists one. Read as outside data: every name is checked, every size bounded, and anything
// but regular files and folders is refused, so nothing in it can reach outside the pack.
struct BundleEntry {
  std::string name;  // relative, "/"-separated: "levels/alps.json"
  std::string data;
};

class BundleArchive {
 public:
  static constexpr size_t kMaxEntries = 256;
  static constexpr size_t kMaxEntryBytes = 4u << 20;     // a level file's own limit
  static constexpr size_t kMaxArchiveBytes = 64u << 20;  // what a pack may weigh in all
  static constexpr size_t kMaxNameBytes = 100;           // a tar name without a prefix field

  // A name fit for a pack: 1 to 100 bytes of letters, digits, '.', '_', '-' and '/', relative,
  // without empty, "." or ".." parts. False with `why` set otherwise.
  static bool CheckName(std::string_view name, std::string& why);

  // The entries of `bytes` in archive order (folders are skipped). False with `why` set on
  // the first fault: a damaged or truncated block, a bad name, a duplicate, a link or device,
  // an entry or archive over the limits.
  static bool Read(std::string_view bytes, std::vector<BundleEntry>& entries, std::string& why);
  // The archive of `entries` (names checked by the caller), reproducible: fixed modes, owners
  // and times.
  static std::string Write(const std::vector<BundleEntry>& entries);

 private:
  static bool readAll(std::string_view bytes, std::vector<BundleEntry>& entries, std::string& why);
};

}  // namespace Korvane::Game
