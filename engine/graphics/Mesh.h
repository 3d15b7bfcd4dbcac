#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"

namespace hr {

// Triangle mesh data. Front faces wind clockwise seen from outside (left-handed).
// The renderer uploads it on first use and again whenever `version` changes.
class Mesh {
 public:
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;  // optional per-vertex tint
  std::vector<uint32_t> indices;

  Bounds bounds() const { return bounds_; }
  void RecalculateBounds();
  void RecalculateNormals();
  // Call after editing the arrays so the renderer re-uploads.
  void MarkChanged() { ++version; RecalculateBounds(); }
  unsigned version = 1;
  // Opaque slot for the renderer's GPU copy.
  std::shared_ptr<void> gpu;

  // Procedural primitives, unit sized and centred like the common engine's.
  static std::shared_ptr<Mesh> Cube();
  static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 20, int rings = 8);
  static std::shared_ptr<Mesh> Cylinder(int segments = 24);
  static std::shared_ptr<Mesh> Plane(int subdivisions = 10);  // 10x10 in XZ, facing +Y
  static std::shared_ptr<Mesh> Quad();                        // 1x1 in XY, facing -Z

 private:
  Bounds bounds_;
};

}  // namespace hr
