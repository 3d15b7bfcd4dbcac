/*
 * Collects vertices and triangle indices in a mesh the builder owns until finish() hands it over;
 * the larger shapes all reduce to vertex() and triangle().
 */
#include "content/art/MeshBuilder.h"

using hr::Color;
using hr::Vector3;

// The four arrays grow together so that one index fits them all; the returned index is what
// triangle() and quad() expect.
uint32_t MeshBuilder::vertex(Vector3 p, Vector3 n, hr::Vector2 uv, Color c) {
  mesh_->vertices.push_back(p);
  mesh_->normals.push_back(n);
  mesh_->uv.push_back(uv);
  mesh_->colors.push_back(c);
  return count() - 1;
}

void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) {
  mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
}

void MeshBuilder::quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  triangle(a, b, c);
  triangle(a, c, d);
}

void MeshBuilder::flatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col) {
  // Clockwise from the front in the left-handed frame: (b − a) × (c − a) points out.
  Vector3 n = Vector3::Cross(b - a, c - a).normalized();
  uint32_t i = vertex(a, n, {0, 0}, col);
  vertex(b, n, {0, 1}, col);
  vertex(c, n, {1, 1}, col);
  vertex(d, n, {1, 0}, col);
  quad(i, i + 1, i + 2, i + 3);
}

void MeshBuilder::box(Vector3 c, Vector3 r, Vector3 u, Vector3 f, Color col) {
  // r, u, f are half extents along the box's own axes.
  auto p = [&](float x, float y, float z) { return c + r * x + u * y + f * z; };
  flatQuad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), col);      // top
  flatQuad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), col);  // bottom
  flatQuad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), col);  // back
  flatQuad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), col);      // front
  flatQuad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), col);  // left
  flatQuad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), col);      // right
}

std::shared_ptr<hr::Mesh> MeshBuilder::finish() {
  mesh_->MarkChanged();
  auto out = mesh_;
  // A fresh mesh lets the builder be reused, with indices from 0, without touching the one handed
  // out.
  mesh_ = std::make_shared<hr::Mesh>();
  return out;
}
