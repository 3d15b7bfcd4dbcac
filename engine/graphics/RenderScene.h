#pragma once
#include <vector>

#include "engine/core/Engine.h"

namespace hr {

class Camera;
class LineRenderer;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;
class Renderer;
class SpriteRenderer;
class TextMesh;

// What there is to draw: every enabled renderer, light, camera and look on an active object.
// Each joins its list when it is enabled and leaves it when it is disabled or destroyed, as
// colliders do with physics, so the render module reads these lists and walks no objects.
// Kept headless too: the main camera is found here, and tests see what would be drawn.
class RenderScene : public EngineModule {
 public:
  // A list the components come and go in. Those whose order decides something (the first
  // light, the first look, the first main camera) keep their order of arrival; the rest may
  // be reordered on removal, since the render module sorts what it draws.
  template <class T>
  class List {
   public:
    const std::vector<T*>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

   private:
    friend class RenderScene;
    std::vector<T*> items_;
  };

  const List<MeshRenderer>& meshes() const { return meshes_; }
  const List<SpriteRenderer>& sprites() const { return sprites_; }
  const List<ParticleSystem>& particles() const { return particles_; }
  const List<TextMesh>& texts() const { return texts_; }
  const List<LineRenderer>& lines() const { return lines_; }
  const List<Light>& lights() const { return lights_; }
  const List<RenderSettings>& looks() const { return looks_; }
  const List<Camera>& cameras() const { return cameras_; }

  // The first enabled camera tagged "MainCamera", or null. Kept while it still qualifies.
  Camera* mainCamera();
  // The first light and the first look, or null.
  Light* light() const { return lights_.empty() ? nullptr : lights_.items_.front(); }
  RenderSettings* look() const { return looks_.empty() ? nullptr : looks_.items_.front(); }

  // Called by the components themselves from OnEnable and OnDisable.
  void add(MeshRenderer* r);
  void remove(MeshRenderer* r);
  void add(SpriteRenderer* r);
  void remove(SpriteRenderer* r);
  void add(ParticleSystem* p);
  void remove(ParticleSystem* p);
  void add(TextMesh* t);
  void remove(TextMesh* t);
  void add(LineRenderer* l);
  void remove(LineRenderer* l);
  void add(Light* l);
  void remove(Light* l);
  void add(RenderSettings* s);
  void remove(RenderSettings* s);
  void add(Camera* c);
  void remove(Camera* c);

  // The engine's scene lists, added on first use.
  static RenderScene& of(Engine& engine);

 private:
  template <class T>
  static void addAt(std::vector<T*>& items, T* c, int& slot);
  template <class T>
  static void removeAt(std::vector<T*>& items, int& slot);
  static int& slotOf(Renderer* r);
  static int& slotOf(ParticleSystem* p);
  static int& slotOf(TextMesh* t);
  static int& slotOf(LineRenderer* l);

  List<MeshRenderer> meshes_;
  List<SpriteRenderer> sprites_;
  List<ParticleSystem> particles_;
  List<TextMesh> texts_;
  List<LineRenderer> lines_;
  List<Light> lights_;
  List<RenderSettings> looks_;
  List<Camera> cameras_;
  Camera* main_ = nullptr;
};

}  // namespace hr
