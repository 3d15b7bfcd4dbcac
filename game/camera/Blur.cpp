#include "game/camera/Blur.h"

#include "engine/graphics/ImageStep.h"

void Blur::OnRenderImage(hr::ImageStep& step) {
  std::shared_ptr<hr::Material> mat = material();
  if (!mat) {
    step.Blit();
    return;
  }
  // Set every frame, so a new strength shows on the next frame.
  mat->SetVector("_Center", hr::Vector3(center.x, center.y, 0.f));
  mat->SetFloat("_BlurScale", blurScale);
  step.Blit(*mat);
}

void Blur::visit(hr::FieldVisitor& v) {
  ScreenEffect::visit(v);
  v("blurScale", blurScale);
  v("center", center);
}
