#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/math/Matrix4x4.h"

namespace hr {

// Something drawn. Holds its data headless too, so bounds and materials work in tests. While
// enabled on an active object it is in the engine's RenderScene, which the renderer draws.
class Renderer : public Behaviour {
 public:
  bool executeInEditMode() const override { return true; }
  bool castShadows = true;  // a soft blob under the object
  // Stays sharp under the camera's image effects: the first picture an image step reads has
  // alpha 1 where such a renderer is the nearest thing drawn and 0 elsewhere (the player's
  // own racer under the speed blur).
  bool keepSharp = false;
  std::vector<std::shared_ptr<Material>> materials;

  // First material; the common engine's `material` makes it unique to this renderer.
  std::shared_ptr<Material> material();
  std::shared_ptr<Material> sharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
  void set_sharedMaterial(std::shared_ptr<Material> m);
  // World-space axis-aligned bounds.
  virtual Bounds bounds() const = 0;
  void visit(FieldVisitor& v) override;

  // `local` bounds carried into world space by `localToWorld`.
  static Bounds WorldBounds(const Matrix4x4& localToWorld, const Bounds& local);

 private:
  friend class RenderScene;
  bool ownsMaterial_ = false;
  int sceneSlot_ = -1;  // place in the RenderScene's list while registered
};

// The mesh a MeshRenderer on the same object draws. A coarser `farMesh` of the same shape,
// when set, is drawn instead once the object's centre is more than `farDistance` from the
// camera (a far racer's parts: the vertex stage pays per triangle, the eye cannot tell).
class MeshFilter : public Component {
  HR_COMPONENT(MeshFilter)
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Mesh> farMesh;
  float farDistance = 0.f;
  void visit(FieldVisitor& v) override {
    v("mesh", mesh);
    v("farMesh", farMesh);
    v("farDistance", farDistance);
  }
};

class MeshRenderer : public Renderer {
  HR_COMPONENT(MeshRenderer)
 public:
  Bounds bounds() const override;
  // The mesh filter on the same object, looked up once it is there.
  MeshFilter* filter() const;
  void OnEnable() override;
  void OnDisable() override;

 private:
  mutable Ref<MeshFilter> filter_;
};

// A camera-facing or flat textured quad.
class SpriteRenderer : public Renderer {
  HR_COMPONENT(SpriteRenderer)
 public:
  std::shared_ptr<Texture> sprite;
  Color color = Color::white();
  Vector2 size{1, 1};
  bool billboard = false;  // always faces the camera
  // Near the camera the sprite fades out: whole from `nearFadeStart` units away, gone at
  // `nearFadeEnd` (equal: it never fades).
  float nearFadeStart = 0.f, nearFadeEnd = 0.f;
  // Drawn at most this share of the screen's height (0: no cap); nearer, it is drawn smaller.
  float maxScreenHeight = 0.f;
  Bounds bounds() const override;
  void visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hr
