/*
 * Checks the SHA-256 helper, the tar writer and reader, and the manifest that vouches for an
 * archive. Entries go through BundleArchive::Write to tar bytes, and Read or
 * BundleManifest::Verify turns those bytes back into entries. The refusal tests start from a good
 * archive or manifest, change one thing and look for a fragment of the reason text, so rewording a
 * reason in the framework breaks them. The fixed offsets used here are those of tar: 512-byte
 * blocks, with an entry's header block ahead of its data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Sha256.h"
#include "framework/bundle/BundleArchive.h"
#include "framework/bundle/BundleManifest.h"

using Korvane::Game::BundleArchive;
using Korvane::Game::BundleEntry;
using Korvane::Game::BundleManifest;

namespace {

// The sizes matter: one short entry, one with no data block, and one of 1500 bytes that fills two
// blocks and 476 bytes of a third, leaving 36 bytes of padding. Tests below also rely on the
// order, since they index the entries.
const std::vector<BundleEntry> kEntries = {{"levels/alps.json", R"({"name": "Alps"})"},
                                           {"levels/empty.json", ""},
                                           {"levels/long.json", std::string(1500, 'x')}};

// A header field rewritten with its checksum made right again, as a crafted archive would be.
std::string withField(std::string tar, size_t at, const std::string& value, size_t len) {
  // Bytes past the end of the value become NUL, so an 11-digit size in its 12-byte field ends with
  // a terminator and nothing of the old value stays behind.
  for (size_t i = 0; i < len; ++i) tar[at + i] = i < value.size() ? value[i] : '\0';
  unsigned sum = 0;
  // Tar sums the header as unsigned bytes with the eight checksum bytes, 148 to 155, counted as
  // spaces. Without that the sum would depend on the checksum it replaces.
  for (size_t i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(tar[i]);
  // Six octal digits and a NUL fill bytes 148 to 154, and the space goes in 155. The largest
  // possible sum, 512 * 255 = 130560, is 377000 in octal, so six digits are enough.
  std::snprintf(&tar[148], 8, "%06o", sum);
  tar[155] = ' ';
  return tar;
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(hr::Sha256::HexOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hr::Sha256::HexOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(hr::Sha256::HexOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // Fed in pieces across block edges, the same digest as in one go.
  const std::string million(1000000, 'a');
  hr::Sha256 h;
  // 777 is not a multiple of SHA-256's 64-byte block, so the pieces start at shifting places
  // within a block. 1287 pieces cover 999999 bytes, and substr cuts the last one down to the
  // single byte left.
  for (size_t at = 0; at < million.size(); at += 777) h.update(std::string_view(million).substr(at, 777));
  EXPECT_EQ(hr::Sha256::Hex(h.finish()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(BundleArchive, WrittenArchivesReadBackAndAreTar) {
  const std::string tar = BundleArchive::Write(kEntries);
  EXPECT_EQ(tar.size() % 512, 0u);
  // The magic of the first header sits at offset 257 in the ustar format.
  EXPECT_EQ(tar.compare(257, 5, "ustar"), 0);
  std::vector<BundleEntry> back;
  std::string why;
  ASSERT_TRUE(BundleArchive::Read(tar, back, why)) << why;
  ASSERT_EQ(back.size(), kEntries.size());
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].name, kEntries[i].name);
    EXPECT_EQ(back[i].data, kEntries[i].data);
  }
  EXPECT_EQ(BundleArchive::Write(kEntries), tar) << "the same entries make the same bytes";
}

TEST(BundleArchive, NamesThatCouldLeaveThePackAreRefused) {
  const struct {
    const char* name;
    bool ok;
  } cases[] = {
      {"levels/a.json", true}, {"a", true},           {"x-y_z.1/b", true}, {"../x", false},  {"levels/../../x", false},
      {"/etc/passwd", false},  {"levels//a", false},  {"./a", false},      {"a/", false},    {"a\\b", false},
      {"", false},             {"le vels/a", false},  {"..", false},       {"a/..", false},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(BundleArchive::CheckName(c.name, why), c.ok) << c.name << ": " << why;
  }
  std::string why;
  // One character more than the 100 bytes that a tar header has for the name.
  EXPECT_FALSE(BundleArchive::CheckName(std::string(101, 'a'), why));
}

TEST(BundleArchive, HostileOrDamagedArchivesAreRefused) {
  // The layout the cases cut into: header in bytes 0 to 511, the two data bytes padded up to 1023,
  // then the end marker.
  const std::string good = BundleArchive::Write({{"levels/a.json", "{}"}});
  std::string oneByte = good;
  oneByte[10] ^= 1;  // in the header: the checksum no longer holds
  struct Case {
    const char* what;
    std::string tar;
    const char* reason;
  };
  // Each archive is meant to fail for one reason only. Sizes are octal, so 00000010000 claims 4096
  // bytes, more than the archive has left. The junk case adds 511 NULs and one 'x', a full block,
  // so that the whole-block check passes and the stray byte itself is what gets refused.
  const Case cases[] = {
      {"climbing name", BundleArchive::Write({{"../x", "{}"}}), "climbs out"},
      {"absolute name", BundleArchive::Write({{"/tmp/x", "{}"}}), "absolute path"},
      {"damaged header", oneByte, "bad checksum"},
      {"truncated in an entry", good.substr(0, 512), "cut short"},
      {"cut mid-block", good.substr(0, 700), "not a whole number"},
      {"no end marker", good.substr(0, 1024), "without its end marker"},
      {"huge size", withField(good, 124, "77777777777", 12), "larger than the"},
      {"size past the end", withField(good, 124, "00000010000", 12), "cut short"},
      {"symbolic link", withField(good, 156, "2", 1), "not a regular file"},
      {"device", withField(good, 156, "3", 1), "not a regular file"},
      {"duplicate", BundleArchive::Write({{"a", "1"}, {"a", "2"}}), "twice"},
      {"junk after the end", good + std::string(511, '\0') + "x", "data follows"},
  };
  for (const Case& c : cases) {
    std::vector<BundleEntry> out;
    std::string why;
    EXPECT_FALSE(BundleArchive::Read(c.tar, out, why)) << c.what;
    // Matching the reason shows that the intended check refused the archive, not some other one
    // that happened to fail as well.
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    EXPECT_TRUE(out.empty()) << c.what;
  }
}

TEST(BundleManifest, ChecksEachEntryBeforeAnythingIsUsed) {
  const std::string tar = BundleArchive::Write(kEntries);
  const BundleManifest m = BundleManifest::Of("alps", 3, "220", kEntries, tar);
  BundleManifest back;
  std::string why;
  ASSERT_TRUE(BundleManifest::Parse(m.Json(), back, why)) << why;
  EXPECT_EQ(back.name, "alps");
  EXPECT_EQ(back.version, 3);
  EXPECT_EQ(back.buildNumber, "220");
  ASSERT_EQ(back.entries.size(), 3u);
  EXPECT_EQ(back.entries[2].size, 1500u);
  std::vector<BundleEntry> entries;
  ASSERT_TRUE(back.Verify(tar, entries, why)) << why;
  EXPECT_EQ(entries.size(), 3u);

  std::string changed = tar;
  // The header checksum does not cover data, so the altered archive is still a well-formed tar and
  // only the hashes can tell.
  changed[512 + 3] ^= 1;  // a byte of the first entry's data
  EXPECT_FALSE(back.Verify(changed, entries, why));
  EXPECT_NE(why.find("SHA-256"), std::string::npos) << why;
  // The earlier successful Verify left three entries in this vector, so a refusal has to clear
  // what the caller passed in.
  EXPECT_TRUE(entries.empty());
  // The archive's own hash made to match: the entry's hash still catches it.
  BundleManifest forged = back;
  forged.archiveSha256 = hr::Sha256::HexOf(changed);
  EXPECT_FALSE(forged.Verify(changed, entries, why));
  EXPECT_NE(why.find("'levels/alps.json' does not match its SHA-256"), std::string::npos) << why;
  // Dropping one block keeps the length a multiple of 512, but it no longer equals archiveBytes.
  EXPECT_FALSE(back.Verify(tar.substr(0, tar.size() - 512), entries, why));
  EXPECT_NE(why.find("the manifest says"), std::string::npos) << why;

  // An entry the manifest does not list, and one it lists that is missing.
  const std::string more = BundleArchive::Write({kEntries[0], kEntries[1], kEntries[2], {"extra", "1"}});
  // Size and hash of the whole archive are set to match each new tar, which lets Verify get as far
  // as comparing the lists of entries.
  BundleManifest m2 = back;
  m2.archiveBytes = more.size();
  m2.archiveSha256 = hr::Sha256::HexOf(more);
  EXPECT_FALSE(m2.Verify(more, entries, why));
  EXPECT_NE(why.find("'extra' is not in the manifest"), std::string::npos) << why;
  const std::string fewer = BundleArchive::Write({kEntries[0], kEntries[1]});
  m2.archiveBytes = fewer.size();
  m2.archiveSha256 = hr::Sha256::HexOf(fewer);
  EXPECT_FALSE(m2.Verify(fewer, entries, why));
  EXPECT_NE(why.find("missing from the archive"), std::string::npos) << why;
}

TEST(BundleManifest, RefusesWhatIsNotAManifest) {
  const std::string hash(64, 'a');
  // Builds a manifest that is valid apart from the text placed inside its "entries" array. An
  // empty string gives an empty list, which Parse accepts.
  auto manifest = [&](const std::string& change) {
    std::string base = R"({"format": "hillrush-pack", "formatVersion": 1, "name": "alps", "version": 1, "buildNumber": "2",
                           "archiveBytes": 1024, "archiveSha256": ")" + hash + R"(", "entries": [)" + change + "]}";
    return base;
  };
  // The 100000 open brackets must come back as an ordinary parse failure, however deep the
  // nesting. The two bad sizes lie on either side of the allowed range.
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {"[]", "not a JSON object"},
      {std::string(100000, '['), "not JSON"},
      {R"({"format": "zip"})", "\"format\""},
      {manifest(R"({"name": "../x", "size": 1, "sha256": ")" + hash + "\"}"), "climbs out"},
      {manifest(R"({"name": "a", "size": 99999999999, "sha256": ")" + hash + "\"}"), "\"size\" from 0 to"},
      {manifest(R"({"name": "a", "size": -1, "sha256": ")" + hash + "\"}"), "\"size\""},
      {manifest(R"({"name": "a", "size": 1, "sha256": "ABC"})"), "\"sha256\""},
  };
  for (const auto& c : cases) {
    BundleManifest m;
    std::string why;
    // Cuts the text in the failure message, as one case is 100000 characters long.
    EXPECT_FALSE(BundleManifest::Parse(c.text, m, why)) << c.text.substr(0, 80);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
  BundleManifest m;
  std::string why;
  std::string huge = manifest("");
  // The hash is all 'a', so the first "1024" found is the archiveBytes value.
  huge.replace(huge.find("1024"), 4, "1099511627776");  // a terabyte
  EXPECT_FALSE(BundleManifest::Parse(huge, m, why));
  EXPECT_NE(why.find("\"archiveBytes\" must be from 0 to"), std::string::npos) << why;
  // The unchanged manifest parses, so the refusals above come from what each case put in.
  EXPECT_TRUE(BundleManifest::Parse(manifest(""), m, why)) << why;
}

}  // namespace
