#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hr {

// Makes vertices alike in every byte one, and points the indices that named them at it:
// meshes built a face at a time repeat a corner for each face that has it, and the vertex
// stage shades a shared vertex once where its triangles meet, with the same picture. `V` is
// compared byte for byte, so it must have no padding. Keeps the order of first appearance.
template <class V>
void WeldVertices(std::vector<V>& vertices, std::vector<uint32_t>& indices) {
  auto bytes = [](const V& v) { return std::string_view(reinterpret_cast<const char*>(&v), sizeof v); };
  std::unordered_map<std::string_view, uint32_t> first;
  first.reserve(vertices.size());
  std::vector<uint32_t> remap(vertices.size());
  std::vector<V> kept;
  kept.reserve(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    auto [it, added] = first.emplace(bytes(vertices[i]), static_cast<uint32_t>(kept.size()));
    if (added) kept.push_back(vertices[i]);
    remap[i] = it->second;
  }
  if (kept.size() == vertices.size()) return;
  for (uint32_t& i : indices)
    if (i < remap.size()) i = remap[i];
  vertices.swap(kept);
}

}  // namespace hr
