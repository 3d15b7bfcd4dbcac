#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UiDrawList.h"

namespace hr {

struct RenderStats {
  int drawCalls = 0;
  int meshes = 0;  // mesh renderers drawn
  long triangles = 0;  // of the meshes drawn, the scene pass only
  long vertices = 0;   // the vertices of those meshes, each shared one counted once
  int sprites = 0;
  int particles = 0;
  int texts = 0;
  int uiQuads = 0;
};

// Draws the engine's scene with OpenGL (3.3 core / GLES 3.0) into the current context:
// sky gradient, lit and fogged meshes with blob shadows, sprites, particles, text labels,
// lines, the camera's image-effect chain, then the UI canvas on top.
// Needs a current GL context for its whole life; engine.addModule<RenderModule>(engine).
class RenderModule : public EngineModule {
 public:
  explicit RenderModule(Engine& engine);
  ~RenderModule() override;

  void render() override;
  // Frees every GL object while the context still exists; afterwards render() does nothing
  // until attach() is called with a (new) current context. The window calls these.
  void detach();
  void attach();
  bool attached() const { return impl_ != nullptr; }
  // Size of the drawable in pixels (may differ from the engine's screen on high-DPI).
  void setViewport(int width, int height);
  // An extra UI list drawn after the canvas (overlays, tests).
  UiDrawList& overlay() { return overlay_; }
  // A UI list drawn over the scene but under the canvas (an editor's markers: over the road
  // they are in, under its panels).
  UiDrawList& underlay() { return underlay_; }
  // The editor's drawing (Gizmos): gathered from the scene's OnDrawGizmos every frame and
  // drawn over the scene, `gizmoWidth` pixels wide. Off in the game.
  bool drawGizmos = false;
  float gizmoWidth = 2.f;
  // The last drawn frame as RGBA8, bottom row first.
  std::vector<uint8_t> readPixels(int& width, int& height) const;
  const RenderStats& stats() const { return stats_; }

  // Called in each render() before the first drawing into the window (with image effects,
  // once the scene is in their picture). The window presents the previous frame here: a
  // software rasteriser then finishes that frame on its threads while this one updates the
  // game and hands over its scene, instead of the two taking turns.
  std::function<void()> beforeDraw;
  // Hands the frame drawn so far to the driver without waiting for it.
  void flush();

  // The 3D scene's resolution follows the measured frame time: drawn smaller (down to 0.6 of
  // the window each way) while frames take longer than a 60th of a second, and stretched to
  // the window; back at full size once frames would fit there. Off by default (tests and
  // benchmarks draw every pixel); the game's window turns it on. The interface is always
  // drawn at the window's own size.
  bool autoSceneScale = false;
  // The share of each way the scene is drawn at when it does not follow the frame time.
  float fixedSceneScale = 1.f;
  // The share of the window's width and height the last frame's scene was drawn at.
  float sceneScale() const;

  // Finds the ground under a point for blob shadows: true with the hit point and its normal.
  // Unset, a shadow lies flat at the lowest point of its object (fine on level ground); the
  // game sets a ray cast against its road here.
  std::function<bool(Vector3 from, Vector3& hit, Vector3& normal)> groundProbe;

 private:
  struct Impl;
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  UiDrawList overlay_;
  UiDrawList underlay_;
  RenderStats stats_;
};

}  // namespace hr
