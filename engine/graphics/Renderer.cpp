/*
 * Implements the material handling shared by renderers and the world bounds of meshes and sprites.
 * Both bounds go through WorldBounds, which boxes a transformed local box.
 */
#include "engine/graphics/Renderer.h"

#include "engine/core/GameObject.h"

namespace hr {

std::shared_ptr<Material> Renderer::material() {
  if (materials.empty()) materials.push_back(std::make_shared<Material>());
  // The flag limits copying to once per assigned material, so later calls return the same private
  // copy and edits to it accumulate.
  if (!ownsMaterial_) {
    // The common engine hands out a private copy on first access to `material`.
    materials[0] = std::make_shared<Material>(*materials[0]);
    ownsMaterial_ = true;
  }
  return materials[0];
}

void Renderer::set_sharedMaterial(std::shared_ptr<Material> m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials[0] = std::move(m);
  // The new material may be shared, so the next material() call must copy it again.
  ownsMaterial_ = false;
}

void Renderer::visit(FieldVisitor& v) {
  v("castShadows", castShadows);
  v("keepSharp", keepSharp);
  v("materials", materials);
}

Bounds Renderer::WorldBounds(const Matrix4x4& m, const Bounds& local) {
  Vector3 c = local.center, e = local.extents;
  Bounds out;
  bool first = true;
  // Each bit of i picks a side on one axis: i = 5 gives +x, -y, +z. All eight corners are needed
  // because rotation can make any of them the outermost.
  for (int i = 0; i < 8; ++i) {
    Vector3 p{c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y), c.z + ((i & 4) ? e.z : -e.z)};
    Vector3 w = m.MultiplyPoint3x4(p);
    if (first) {
      out = Bounds(w, Vector3::zero());
      first = false;
    } else {
      out.Encapsulate(w);
    }
  }
  return out;
}

MeshFilter* MeshRenderer::filter() const {
  // A failed lookup is not remembered, so a filter added later is still found.
  if (!filter_) filter_ = GetComponent<MeshFilter>();
  return filter_.get();
}

Bounds MeshRenderer::bounds() const {
  const MeshFilter* mf = filter();
  // With no mesh, the bounds shrink to a point at the object's position.
  if (!mf || !mf->mesh) return Bounds(transform()->position(), Vector3::zero());
  return WorldBounds(transform()->localToWorldMatrix(), mf->mesh->bounds());
}

Bounds SpriteRenderer::bounds() const {
  return WorldBounds(transform()->localToWorldMatrix(), Bounds(Vector3::zero(), Vector3(size.x, size.y, 0)));
}

void SpriteRenderer::visit(FieldVisitor& v) {
  Renderer::visit(v);
  v("sprite", sprite);
  v("color", color);
  v("size", size);
  v("billboard", billboard);
  v("nearFadeStart", nearFadeStart);
  v("nearFadeEnd", nearFadeEnd);
  v("maxScreenHeight", maxScreenHeight);
}

}  // namespace hr
