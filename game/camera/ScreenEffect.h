#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/graphics/Material.h"

// A full-screen image effect on a camera: runs the finished image through a material made
// from `shader` on first use.
class ScreenEffect : public hr::Behaviour {
  HR_COMPONENT(ScreenEffect)
 public:
  std::string shader;  // name of a registered image-effect shader; empty for none
  std::shared_ptr<hr::Material> m_material;

  void OnRenderImage(hr::ImageStep& step) override;
  void visit(hr::FieldVisitor& v) override;

 protected:
  // Created from `shader` on demand and kept; null while no shader is set.
  std::shared_ptr<hr::Material> material();
};
