#pragma once
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"

namespace hr {

// A view into the scene. Pure data plus projection maths, so it works headless.
class Camera : public Behaviour {
  HR_COMPONENT(Camera)
 public:
  bool executeInEditMode() const override { return true; }
  float fieldOfView = 60.f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  float depth = 0.f;
  Color backgroundColor = Color::Hex(0x7fb8e8);
  bool clearSkybox = true;  // draw the sky gradient instead of the background colour

  // First enabled camera on an active object tagged "MainCamera" in the current engine. The
  // one found is kept while it still qualifies, so a second such camera enabled later is not
  // preferred over it.
  static Camera* main();

  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;
  // Screen pixels (origin bottom-left); z of the result is the distance along the view.
  Vector3 WorldToScreenPoint(Vector3 p) const;
  Vector3 ScreenToWorldPoint(Vector3 p) const;
  Vector3 WorldToViewportPoint(Vector3 p) const;
  Vector3 ViewportToWorldPoint(Vector3 p) const;
  Ray ScreenPointToRay(Vector3 p) const;

  void visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

// The scene's sun: one directional light, with ambient light, fog and sky colours.
class Light : public Behaviour {
  HR_COMPONENT(Light)
 public:
  bool executeInEditMode() const override { return true; }
  Color color = Color(1, 0.97f, 0.9f);
  float intensity = 1.f;
  void visit(FieldVisitor& v) override {
    v("color", color);
    v("intensity", intensity);
  }
  void OnEnable() override;
  void OnDisable() override;
};

// Scene-wide look: ambient, fog and sky gradient. One per scene; the renderer uses the first
// one enabled.
class RenderSettings : public Behaviour {
  HR_COMPONENT(RenderSettings)
 public:
  bool executeInEditMode() const override { return true; }
  Color ambient = Color(0.45f, 0.5f, 0.6f);
  bool fog = true;
  Color fogColor = Color::Hex(0xcfe3f5);
  float fogStart = 60.f;
  float fogEnd = 260.f;
  Color skyTop = Color::Hex(0x4a90d9);
  Color skyHorizon = Color::Hex(0xd8ecfb);
  void visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hr
