#pragma once
#include <array>
#include <initializer_list>
#include <string>

namespace hr {

// Named physics layers (0-31) and bit masks over them. The names are a project setting,
// shared by every engine in the process.
struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}
  constexpr operator int() const { return value; }

  // Layer number of `name`, or -1 when no layer has that name.
  static int NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    auto& n = names();
    for (int i = 0; i < kLayerCount; ++i)
      if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
  }
  // Name of layer `layer`; empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return names()[static_cast<size_t>(layer)];
  }
  // Mask with the bits of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string> layerNames) {
    int m = 0;
    for (auto& s : layerNames)
      if (int l = NameToLayer(s); l >= 0) m |= bitOf(l);
    return m;
  }
  template <class... S>
  static int GetMask(const S&... layerNames) {
    return GetMask({std::string(layerNames)...});
  }

  // Names layer `layer` (8-31 are the user layers). Returns false for a built-in or
  // out-of-range layer, or a name already used by another layer.
  static bool SetLayerName(int layer, const std::string& name) {
    if (layer < kFirstUserLayer || layer >= kLayerCount || name.empty()) return false;
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) return false;
    names()[static_cast<size_t>(layer)] = name;
    return true;
  }
  // Gives `name` the first free user layer (or its existing one); -1 when all are taken.
  static int AddLayer(const std::string& name) {
    if (name.empty()) return -1;
    if (int l = NameToLayer(name); l >= 0) return l;
    auto& n = names();
    for (int i = kFirstUserLayer; i < kLayerCount; ++i)
      if (n[static_cast<size_t>(i)].empty()) {
        n[static_cast<size_t>(i)] = name;
        return i;
      }
    return -1;
  }

  static constexpr int kLayerCount = 32;
  static constexpr int kFirstUserLayer = 8;
  static constexpr int bitOf(int layer) { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }

 private:
  static std::array<std::string, kLayerCount>& names() {
    static std::array<std::string, kLayerCount> n = [] {
      std::array<std::string, kLayerCount> a;
      a[0] = "Default";
      a[1] = "TransparentFX";
      a[2] = "Ignore Raycast";
      a[4] = "Water";
      a[5] = "UI";
      a[8] = "Road";
      return a;
    }();
    return n;
  }
};

}  // namespace hr
