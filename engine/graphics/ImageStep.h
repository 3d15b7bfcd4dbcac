#pragma once
#include <functional>
#include <memory>

#include "engine/graphics/Material.h"

namespace hr {

// A picture the renderer drew into; what it is on the GPU is the renderer's business.
class RenderTexture {
 public:
  int width = 0, height = 0;
  std::shared_ptr<void> gpu;
};

// One step of a camera's image-effect chain, handed to OnRenderImage: read `source`, write
// `destination` with Blit. A step that writes nothing passes its source through unchanged,
// so a forgetful effect never blanks the screen.
//
// `material.shader` names a shader registered with RegisterImageEffectShader
// (ImageEffectShader.h); its float, vector and colour properties become uniforms of the
// same names. An unknown shader name copies the picture and logs one warning.
class ImageStep {
 public:
  // Does the drawing: null material means a plain copy. Set by the renderer.
  using BlitFn = std::function<void(const RenderTexture& src, RenderTexture& dst, const Material* material)>;

  ImageStep(RenderTexture* source_, RenderTexture* destination_, BlitFn blit = {})
      : source(source_), destination(destination_), blit_(std::move(blit)) {}

  RenderTexture* source;
  RenderTexture* destination;

  // One full-screen pass from source to destination through `material`.
  void Blit(const Material& material);
  // A plain copy from source to destination.
  void Blit();

  // How many passes this step has run, and the shader of the last one ("" for a copy).
  int blitCount() const { return blitCount_; }
  const std::string& lastShader() const { return lastShader_; }

 private:
  BlitFn blit_;
  int blitCount_ = 0;
  std::string lastShader_;
};

}  // namespace hr
