#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hr {

// SHA-256 (FIPS 180-4), for checking downloaded data against the hashes its manifest lists.
//   Sha256 h; h.update(part1); h.update(part2); std::string hex = Sha256::Hex(h.finish());
class Sha256 {
 public:
  using Digest = std::array<uint8_t, 32>;
  Sha256();
  void update(const void* data, size_t size);
  void update(std::string_view s) { update(s.data(), s.size()); }
  // The digest; the object starts over afterwards.
  Digest finish();

  // Lowercase hexadecimal, 64 characters.
  static std::string Hex(const Digest& d);
  static std::string HexOf(std::string_view data);

 private:
  void block(const uint8_t* p);
  void reset();

  uint32_t h_[8];
  uint8_t buf_[64];
  size_t used_ = 0;
  uint64_t bytes_ = 0;
};

}  // namespace hr
