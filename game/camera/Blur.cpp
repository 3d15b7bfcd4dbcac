#include "game/camera/Blur.h"

void Blur::OnRenderImage(hr::ImageStep& step) {
  std::shared_ptr<hr::Material> mat = material();
  (void)step;
  if (!mat) return;
  mat->SetVector("_Center", hr::Vector3(center.x, center.y, 0.f));
  mat->SetFloat("_BlurScale", blurScale);
}

void Blur::visit(hr::FieldVisitor& v) {
  ScreenEffect::visit(v);
  v("blurScale", blurScale);
  v("center", center);
}
