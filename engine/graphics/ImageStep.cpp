/*
 * Counts each pass and notes its shader, even when no blit function or texture is set to draw
 * with.
 */
#include "engine/graphics/ImageStep.h"

namespace hr {

void ImageStep::Blit(const Material& material) {
  ++blitCount_;
  lastShader_ = material.shader;
  if (blit_ && source && destination) blit_(*source, *destination, &material);
}

void ImageStep::Blit() {
  ++blitCount_;
  lastShader_.clear();
  if (blit_ && source && destination) blit_(*source, *destination, nullptr);
}

}  // namespace hr
