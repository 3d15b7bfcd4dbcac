/*
 * Checks that a recording survives encoding to bytes and decoding back, and that the decoder turns
 * down damaged bytes with an exact reason. sample() builds the shared recording; the damage tests
 * encode it, patch bytes by position and, where a check beyond the checksum is meant, pass the
 * result through resealed(). The patches lean on the layout: eight characters of magic, the format
 * number at byte 8, the body, then an eight-byte checksum. A change to that layout must move these
 * offsets too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/BitCast.h"
#include "engine/replay/ReplayFile.h"

namespace hr {
namespace {

// A recording with every kind of mark, window frame lengths, and two races.
ReplayData sample() {
  ReplayData d;
  d.header = {{"game", "test"}, {"seed", 7}};
  d.frameDt = 1.0 / 60.0;
  d.frames = 5;
  // One length for each of the 5 frames, among them a zero and one nearly twice the usual.
  d.micros = {16667, 16667, 33000, 0, 16500};
  ReplayMark screen;
  screen.kind = ReplayMark::Screen;
  screen.width = 540;
  screen.height = 960;
  screen.pixelRatio = 1.5f;
  d.marks.push_back(screen);
  ReplayMark down;
  down.frame = 1;
  down.event = {PointerEvent::Down, true, 3, {270.25f, 199.5f}, InputDevice::Touch};
  d.marks.push_back(down);
  ReplayMark up = down;
  up.frame = 3;
  // A negative id and a negative zero must both survive. -0.f equals 0.f under ==, so the round
  // trip compares x by its bits.
  up.event = {PointerEvent::Up, false, -1, {-0.f, 1e5f}, InputDevice::Gamepad};
  d.marks.push_back(up);
  ReplayMark pause;
  // Frame 5 equals the frame count, so this mark and the key and shortcut marks below lie past the
  // last frame, 4, and must still be kept.
  pause.frame = 5;
  pause.kind = ReplayMark::Pause;
  pause.action = PauseAction::Pressed;
  pause.cause = PauseCause::StartButton;
  d.marks.push_back(pause);
  ReplayMark key;
  key.frame = 5;
  key.kind = ReplayMark::Key;
  key.key = {KeyEvent::Down, "pageup", 0};
  d.marks.push_back(key);
  // In UTF-8 the é takes two bytes, so this text is three bytes long, not two.
  key.key = {KeyEvent::Text, "é[", 0};
  d.marks.push_back(key);
  key.key = {KeyEvent::Scroll, "", -1.5f};
  d.marks.push_back(key);
  ReplayMark shortcut;
  shortcut.frame = 5;
  shortcut.kind = ReplayMark::Shortcut;
  shortcut.shortcut = "PadY";
  d.marks.push_back(shortcut);
  ReplayRace a;
  a.firstStep = 12;
  a.moveStep = 40;
  // The middle rotation's largest part is negative, -0.7, and its sign must come back. The last
  // position holds an infinity, a value below the normal float range and one near the float
  // maximum; storing differences worked out in float would not bring these back exactly.
  a.poses = {{{0.f, 10.f, -3.5f}, {0.f, 0.f, 0.f, 1.f}},
             {{0.001f, 9.99f, 1000.25f}, {0.1f, -0.7f, 0.2f, 0.6782f}},
             {{-std::numeric_limits<float>::infinity(), 1e-40f, 3e38f}, {0.f, 1.f, 0.f, 0.f}}};
  ReplayRace b;
  // moveStep and poses stay unset: a race without positions is valid, and its moveStep is expected
  // back as -1.
  b.firstStep = 400;
  d.races = {a, b};
  return d;
}

TEST(ReplayFile, RoundTripKeepsEveryFrameMarkAndPosition) {
  const ReplayData d = sample();
  std::string error;
  auto back = ReplayFile::decode(ReplayFile::encode(d), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->header, d.header);
  EXPECT_EQ(BitCast<uint64_t>(back->frameDt), BitCast<uint64_t>(d.frameDt));
  EXPECT_EQ(back->frames, d.frames);
  EXPECT_EQ(back->micros, d.micros);
  // An ASSERT, because the loop below indexes the decoded marks by the written count.
  ASSERT_EQ(back->marks.size(), d.marks.size());
  for (size_t i = 0; i < d.marks.size(); ++i) {
    SCOPED_TRACE(i);
    // The written mark's kind picks which fields are compared; what the other fields hold after
    // decoding is left open.
    const ReplayMark &m = back->marks[i], &w = d.marks[i];
    EXPECT_EQ(m.frame, w.frame);
    EXPECT_EQ(m.kind, w.kind);
    if (w.kind == ReplayMark::Event) {
      EXPECT_EQ(m.event.kind, w.event.kind);
      EXPECT_EQ(m.event.touch, w.event.touch);
      EXPECT_EQ(m.event.id, w.event.id);
      EXPECT_EQ(m.event.device, w.event.device);
      EXPECT_EQ(BitCast<uint32_t>(m.event.position.x), BitCast<uint32_t>(w.event.position.x));
      EXPECT_EQ(m.event.position.y, w.event.position.y);
    }
    if (w.kind == ReplayMark::Pause) {
      EXPECT_EQ(m.action, w.action);
      EXPECT_EQ(m.cause, w.cause);
    }
    if (w.kind == ReplayMark::Key) {
      EXPECT_EQ(m.key.kind, w.key.kind);
      EXPECT_EQ(m.key.key, w.key.key);
      EXPECT_EQ(m.key.scroll, w.key.scroll);
    }
    if (w.kind == ReplayMark::Shortcut) {
      EXPECT_EQ(m.shortcut, w.shortcut);
    }
    if (w.kind == ReplayMark::Screen) {
      EXPECT_EQ(m.width, w.width);
      EXPECT_EQ(m.height, w.height);
      EXPECT_EQ(m.pixelRatio, w.pixelRatio);
    }
  }
  ASSERT_EQ(back->races.size(), 2u);
  EXPECT_EQ(back->races[0].firstStep, 12);
  EXPECT_EQ(back->races[0].moveStep, 40);
  EXPECT_EQ(back->races[1].moveStep, -1);
  ASSERT_EQ(back->races[0].poses.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const ReplayPose &p = back->races[0].poses[i], &w = d.races[0].poses[i];
    // Positions bit for bit (a replay is checked against them); rotations near enough to draw.
    EXPECT_EQ(BitCast<uint32_t>(p.pos.x), BitCast<uint32_t>(w.pos.x));
    EXPECT_EQ(BitCast<uint32_t>(p.pos.y), BitCast<uint32_t>(w.pos.y));
    EXPECT_EQ(BitCast<uint32_t>(p.pos.z), BitCast<uint32_t>(w.pos.z));
    EXPECT_NEAR(p.rot.y, w.rot.y, 1e-4);
    EXPECT_NEAR(p.rot.w, w.rot.w, 1e-4);
  }
}

// A file whose checksum is made right again after an edit: what the reader itself must catch.
std::string resealed(std::string bytes) {
  // Cuts the last eight bytes, whatever they hold, and appends the sum of the rest, low byte
  // first. The input must be at least eight bytes long.
  bytes.resize(bytes.size() - 8);
  uint64_t sum = Fnv1a64(bytes);
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(sum >> (8 * i)));
  return bytes;
}

TEST(ReplayFile, DamagedAndForeignFilesAreRefusedWithTheReason) {
  const std::string good = ReplayFile::encode(sample());
  std::string edited = good;
  // Flips a single bit and leaves the old checksum in place, so the two no longer agree.
  edited[good.size() / 2] ^= 0x10;
  std::string newer = good;
  // Byte 8 comes straight after the eight characters of HRREPLAY.
  newer[8] = 3;
  // Key events and shortcuts came with format 2: in a format 1 file such a mark is damage.
  std::string oldWithKeys = good;
  oldWithKeys[8] = 1;
  std::string wrongCount = good;
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  // The magic is judged first, then the length, then the checksum; the format and content reasons
  // are reached here with resealed bytes. For the trailing bytes, xx goes in ahead of the old
  // checksum, which resealed() then cuts off, so the new sum covers the xx as well.
  const Case cases[] = {
      {"empty", "", "not a replay file"},
      {"a level file", "{\"name\": \"Practice\"}", "not a replay file"},
      {"the magic alone", "HRREPLAY", "damaged (it ends early)"},
      {"cut short", good.substr(0, good.size() - 20), "damaged (its checksum does not match: cut short or edited)"},
      {"last byte gone", good.substr(0, good.size() - 1), "damaged (its checksum does not match: cut short or edited)"},
      {"an edited frame", edited, "damaged (its checksum does not match: cut short or edited)"},
      {"a newer format", resealed(newer), "made by a newer game (replay format 3)"},
      {"a key in a format 1 file", resealed(oldWithKeys), "damaged (a mark is of no known kind)"},
      {"bytes after its end", resealed(good.substr(0, good.size() - 8) + "xx" + good.substr(good.size() - 8)),
       "damaged (bytes follow its end)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(ReplayFile::decode(c.bytes, error));
    EXPECT_EQ(error, c.error);
  }
}

// Format 1, before keys and shortcuts were kept, reads as it did.
TEST(ReplayFile, AFormatOneFileStillReads) {
  ReplayData d = sample();
  std::erase_if(d.marks, [](const ReplayMark& m) { return m.kind == ReplayMark::Key || m.kind == ReplayMark::Shortcut; });
  std::string bytes = ReplayFile::encode(d);
  // encode() writes the current format, so the format byte is set back by hand. This works only
  // while the remaining marks are laid out alike in both formats.
  bytes[8] = 1;
  std::string error;
  auto back = ReplayFile::decode(resealed(bytes), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->marks.size(), d.marks.size());
  EXPECT_EQ(back->races.size(), d.races.size());
}

// Counts that promise more than the file holds are caught before anything is allocated for them.
TEST(ReplayFile, ImpossibleCountsAreDamageNotAllocations) {
  ReplayData d;
  d.header = nlohmann::ordered_json::object();
  std::string bytes = ReplayFile::encode(d);
  // The empty recording ends: frames 0, no lengths, marks 0, races 0, checksum.
  ASSERT_EQ(bytes[bytes.size() - 9], 0);  // races
  // Removes the checksum and the one-byte races count before it, so that a huge count can take its
  // place.
  bytes.resize(bytes.size() - 9);
  for (uint8_t b : {0xff, 0xff, 0xff, 0xff, 0x0f}) bytes.push_back(static_cast<char>(b));
  // Eight filler bytes for resealed() to cut. Without them it would cut off the five count bytes
  // and three more of the body.
  bytes += std::string(8, '\0');
  std::string error;
  EXPECT_FALSE(ReplayFile::decode(resealed(bytes), error));
  EXPECT_EQ(error, "damaged (its races count is impossible)");
}

TEST(ReplayFile, AMinuteOfWindowPlayStaysSmall) {
  // 60 s at a jittery 60 Hz, a drag every few frames, and the racer at 50 steps a second.
  ReplayData d;
  d.frames = 3600;
  // Lengths stay between 16217 and 17116: frame 0 gives 16667 + 0 - 450 = 16217, frame 1 gives
  // 16667 + 719 - 450 = 16936.
  for (int i = 0; i < 3600; ++i) d.micros.push_back(16667 + (i * 7919) % 900 - 450);
  for (uint32_t f = 0; f < 3600; f += 3) {
    ReplayMark m;
    m.frame = f;
    m.event = {PointerEvent::Move, true, 0, {270.f + static_cast<float>(f % 90), 200.f}, InputDevice::Touch};
    d.marks.push_back(m);
  }
  ReplayRace r;
  for (int s = 0; s < 3000; ++s) {
    const float t = static_cast<float>(s) * 0.02f;
    r.poses.push_back({{3.f * std::sin(t), 100.f - t * 4.f, t * 35.f}, {0.f, std::sin(t * 0.1f), 0.f, std::cos(t * 0.1f)}});
  }
  d.races.push_back(r);
  // At four bytes a number, 3000 poses of seven numbers take 84000 bytes, 3600 lengths 14400 and
  // the positions of 1200 marks 9600. That makes 108000, over the limit of 102400, so the encoding
  // has to be tighter than plain storage.
  EXPECT_LT(ReplayFile::encode(d).size(), 100u * 1024);
}

}  // namespace
}  // namespace hr
