/*
 * Turns a recorded run into one byte string and back. The encoder writes a magic, the format
 * number, a JSON header, frame timing, marks and races in that order, then a checksum of it all;
 * the decoder checks magic and checksum first and reads the same fields in the same order. Slowly
 * changing values are stored as differences in zigzag varints, so both sides must carry the same
 * running values. While decoding, the Reader's first failure sticks, the loops stop on it, and the
 * half-filled result is dropped for an error text.
 */
#include "engine/replay/ReplayFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math/BitCast.h"

namespace hr {
namespace {

constexpr char kMagic[8] = {'H', 'R', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr size_t kMaxHeader = size_t{1} << 20;
constexpr uint32_t kMaxFrameMicros = 60'000'000;  // a minute-long frame is a stalled machine, not a frame
constexpr int kMaxScreen = 16384;
constexpr float kMaxPointer = 1e6f;
constexpr size_t kMaxKeyText = 256;  // a key's name, or the text typed in one frame
constexpr float kQuat = 32767.f;  // rotations are kept to 1/32767 a component: a ghost needs no more

// Maps 0, -1, 1, -2 to 0, 1, 2, 3, so small changes of either sign fit one varint byte; a plain
// cast of -1 would take ten.
uint64_t zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
// Undoes zigzag: 3 gives 1 ^ -1 = -2.
int64_t unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

class Writer {
 public:
  std::string out;
  void byte(uint8_t b) { out.push_back(static_cast<char>(b)); }
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
  // 0x02.
  void varint(uint64_t v) {
    while (v >= 0x80) {
      byte(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    byte(static_cast<uint8_t>(v));
  }
  // Writes the low byte first by shifting, so the file does not depend on the machine's byte
  // order.
  void fixed(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  void f32(float f) { fixed(BitCast<uint32_t>(f), 4); }
  void text(const std::string& t) {
    varint(t.size());
    out += t;
  }
};

// Reads with every bound checked; the first problem sticks and every later read yields 0.
class Reader {
 public:
  // Keeps a reference, so the string must outlive the reader. `end` may stop short of its size,
  // which keeps the trailing checksum out of reach of the fields.
  Reader(const std::string& s, size_t end) : s_(s), end_(end) {}
  std::string problem;
  size_t left() const { return end_ - at_; }
  bool fail(const std::string& why) {
    if (problem.empty()) problem = why;
    // Moving to the end leaves nothing to read, which is why later reads yield 0; the reasons they
    // give merely follow from the first, so they are not kept.
    at_ = end_;
    return false;
  }
  uint8_t byte() {
    if (at_ >= end_) return fail("it ends early"), 0;
    return static_cast<uint8_t>(s_[at_++]);
  }
  uint64_t varint() {
    uint64_t v = 0;
    // Ten groups of seven bits cover 64; a tenth byte that still asks for more is refused.
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ >= end_) return fail("it ends early"), 0;
      const uint8_t b = static_cast<uint8_t>(s_[at_++]);
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    return fail("a number runs on"), 0;
  }
  uint64_t fixed(int bytes) {
    if (left() < static_cast<size_t>(bytes)) return fail("it ends early"), 0;
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(s_[at_++])) << (8 * i);
    return v;
  }
  float f32() { return BitCast<float>(static_cast<uint32_t>(fixed(4))); }
  void skip(size_t n) { at_ += std::min(n, left()); }
  std::string text(size_t n) {
    if (left() < n) return fail("it ends early"), std::string();
    std::string t = s_.substr(at_, n);
    at_ += n;
    return t;
  }
  // A count of items that each take at least `minBytes`: more than the bytes left is a lie.
  size_t count(size_t minBytes, const char* what) {
    const uint64_t n = varint();
    // Dividing avoids the overflow that n * minBytes could have: 10 bytes left at 3 each allow at
    // most 3 items. Callers can then reserve `n` entries, bounded by the file's size.
    if (n > left() / minBytes) return fail(std::string("its ") + what + " count is impossible"), 0;
    return static_cast<size_t>(n);
  }

 private:
  const std::string& s_;
  size_t end_;
  size_t at_ = 0;
};

// Adds a change to a running value kept within [lo, hi] (|lo|, |hi| far below 2^62); false,
// leaving it, when the sum would leave the range: a hostile change must not overflow.
bool step(int64_t& v, int64_t change, int64_t lo, int64_t hi) {
  // v is already in range, so lo - v and hi - v cannot overflow, while adding the change first
  // could.
  if (change < lo - v || change > hi - v) return false;
  v += change;
  return true;
}

// The result stays within -32767 to 32767, the range the decoder enforces; 0.5 is stored as 16384.
int16_t quantize(float c) { return static_cast<int16_t>(std::lround(std::clamp(c, -1.f, 1.f) * kQuat)); }

}  // namespace

// Passing one call's result as the next call's seed hashes the two strings as if joined. The
// unsigned char matters: a sign-extended byte from 0x80 up would change the hash.
uint64_t Fnv1a64(const std::string& bytes, uint64_t seed) {
  uint64_t h = seed;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string HashHex(uint64_t hash) {
  static const char* digits = "0123456789abcdef";
  // Filled from the last digit backwards, so small hashes keep their leading zeros and the length
  // is 16.
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) s[static_cast<size_t>(i)] = digits[hash & 0xf];
  return s;
}

// Expects marks in frame order, since gaps are unsigned, and either no frame lengths or exactly
// d.frames of them, as the decoder reads that many.
std::string ReplayFile::encode(const ReplayData& d) {
  Writer w;
  w.out.append(kMagic, sizeof kMagic);
  w.fixed(kFormat, 4);
  const std::string header = d.header.dump();
  w.varint(header.size());
  w.out += header;
  w.fixed(BitCast<uint64_t>(d.frameDt), 8);
  w.varint(static_cast<uint64_t>(d.frames));
  // Frame lengths as changes from the one before: a steady window repeats one small number.
  w.byte(d.micros.empty() ? 0 : 1);
  int64_t last = 0;
  for (uint32_t us : d.micros) {
    // Lengths 16667, 16667, 16600 are written as 16667, 0, -67: three bytes, one and two.
    w.varint(zigzag(static_cast<int64_t>(us) - last));
    last = us;
  }
  w.varint(d.marks.size());
  uint32_t frame = 0;
  for (const ReplayMark& m : d.marks) {
    // Marks on the same frame have a gap of 0 and keep their order.
    w.varint(m.frame - frame);
    frame = m.frame;
    w.byte(m.kind);
    switch (m.kind) {
      case ReplayMark::Event:
        // Bits 0 and 1 hold the kind, bit 2 touch and the rest the device: kind 2 with touch on
        // device 1 is 2 + 4 + 8 = 14.
        w.byte(static_cast<uint8_t>(m.event.kind | (m.event.touch ? 4 : 0) | (static_cast<int>(m.event.device) << 3)));
        w.varint(zigzag(m.event.id));
        w.f32(m.event.position.x);
        w.f32(m.event.position.y);
        break;
      case ReplayMark::Pause:
        w.byte(static_cast<uint8_t>(m.action));
        w.byte(static_cast<uint8_t>(m.cause));
        break;
      case ReplayMark::Screen:
        w.varint(static_cast<uint64_t>(m.width));
        w.varint(static_cast<uint64_t>(m.height));
        w.f32(m.pixelRatio);
        break;
      case ReplayMark::Key:
        w.byte(static_cast<uint8_t>(m.key.kind));
        w.text(m.key.key);
        // Present for scrolls alone, so the decoder must test the same kind before reading it.
        if (m.key.kind == KeyEvent::Scroll) w.f32(m.key.scroll);
        break;
      case ReplayMark::Shortcut:
        w.text(m.shortcut);
        break;
    }
  }
  w.varint(d.races.size());
  for (const ReplayRace& r : d.races) {
    w.varint(static_cast<uint64_t>(r.firstStep));
    // Stored one higher so that -1 fits an unsigned varint as 0.
    w.varint(static_cast<uint64_t>(r.moveStep + 1));
    w.varint(r.poses.size());
    // Positions exactly, as changes of their bit patterns (small from one step to the next).
    int64_t p[3] = {0, 0, 0}, q[4] = {0, 0, 0, 0};
    // The running values start from zero for each race, so one race's poses do not depend on
    // another's.
    for (const ReplayPose& pose : r.poses) {
      const float pos[3] = {pose.pos.x, pose.pos.y, pose.pos.z};
      for (int i = 0; i < 3; ++i) {
        // Widened to 64 bits because the difference of two 32-bit patterns can need 33.
        const int64_t bits = BitCast<int32_t>(pos[i]);
        w.varint(zigzag(bits - p[i]));
        p[i] = bits;
      }
      const float rot[4] = {pose.rot.x, pose.rot.y, pose.rot.z, pose.rot.w};
      for (int i = 0; i < 4; ++i) {
        // The difference is taken between rounded values, so rounding errors do not build up along
        // the path.
        const int64_t v = quantize(rot[i]);
        w.varint(zigzag(v - q[i]));
        q[i] = v;
      }
    }
  }
  // Has to come last: it covers the bytes written so far, magic and format included.
  w.fixed(Fnv1a64(w.out), 8);
  return w.out;
}

std::optional<ReplayData> ReplayFile::decode(const std::string& bytes, std::string& error) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "not a replay file";
    return std::nullopt;
  }
  // The least that holds magic, format and checksum; it also keeps the subtraction of 8 below from
  // wrapping.
  if (bytes.size() < sizeof kMagic + 4 + 8) {
    error = "damaged (it ends early)";
    return std::nullopt;
  }
  const size_t end = bytes.size() - 8;
  {
    Reader tail(bytes, bytes.size());
    tail.skip(end);
    if (tail.fixed(8) != Fnv1a64(bytes.substr(0, end))) {
      error = "damaged (its checksum does not match: cut short or edited)";
      return std::nullopt;
    }
  }
  Reader r(bytes, end);
  r.text(sizeof kMagic);
  const uint32_t format = static_cast<uint32_t>(r.fixed(4));
  if (format < 1 || format > kFormat) {
    error = format > kFormat ? "made by a newer game (replay format " + std::to_string(format) + ")"
                             : "not a replay file of a known format";
    return std::nullopt;
  }
  ReplayData d;
  const uint64_t headerSize = r.varint();
  // After a failure nothing is left, so text() returns an empty string however large the claimed
  // size.
  if (headerSize > kMaxHeader || headerSize > r.left()) r.fail("its header is cut short");
  const std::string header = r.text(static_cast<size_t>(headerSize));
  if (r.problem.empty()) {
    // With exceptions turned off here, bad JSON comes back as a discarded value.
    d.header = nlohmann::ordered_json::parse(header, nullptr, false);
    if (d.header.is_discarded() || !d.header.is_object()) r.fail("its header is not a JSON object");
  }
  d.frameDt = BitCast<double>(r.fixed(8));
  // Written as a negated range so that NaN fails too; the pointer, scroll and pixel ratio tests do
  // the same.
  if (r.problem.empty() && !(d.frameDt >= 1e-4 && d.frameDt <= 60.0)) r.fail("its frame length is out of range");
  const uint64_t frames = r.varint();
  if (frames > INT32_MAX) r.fail("it has too many frames");
  d.frames = static_cast<long>(frames);
  const uint8_t timed = r.byte();
  if (timed > 1) r.fail("its frame lengths are marked wrongly");
  if (timed && r.problem.empty()) {
    // A length takes at least one byte, so this bounds the reserve below by the file's size.
    if (frames > r.left()) r.fail("its frame lengths are cut short");
    d.micros.reserve(static_cast<size_t>(r.problem.empty() ? frames : 0));
    int64_t last = 0;
    for (uint64_t i = 0; i < frames && r.problem.empty(); ++i) {
      if (!step(last, unzigzag(r.varint()), 0, kMaxFrameMicros)) r.fail("a frame's length is out of range");
      d.micros.push_back(static_cast<uint32_t>(last));
    }
  }
  // A mark takes at least three bytes: its gap, its kind and some payload.
  const size_t marks = r.count(3, "marks");
  d.marks.reserve(marks);
  uint64_t frame = 0;
  for (size_t i = 0; i < marks && r.problem.empty(); ++i) {
    ReplayMark m;
    const uint64_t gap = r.varint();
    // `frame` has not passed `frames` here, so the subtraction cannot wrap. With 100 frames and
    // the last mark at 90, a gap of 10 passes and 11 fails.
    if (gap > frames - frame) r.fail("a mark lies past the last frame");
    frame += gap;
    m.frame = static_cast<uint32_t>(frame);
    const uint8_t kind = r.byte();
    if (kind == ReplayMark::Event) {
      const uint8_t bits = r.byte();
      if ((bits & 3) > PointerEvent::Up || (bits >> 3) > static_cast<int>(InputDevice::Gamepad))
        r.fail("an input event is of no known kind");
      m.event.kind = static_cast<PointerEvent::Kind>(bits & 3);
      m.event.touch = bits & 4;
      m.event.device = static_cast<InputDevice>(bits >> 3);
      const int64_t id = unzigzag(r.varint());
      if (id < INT32_MIN || id > INT32_MAX) r.fail("an input event's pointer is out of range");
      m.event.id = static_cast<int>(id);
      // Braces evaluate left to right, so x is read before y; function arguments in parentheses
      // would not promise that.
      m.event.position = {r.f32(), r.f32()};
      for (float c : {m.event.position.x, m.event.position.y})
        if (!(std::fabs(c) <= kMaxPointer)) r.fail("an input event lies off any screen");
    } else if (kind == ReplayMark::Pause) {
      const uint8_t action = r.byte(), cause = r.byte();
      if (action > static_cast<int>(PauseAction::Tapped) || cause > static_cast<int>(PauseCause::FocusLost))
        r.fail("a pause is of no known kind");
      m.action = static_cast<PauseAction>(action);
      m.cause = static_cast<PauseCause>(cause);
    } else if (kind == ReplayMark::Screen) {
      const uint64_t w = r.varint(), h = r.varint();
      m.pixelRatio = r.f32();
      if (w < 1 || h < 1 || w > kMaxScreen || h > kMaxScreen || !(m.pixelRatio > 0.f && m.pixelRatio <= 16.f))
        r.fail("a screen size is out of range");
      m.width = static_cast<int>(w);
      m.height = static_cast<int>(h);
    } else if (kind == ReplayMark::Key && format >= 2) {
      // Reached from format 2 on; in a format 1 file this kind falls through to the unknown
      // branch, as does a shortcut.
      const uint8_t k = r.byte();
      if (k > KeyEvent::Scroll) r.fail("a key event is of no known kind");
      m.key.kind = k > KeyEvent::Scroll ? KeyEvent::Down : static_cast<KeyEvent::Kind>(k);
      const uint64_t n = r.varint();
      if (n > kMaxKeyText) r.fail("a key's name is too long");
      m.key.key = r.text(static_cast<size_t>(n));
      if (m.key.kind == KeyEvent::Scroll) {
        m.key.scroll = r.f32();
        if (!(std::fabs(m.key.scroll) <= kMaxPointer)) r.fail("a wheel turn is out of range");
      }
    } else if (kind == ReplayMark::Shortcut && format >= 2) {
      const uint64_t n = r.varint();
      if (n < 1 || n > kMaxKeyText) r.fail("a shortcut's name is empty or too long");
      m.shortcut = r.text(static_cast<size_t>(n));
    } else {
      r.fail("a mark is of no known kind");
    }
    m.kind = static_cast<ReplayMark::Kind>(kind);
    d.marks.push_back(m);
  }
  const size_t races = r.count(3, "races");
  for (size_t i = 0; i < races && r.problem.empty(); ++i) {
    ReplayRace race;
    // A move of 0 turns back into step -1; otherwise move - 1 may not precede the first step: with
    // first = 100, move is 0 or at least 101.
    const uint64_t first = r.varint(), move = r.varint();
    if (first > INT32_MAX * 4ull || move > INT32_MAX * 4ull || (move > 0 && move - 1 < first))
      r.fail("a race's steps are out of order");
    race.firstStep = static_cast<long>(first);
    race.moveStep = static_cast<long>(move) - 1;
    // Seven varints make a pose, three for position and four for rotation, each at least a byte.
    const size_t poses = r.count(7, "poses");
    race.poses.reserve(poses);
    int64_t p[3] = {0, 0, 0}, q[4] = {0, 0, 0, 0};
    for (size_t k = 0; k < poses && r.problem.empty(); ++k) {
      float pos[3], rot[4];
      for (int c = 0; c < 3; ++c) {
        // A refused change leaves p[c] within 32 bits, so the cast below holds even then.
        if (!step(p[c], unzigzag(r.varint()), INT32_MIN, INT32_MAX)) r.fail("a position is out of range");
        pos[c] = BitCast<float>(static_cast<int32_t>(p[c]));
      }
      for (int c = 0; c < 4; ++c) {
        if (!step(q[c], unzigzag(r.varint()), -static_cast<int64_t>(kQuat), static_cast<int64_t>(kQuat)))
          r.fail("a rotation is out of range");
        // Components are not renormalised, so the rotation's length can differ slightly from 1.
        rot[c] = static_cast<float>(q[c]) / kQuat;
      }
      race.poses.push_back({{pos[0], pos[1], pos[2]}, {rot[0], rot[1], rot[2], rot[3]}});
    }
    d.races.push_back(std::move(race));
  }
  // Catches counts that are too small, which would otherwise leave data unread without notice.
  if (r.problem.empty() && r.left() != 0) r.fail("bytes follow its end");
  if (!r.problem.empty()) {
    error = "damaged (" + r.problem + ")";
    return std::nullopt;
  }
  return d;
}

}  // namespace hr
