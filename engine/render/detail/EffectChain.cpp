/*
 * Runs the camera's image effects as full-screen passes between two off-screen pictures and the
 * window. record() first calls the effects without drawing and keeps the passes they ask for;
 * bindScene() then directs the scene into picture 0, and run() replays the passes. present()
 * instead copies picture 0 straight to the window. The replay relies on the pass list and end
 * picture left by the latest record(), and on targets sized by bindScene() to the same scene size.
 */
#include "engine/render/detail/EffectChain.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/graphics/ImageEffectShader.h"
#include "engine/graphics/ImageStep.h"
#include "engine/render/detail/ShaderSources.h"

namespace hr {

void EffectChain::Target::ensure(int w, int h, bool withDepth) {
  // Only the size is compared, so a target has to be asked for with the same depth choice every
  // time; bindScene() does so. A rebuild leaves this framebuffer bound.
  if (fbo && w == width && h == height) return;
  release();
  width = w, height = h;
  glGenFramebuffers(1, &fbo);
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Image steps read a picture of their own size, mostly at texel centres: nearest is exact
  // there, blends many-tap effects just as smoothly, and costs half of linear in a software
  // rasteriser.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  if (withDepth) {
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
}

void EffectChain::Target::release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (color) glDeleteTextures(1, &color);
  if (depth) glDeleteRenderbuffers(1, &depth);
  // Zeroed names make a second release harmless and force the next ensure() to rebuild even at an
  // unchanged size. The deletes need a current GL context.
  fbo = color = depth = 0;
}

EffectChain::EffectChain(GLuint emptyVao) : emptyVao_(emptyVao) {
  std::string err;
  if (!copyProgram_.build(shaders::kEffectVertex, std::string(shaders::kEffectFragmentHeader) + shaders::kCopyFragment,
                          err))
    Debug::LogError("Image effect copy shader failed to build: " + err);
}

EffectChain::~EffectChain() {
  targets_[0].release();
  targets_[1].release();
}

bool EffectChain::record(const std::vector<Behaviour*>& effects, int w, int h) {
  passCount_ = 0;
  // These carry only a size and serve as markers: 0 and 1 are the two off-screen pictures, and the
  // kWindow entry stands for the window.
  RenderTexture pictures[3];
  for (RenderTexture& p : pictures) p.width = w, p.height = h;
  ImageStep::BlitFn keep = [this, &pictures](const RenderTexture& src, RenderTexture& dst, const Material* m) {
    // Passes are reused from frame to frame, and passCount_ tells how many are live. A reused copy
    // pass may still hold an old material, so the copy flag decides.
    if (passCount_ == passes_.size()) passes_.emplace_back();
    Pass& p = passes_[passCount_++];
    // The position in the array becomes the picture's number, which is valid only for references
    // into `pictures`.
    p.src = static_cast<int>(&src - pictures);
    p.dst = static_cast<int>(&dst - pictures);
    p.copy = m == nullptr;
    if (m) p.material = *m;
  };
  int cur = 0;
  for (size_t k = 0; k < effects.size(); ++k) {
    bool last = k + 1 == effects.size();
    ImageStep step(&pictures[cur], &pictures[last ? kWindow : 1 - cur], keep);
    effects[k]->OnRenderImage(step);
    // The pictures swap only if the effect drew something; otherwise the next effect reads the
    // same source. Three drawing effects go 0 to 1, 1 to 0, 0 to window; if the second draws
    // nothing, the third reads 1.
    if (step.blitCount() > 0 && !last) cur = 1 - cur;
  }
  chainEnd_ = cur;
  // False means the passes would leave the picture unchanged: there are none, or each is a copy or
  // reported as passing through at this size.
  for (size_t k = 0; k < passCount_; ++k)
    if (!passes_[k].copy && !ImageEffectPassesThrough(passes_[k].material, w, h)) return true;
  return false;
}

void EffectChain::bindScene(int w, int h) {
  targets_[0].ensure(w, h, true);
  targets_[1].ensure(w, h, false);
  // Bound last because ensure() may leave another framebuffer bound. Only picture 0 has depth, as
  // blit() turns the depth test off.
  glBindFramebuffer(GL_FRAMEBUFFER, targets_[0].fbo);
}

int EffectChain::run(int w, int h, int windowW, int windowH) {
  // A scene drawn smaller than the window runs its passes at its own size, the one that
  // would reach the window into the other picture, and that is stretched into the window:
  // the passes' many taps read and write the smaller picture's pixels only.
  const bool stretch = w != windowW || h != windowH;
  int calls = 0, last = chainEnd_;
  bool onWindow = false;
  for (size_t k = 0; k < passCount_; ++k) {
    const Pass& p = passes_[k];
    int dst = p.dst;
    // A pass from 0 to the window writes picture 1 instead, and `last` remembers it for the final
    // stretch.
    if (dst == kWindow && stretch) dst = 1 - p.src;
    blit(targets_[p.src].color, w, h, dst == kWindow ? 0 : targets_[dst].fbo, dst == kWindow ? windowW : w,
         dst == kWindow ? windowH : h, p.copy ? nullptr : &p.material);
    if (dst == kWindow) onWindow = true;
    else if (p.dst == kWindow) last = dst;
    ++calls;
  }
  // Covers both a stretched scene and a last effect that drew nothing, in which case chainEnd_
  // names the picture to show.
  if (!onWindow) blit(targets_[last].color, w, h, 0, windowW, windowH, nullptr), ++calls;
  return calls;
}

void EffectChain::present(int w, int h, int windowW, int windowH) {
  blit(targets_[0].color, w, h, 0, windowW, windowH, nullptr);
}

GlProgram* EffectChain::effectProgram(const std::string& name) {
  const std::string* src = FindImageEffectShader(name);
  if (!src) {
    if (warned_.insert(name).second)
      Debug::LogWarning("Image effect shader '" + name + "' is not registered; the picture is copied");
    return nullptr;
  }
  Effect& e = effects_[name];
  unsigned v = ImageEffectShaderVersion(name);
  // A changed version rebuilds the program and clears an earlier failure. A failed build is
  // remembered, so it isn't compiled and logged again on every pass.
  if (e.version != v) {
    e.version = v;
    e.failed = false;
    e.program = std::make_unique<GlProgram>();
    std::string err;
    if (!e.program->build(shaders::kEffectVertex, std::string(shaders::kEffectFragmentHeader) + *src, err)) {
      e.failed = true;
      Debug::LogError("Image effect shader '" + name + "' failed to compile: " + err);
    }
  }
  return e.failed ? nullptr : e.program.get();
}

void EffectChain::blit(GLuint srcTexture, int srcW, int srcH, GLuint dstFbo, int dstW, int dstH, const Material* m) {
  GlProgram* p = m ? effectProgram(m->shader) : nullptr;
  // A plain copy, an unregistered effect and a failed one all end up here, so the chain still
  // passes a picture on.
  if (!p) p = &copyProgram_;
  glBindFramebuffer(GL_FRAMEBUFFER, dstFbo);
  glViewport(0, 0, dstW, dstH);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  p->use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, srcTexture);
  // Equal sizes map pixel to pixel, so nearest is exact; stretching needs linear. The filter
  // belongs to the source texture, so it is set again on every pass.
  const GLint filter = srcW == dstW && srcH == dstH ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glUniform1i(p->loc("_MainTex"), 0);
  glUniform4f(p->loc("_MainTex_TexelSize"), 1.f / static_cast<float>(srcW), 1.f / static_cast<float>(srcH),
              static_cast<float>(srcW), static_cast<float>(srcH));
  if (m && p != &copyProgram_) {
    for (auto& [k, v] : m->floats) glUniform1f(p->loc(k), v);
    for (auto& [k, v] : m->vectors) glUniform4f(p->loc(k), v.x, v.y, v.z, 0.f);
    for (auto& [k, v] : m->colors) glUniform4f(p->loc(k), v.r, v.g, v.b, v.a);
  }
  // The triangle takes no vertex attributes, but a core profile still requires a bound vertex
  // array to draw.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace hr
