#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

// Set one coordinate of a transform's position, rotation or scale in one call. Each reads the
// current vector, replaces one component, writes it back and returns what was written.
struct TransformExtensions {
  static hr::Vector3 SetPosX(hr::Transform* t, float value);
  static hr::Vector3 SetPosY(hr::Transform* t, float value);
  static hr::Vector3 SetPosZ(hr::Transform* t, float value);
  static hr::Vector3 SetLocalPosX(hr::Transform* t, float value);
  static hr::Vector3 SetLocalPosY(hr::Transform* t, float value);
  static hr::Vector3 SetLocalPosZ(hr::Transform* t, float value);
  // Euler angles in degrees.
  static hr::Vector3 SetEulerX(hr::Transform* t, float value);
  static hr::Vector3 SetEulerY(hr::Transform* t, float value);
  static hr::Vector3 SetEulerZ(hr::Transform* t, float value);
  static hr::Vector3 SetLocalEulerX(hr::Transform* t, float value);
  static hr::Vector3 SetLocalEulerY(hr::Transform* t, float value);
  static hr::Vector3 SetLocalEulerZ(hr::Transform* t, float value);
  // Read the world (lossy) scale but write the local scale: under a scaled parent the other
  // two local components take the world values.
  static hr::Vector3 SetScaleX(hr::Transform* t, float value);
  static hr::Vector3 SetScaleY(hr::Transform* t, float value);
  static hr::Vector3 SetScaleZ(hr::Transform* t, float value);
  static hr::Vector3 SetLocalScaleX(hr::Transform* t, float value);
  static hr::Vector3 SetLocalScaleY(hr::Transform* t, float value);
  static hr::Vector3 SetLocalScaleZ(hr::Transform* t, float value);
};
