/*
 * Draws the camera's image through a material that is built once and kept, so a later change of
 * `shader` leaves an existing material as it is.
 */
#include "game/camera/ScreenEffect.h"

#include "engine/graphics/ImageStep.h"

std::shared_ptr<hr::Material> ScreenEffect::material() {
  if (!m_material && !shader.empty()) m_material = std::make_shared<hr::Material>(shader);
  return m_material;
}

void ScreenEffect::OnRenderImage(hr::ImageStep& step) {
  if (std::shared_ptr<hr::Material> mat = material()) step.Blit(*mat);
}

void ScreenEffect::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("shader", shader);
}
