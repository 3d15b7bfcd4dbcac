/*
 * Reads and writes the ustar archives that hold track packs. An archive is a run of 512-byte
 * blocks: a header for each entry, its data padded to whole blocks, then zero blocks as the end.
 * Read walks the headers through readAll and checks the checksum, name, type and size before it
 * copies an entry's data. Write lays out the same format from fixed metadata, and leaves the names
 * and sizes to its caller.
 */
#include "framework/bundle/BundleArchive.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "engine/core/TextFile.h"

namespace Korvane::Game {
namespace {

constexpr size_t kBlock = 512;

// Field offsets and lengths of a ustar header.
constexpr size_t kName = 0, kNameLen = 100, kMode = 100, kSize = 124, kSizeLen = 12, kMtime = 136, kSum = 148,
                 kSumLen = 8, kType = 156, kMagic = 257, kPrefix = 345, kPrefixLen = 155;

// A text field ends at its first NUL or at its full length: a name of exactly 100 bytes has no
// NUL.
std::string field(const char* h, size_t at, size_t len) {
  size_t n = 0;
  while (n < len && h[at + n]) ++n;
  return std::string(h + at, n);
}

// An octal number field (spaces and NULs around it allowed, as tar writes them).
bool octal(const char* h, size_t at, size_t len, size_t& out) {
  size_t i = at, end = at + len;
  while (i < end && h[i] == ' ') ++i;
  size_t v = 0;
  int digits = 0;
  for (; i < end && h[i] >= '0' && h[i] <= '7'; ++i, ++digits) {
    // Above this value, multiplying by 8 would overflow and wrap to a small number that looks
    // valid.
    if (v > (SIZE_MAX >> 3)) return false;
    // The digits "644" give 6, then 52, then 420.
    v = v * 8 + static_cast<size_t>(h[i] - '0');
  }
  for (; i < end; ++i)
    if (h[i] != ' ' && h[i] != '\0') return false;
  out = v;
  // A blank field is refused rather than read as 0.
  return digits > 0;
}

// The checksum field itself counts as eight spaces, so the sum is the same before and after it is
// filled in. Bytes are added as unsigned, or those above 127 would lower the sum.
unsigned checksum(const char* h) {
  unsigned sum = 0;
  for (size_t i = 0; i < kBlock; ++i)
    sum += (i >= kSum && i < kSum + kSumLen) ? ' ' : static_cast<unsigned char>(h[i]);
  return sum;
}

bool zeros(std::string_view s) {
  for (char c : s)
    if (c) return false;
  return true;
}

// Writes len - 1 digits and a NUL: 0644 in 8 bytes becomes "0000644". A value with more digits
// would be cut short, so `v` must fit the field.
void putOctal(char* h, size_t at, size_t len, size_t v) {
  std::snprintf(h + at, len, "%0*zo", static_cast<int>(len - 1), v);
}

}  // namespace

bool BundleArchive::CheckName(std::string_view name, std::string& why) {
  if (name.empty() || name.size() > kMaxNameBytes) {
    why = "an entry name must be 1 to " + std::to_string(kMaxNameBytes) + " bytes";
    return false;
  }
  if (name.front() == '/') {
    why = "entry '" + hr::Excerpt(name) + "' is an absolute path";
    return false;
  }
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
          c == '-' || c == '/')) {
      why = "entry '" + hr::Excerpt(name) + "' has a character other than letters, digits, '.', '_', '-' and '/'";
      return false;
    }
  size_t start = 0;
  // The <= lets a trailing '/' yield one last empty part: "levels/" gives "levels" and then "",
  // which is refused.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    // Only a whole part is compared, so a name such as "a..b" passes.
    if (part == "..") {
      why = "entry '" + hr::Excerpt(name) + "' climbs out of the pack with \"..\"";
      return false;
    }
    if (part.empty() || part == ".") {
      why = "entry '" + hr::Excerpt(name) + "' has an empty or \".\" part";
      return false;
    }
    start = end + 1;
  }
  return true;
}

bool BundleArchive::Read(std::string_view bytes, std::vector<BundleEntry>& entries, std::string& why) {
  // Nothing of a refused archive is handed out.
  if (readAll(bytes, entries, why)) return true;
  entries.clear();
  return false;
}

bool BundleArchive::readAll(std::string_view bytes, std::vector<BundleEntry>& entries, std::string& why) {
  entries.clear();
  if (bytes.size() > kMaxArchiveBytes) {
    why = "the archive is larger than the " + std::to_string(kMaxArchiveBytes) + "-byte limit";
    return false;
  }
  if (bytes.size() % kBlock != 0) {
    why = "the archive is cut short (not a whole number of 512-byte blocks)";
    return false;
  }
  std::set<std::string> names;
  size_t at = 0;
  while (true) {
    // Empty input ends here too, since an archive needs at least one zero block.
    if (at + kBlock > bytes.size()) {
      why = "the archive ends without its end marker (truncated)";
      return false;
    }
    const char* h = bytes.data() + at;
    if (zeros(bytes.substr(at, kBlock))) {
      // The end: only zero blocks may follow.
      if (!zeros(bytes.substr(at))) {
        why = "data follows the archive's end marker";
        return false;
      }
      return true;
    }
    size_t sum = 0;
    if (!octal(h, kSum, kSumLen, sum) || sum != checksum(h)) {
      why = "a header at byte " + std::to_string(at) + " is damaged (bad checksum)";
      return false;
    }
    // Five bytes are compared, so the magic passes whether a NUL or a space follows it.
    if (std::memcmp(h + kMagic, "ustar", 5) != 0) {
      why = "a header at byte " + std::to_string(at) + " is not a ustar header";
      return false;
    }
    size_t size = 0;
    if (!octal(h, kSize, kSizeLen, size)) {
      why = "a header at byte " + std::to_string(at) + " has a damaged size";
      return false;
    }
    std::string name = field(h, kName, kNameLen);
    std::string prefix = field(h, kPrefix, kPrefixLen);
    // The joined name is what CheckName measures, so a prefix does not extend the 100-byte limit.
    if (!prefix.empty()) name = prefix + "/" + name;
    const char type = h[kType];
    const bool folder = type == '5';
    // Tar writes a folder as "levels/"; without dropping the slash, CheckName would refuse its
    // empty last part.
    if (folder && !name.empty() && name.back() == '/') name.pop_back();
    if (!CheckName(name, why)) return false;
    if (type != '0' && type != '\0' && !folder) {
      why = "entry '" + name + "' is not a regular file (links, devices and extended headers are refused)";
      return false;
    }
    if (folder) {
      if (size != 0) {
        why = "folder '" + name + "' has a size";
        return false;
      }
      at += kBlock;
      continue;
    }
    if (size > kMaxEntryBytes) {
      why = "entry '" + name + "' is larger than the " + std::to_string(kMaxEntryBytes) + "-byte limit";
      return false;
    }
    // Rounds up to whole blocks: 700 bytes take 1024. The size limit above comes first, so the
    // addition cannot overflow.
    const size_t padded = (size + kBlock - 1) / kBlock * kBlock;
    // The subtraction cannot go below zero, because the loop has already made sure that a full
    // header block fits at `at`.
    if (padded > bytes.size() - at - kBlock) {
      why = "entry '" + name + "' is cut short (truncated archive)";
      return false;
    }
    if (!names.insert(name).second) {
      why = "entry '" + name + "' is in the archive twice";
      return false;
    }
    // Tested before adding, so 256 files are accepted and the next one is refused. Folders do not
    // count.
    if (entries.size() == kMaxEntries) {
      why = "the archive has more than " + std::to_string(kMaxEntries) + " entries";
      return false;
    }
    entries.push_back({name, std::string(bytes.substr(at + kBlock, size))});
    at += kBlock + padded;
  }
}

std::string BundleArchive::Write(const std::vector<BundleEntry>& entries) {
  std::string out;
  for (const BundleEntry& e : entries) {
    char h[kBlock] = {};
    // A name over 100 bytes would be cut here without an error, hence the need for checked names.
    std::memcpy(h + kName, e.name.data(), std::min(e.name.size(), kNameLen));
    putOctal(h, kMode, 8, 0644);
    putOctal(h, 108, 8, 0);  // uid
    putOctal(h, 116, 8, 0);  // gid
    putOctal(h, kSize, kSizeLen, e.data.size());
    putOctal(h, kMtime, 12, 0);
    h[kType] = '0';
    std::memcpy(h + kMagic, "ustar", 6);
    std::memcpy(h + 263, "00", 2);
    // Comes after the other fields, since the sum covers them. It is at most 130,560 (512 times
    // 255), which fits in six octal digits.
    std::snprintf(h + kSum, kSumLen, "%06o", checksum(h));
    h[kSum + 7] = ' ';
    out.append(h, kBlock);
    out += e.data;
    // 700 bytes of data get 324 of padding; the outer remainder keeps an exact multiple of 512
    // from getting a whole extra block.
    out.append((kBlock - e.data.size() % kBlock) % kBlock, '\0');
  }
  // Two zero blocks mark the end, so even an archive without entries is 1024 bytes long.
  out.append(2 * kBlock, '\0');
  return out;
}

}  // namespace Korvane::Game
