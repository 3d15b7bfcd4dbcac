// A track pack's manifest from anywhere: it parses or is refused with a reason, and one that
// parses writes out and parses back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/bundle/BundleManifest.h"

using Korvane::Game::BundleManifest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  BundleManifest m;
  std::string why;
  if (!BundleManifest::Parse(text, m, why)) {
    if (why.empty()) std::abort();
    return 0;
  }
  BundleManifest back;
  if (!BundleManifest::Parse(m.Json(), back, why) || back.Json() != m.Json()) std::abort();
  return 0;
}
