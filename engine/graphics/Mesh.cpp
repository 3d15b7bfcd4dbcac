/*
 * Derives a mesh's bounds and smooth normals from its vertex and index arrays, and makes one-pixel
 * textures of a solid colour.
 */
#include "engine/graphics/Mesh.h"

#include "engine/graphics/Material.h"

namespace hr {

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vector3 mn = vertices[0], mx = vertices[0];
  for (auto& v : vertices) {
    mn = Vector3::Min(mn, v);
    mx = Vector3::Max(mx, v);
  }
  bounds_ = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::zero());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vector3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
    // Clockwise front faces in a left-handed frame: (b-a) x (c-a) points outward.
    Vector3 n = Vector3::Cross(b - a, c - a);
    // The cross product's length is twice the triangle's area, so larger triangles weigh more in a
    // shared vertex's normal.
    for (int k = 0; k < 3; ++k) normals[indices[i + k]] += n;
  }
  for (auto& n : normals) n = n.normalized();
}

std::shared_ptr<Texture> Texture::Solid(Color c) {
  auto t = std::make_shared<Texture>();
  t->width = t->height = 1;
  // Adding 0.5 rounds to nearest: 0.5 becomes 128, and clamping keeps the result within a byte.
  auto b = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); };
  t->pixels = {b(c.r), b(c.g), b(c.b), b(c.a)};
  return t;
}

}  // namespace hr
