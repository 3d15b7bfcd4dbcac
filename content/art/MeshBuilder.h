#pragma once
#include <memory>

#include "engine/graphics/Mesh.h"

// Appends vertices and faces to a mesh. Faces are given clockwise as seen from their front,
// the engine's winding.
class MeshBuilder {
 public:
  MeshBuilder() : mesh_(std::make_shared<hr::Mesh>()) {}

  uint32_t vertex(hr::Vector3 p, hr::Vector3 n, hr::Vector2 uv = {}, hr::Color c = hr::Color::white());
  void triangle(uint32_t a, uint32_t b, uint32_t c);
  // a, b, c, d clockwise from the front.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  // A flat-shaded quad with its own four vertices.
  void flatQuad(hr::Vector3 a, hr::Vector3 b, hr::Vector3 c, hr::Vector3 d, hr::Color col);
  // An axis-free box between two points with a given up and thickness, flat shaded.
  void box(hr::Vector3 center, hr::Vector3 right, hr::Vector3 up, hr::Vector3 forward, hr::Color col);
  uint32_t count() const { return static_cast<uint32_t>(mesh_->vertices.size()); }

  // Finishes the mesh (bounds, upload flag) and hands it over.
  std::shared_ptr<hr::Mesh> finish();

 private:
  std::shared_ptr<hr::Mesh> mesh_;
};
