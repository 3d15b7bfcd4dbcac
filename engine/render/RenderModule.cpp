#include "engine/render/RenderModule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ImageEffectShader.h"
#include "engine/graphics/ImageStep.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextMesh.h"
#include "engine/render/detail/DynamicGeometry.h"
#include "engine/platform/detail/GlApi.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/render/detail/GpuCache.h"
#include "engine/render/detail/ShaderSources.h"
#include "engine/ui/UiRenderer.h"

namespace hr {

namespace {

// Per instance: the model matrix, then the normal matrix (3 columns of 3).
constexpr size_t kInstanceFloats = 16 + 9;
// Objects wider than this get no blob shadow: the road, the ground, big scenery.
constexpr float kMaxShadowCaster = 12.f;
// Nor do objects narrower than this (a flake, a spark, the eyes on a face): their blob is a
// smudge under nothing, or inside the blob of what they belong to.
constexpr float kMinShadowCaster = 0.5f;
// Meshes whose bounds cover less than this radius on screen, in pixels, are not drawn.
constexpr float kMinPixelRadius = 0.5f;
const Color kDefaultRim{1.f, 0.86f, 0.45f};

struct Plane {
  float a, b, c, d;
};

// The six frustum planes of a view-projection matrix (column-major m[col][row]).
void frustumPlanes(const Matrix4x4& vp, Plane (&out)[6]) {
  auto row = [&](int r) { return std::array<float, 4>{vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]}; };
  auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  const std::array<float, 4>* rows[3] = {&r0, &r1, &r2};
  for (int i = 0; i < 3; ++i) {
    const auto& r = *rows[i];
    out[i * 2] = {r3[0] + r[0], r3[1] + r[1], r3[2] + r[2], r3[3] + r[3]};
    out[i * 2 + 1] = {r3[0] - r[0], r3[1] - r[1], r3[2] - r[2], r3[3] - r[3]};
  }
}

bool visible(const Plane (&planes)[6], const Bounds& b) {
  Vector3 c = b.center, e = b.extents;
  for (const Plane& p : planes) {
    float d = p.a * c.x + p.b * c.y + p.c * c.z + p.d;
    float r = std::fabs(p.a) * e.x + std::fabs(p.b) * e.y + std::fabs(p.c) * e.z;
    if (d + r < 0.f) return false;
  }
  return true;
}

void setVec3(GlProgram& p, const char* name, Vector3 v) { glUniform3f(p.loc(name), v.x, v.y, v.z); }
void setColor3(GlProgram& p, const char* name, Color c) { glUniform3f(p.loc(name), c.r, c.g, c.b); }

// A round white disc, solid to `solid` of its radius and fading to the rim; `power` shapes
// the fade.
std::shared_ptr<Texture> softDisc(int size, float solid, float power) {
  auto t = std::make_shared<Texture>();
  t->width = t->height = size;
  t->repeat = false;
  t->pixels.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.f - 1.f;
      float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.f - 1.f;
      float r = std::sqrt(dx * dx + dy * dy);
      float a = std::pow(Mathf::Clamp01((1.f - r) / (1.f - solid)), power);
      size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
      t->pixels[i] = t->pixels[i + 1] = t->pixels[i + 2] = 255;
      t->pixels[i + 3] = static_cast<uint8_t>(a * 255.f + 0.5f);
    }
  return t;
}

// An offscreen picture: colour texture, with a depth buffer when the scene draws into it.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  void ensure(int w, int h, bool withDepth) {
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
  void release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
  }
};

struct MeshItem {
  Renderer* renderer;
  Mesh* mesh;
  Material* material;
  Matrix4x4 model;
  float distance;
};

}  // namespace

struct RenderModule::Impl {
  GpuCache cache;
  GlProgram meshProgram, flatProgram, dynProgram, skyProgram, copyProgram;
  struct Effect {
    std::unique_ptr<GlProgram> program;
    unsigned version = 0;
    bool failed = false;
  };
  std::unordered_map<std::string, Effect> effects;
  std::set<std::string> warned;
  GLuint emptyVao = 0, instanceVbo = 0, dynVao = 0, dynVbo = 0;
  int viewW = 0, viewH = 0;
  Target targets[2];
  std::shared_ptr<Texture> blob = softDisc(64, 0.45f, 1.5f), spark = softDisc(32, 0.f, 1.4f);
  std::vector<MeshItem> opaque, transparent, sharp;
  std::vector<float> instanceData;
  DynamicGeometry shadows, dynamic, ui;
  bool fontWarned = false;

  // Frame values shared by the passes.
  Matrix4x4 viewProj;
  Vector3 camPos;
  Vector3 lightDir{0.3f, -0.8f, 0.5f};
  Color lightColor{1, 1, 1};
  RenderSettings defaults;
  const RenderSettings* settings = &defaults;

  void warnOnce(const std::string& key, const std::string& msg) {
    if (warned.insert(key).second) Debug::LogWarning(msg);
  }

  int drawDynamic(DynamicGeometry& g, bool fog) {
    int calls = 0;
    if (g.empty()) return 0;
    glBindVertexArray(dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(DynamicGeometry::Vertex)),
                 g.vertices.data(), GL_STREAM_DRAW);
    dynProgram.use();
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(dynProgram.loc("u_tex"), 0);
    const RenderSettings& rs = *settings;
    setColor3(dynProgram, "u_fogColor", rs.fogColor);
    size_t i = 0;
    while (i < g.items.size()) {
      const auto& it = g.items[i];
      size_t first = it.first, count = it.count, j = i + 1;
      // Neighbours drawn the same way and laid out back to back go in one call.
      while (j < g.items.size() && g.items[j].texture == it.texture && g.items[j].blend == it.blend &&
             g.items[j].first == first + count) {
        count += g.items[j].count;
        ++j;
      }
      bool add = it.blend == BlendMode::Additive;
      glBlendFunc(GL_SRC_ALPHA, add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      glUniform4f(dynProgram.loc("u_fog"), rs.fogStart, rs.fogEnd, fog && rs.fog ? 1.f : 0.f, add ? 1.f : 0.f);
      glBindTexture(GL_TEXTURE_2D, cache.texture(it.texture));
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
      ++calls;
      i = j;
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return calls;
  }

  // The camera's image effects this frame, and the passes they asked for: pictures 0 and 1
  // are the two targets, kWindow the window. Kept between frames so a steady chain allocates
  // nothing.
  static constexpr int kWindow = 2;
  struct Pass {
    int src = 0, dst = 0;
    bool copy = true;
    Material material;
  };
  std::vector<Behaviour*> chain;
  std::vector<Pass> passes;
  size_t passCount = 0;
  int chainEnd = 0;  // the target holding the picture when no pass wrote the window

  // Runs each effect's image step on stand-ins of the pictures and keeps the passes it asks
  // for; each step reads the last picture written, and one that writes nothing passes it on.
  // True when some pass would change the picture.
  bool recordEffects(const std::vector<Behaviour*>& list, int w, int h) {
    passCount = 0;
    RenderTexture pictures[3];
    for (RenderTexture& p : pictures) p.width = w, p.height = h;
    ImageStep::BlitFn keep = [this, &pictures](const RenderTexture& src, RenderTexture& dst, const Material* m) {
      if (passCount == passes.size()) passes.emplace_back();
      Pass& p = passes[passCount++];
      p.src = static_cast<int>(&src - pictures);
      p.dst = static_cast<int>(&dst - pictures);
      p.copy = m == nullptr;
      if (m) p.material = *m;
    };
    int cur = 0;
    for (size_t k = 0; k < list.size(); ++k) {
      bool last = k + 1 == list.size();
      ImageStep step(&pictures[cur], &pictures[last ? kWindow : 1 - cur], keep);
      list[k]->OnRenderImage(step);
      if (step.blitCount() > 0 && !last) cur = 1 - cur;
    }
    chainEnd = cur;
    for (size_t k = 0; k < passCount; ++k)
      if (!passes[k].copy && !ImageEffectPassesThrough(passes[k].material, w, h)) return true;
    return false;
  }

  GlProgram* effectProgram(const std::string& name) {
    const std::string* src = FindImageEffectShader(name);
    if (!src) {
      warnOnce("fx:" + name, "Image effect shader '" + name + "' is not registered; the picture is copied");
      return nullptr;
    }
    Effect& e = effects[name];
    unsigned v = ImageEffectShaderVersion(name);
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

  // One full-screen pass from `src` into `dst` (0 = the window).
  void blit(GLuint srcTexture, int srcW, int srcH, GLuint dstFbo, int dstW, int dstH, const Material* m) {
    GlProgram* p = m ? effectProgram(m->shader) : nullptr;
    if (!p) p = &copyProgram;
    glBindFramebuffer(GL_FRAMEBUFFER, dstFbo);
    glViewport(0, 0, dstW, dstH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    p->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, srcTexture);
    glUniform1i(p->loc("_MainTex"), 0);
    glUniform4f(p->loc("_MainTex_TexelSize"), 1.f / static_cast<float>(srcW), 1.f / static_cast<float>(srcH),
                static_cast<float>(srcW), static_cast<float>(srcH));
    if (m && p != &copyProgram) {
      for (auto& [k, v] : m->floats) glUniform1f(p->loc(k), v);
      for (auto& [k, v] : m->vectors) glUniform4f(p->loc(k), v.x, v.y, v.z, 0.f);
      for (auto& [k, v] : m->colors) glUniform4f(p->loc(k), v.r, v.g, v.b, v.a);
    }
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
};

RenderModule::RenderModule(Engine& engine) : engine_(engine) { attach(); }

RenderModule::~RenderModule() { detach(); }

void RenderModule::attach() {
  if (impl_) return;
  impl_ = std::make_unique<Impl>();
  Impl& I = *impl_;
  std::string err;
  const std::string shade = shaders::kMeshShade;
  if (!I.meshProgram.build(shade + shaders::kMeshVertex, shade + shaders::kMeshFragment, err) ||
      !I.flatProgram.build("#define FLAT\n" + shade + shaders::kMeshVertex, shaders::kMeshFlatFragment, err) ||
      !I.dynProgram.build(shaders::kDynamicVertex, shaders::kDynamicFragment, err) ||
      !I.skyProgram.build(shaders::kSkyVertex, shaders::kSkyFragment, err) ||
      !I.copyProgram.build(shaders::kEffectVertex, std::string(shaders::kEffectFragmentHeader) + shaders::kCopyFragment,
                           err))
    Debug::LogError("Renderer shaders failed to build: " + err);
  glGenVertexArrays(1, &I.emptyVao);
  glGenBuffers(1, &I.instanceVbo);
  glGenVertexArrays(1, &I.dynVao);
  glGenBuffers(1, &I.dynVbo);
  glBindVertexArray(I.dynVao);
  glBindBuffer(GL_ARRAY_BUFFER, I.dynVbo);
  using V = DynamicGeometry::Vertex;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(offsetof(V, color)));
  glBindVertexArray(0);
  I.viewW = engine_.screenWidth();
  I.viewH = engine_.screenHeight();
  engine_.setDrawing(true);
}

void RenderModule::detach() {
  if (!impl_) return;
  engine_.setDrawing(false);
  Impl& I = *impl_;
  I.targets[0].release();
  I.targets[1].release();
  glDeleteVertexArrays(1, &I.emptyVao);
  glDeleteVertexArrays(1, &I.dynVao);
  glDeleteBuffers(1, &I.instanceVbo);
  glDeleteBuffers(1, &I.dynVbo);
  impl_.reset();
}

void RenderModule::setViewport(int width, int height) {
  if (!impl_) return;
  impl_->viewW = std::max(1, width);
  impl_->viewH = std::max(1, height);
}

std::vector<uint8_t> RenderModule::readPixels(int& width, int& height) const {
  width = height = 0;
  if (!impl_) return {};
  width = impl_->viewW;
  height = impl_->viewH;
  std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // The screen is opaque, whatever alpha a window with an alpha channel was left with.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return px;
}

void RenderModule::flush() {
  if (impl_) glFlush();
}

void RenderModule::render() {
  if (!impl_) return;
  Impl& I = *impl_;
  stats_ = {};
  I.cache.collect();
  const int W = I.viewW, H = I.viewH;

  // --- gather the scene in one walk ---
  Camera* cam = Camera::main();
  I.settings = &I.defaults;
  const Light* light = nullptr;
  I.opaque.clear();
  I.transparent.clear();
  I.sharp.clear();
  I.shadows.clear();
  I.dynamic.clear();
  std::vector<MeshRenderer*> meshes;
  std::vector<SpriteRenderer*> sprites;
  std::vector<ParticleSystem*> particles;
  std::vector<TextMesh*> texts;
  std::vector<LineRenderer*> lines;
  bool settingsFound = false;
  for (const auto& go : engine_.objects()) {
    if (!go->activeInHierarchy() || go->isTemplate()) continue;
    for (const auto& c : go->components()) {
      Component* comp = c.get();
      if (!comp->alive()) continue;
      if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
        if (mr->enabled) meshes.push_back(mr);
      } else if (auto* sr = dynamic_cast<SpriteRenderer*>(comp)) {
        if (sr->enabled) sprites.push_back(sr);
      } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp)) {
        if (ps->enabled() && ps->particleCount() > 0) particles.push_back(ps);
      } else if (auto* tm = dynamic_cast<TextMesh*>(comp)) {
        if (tm->enabled) texts.push_back(tm);
      } else if (auto* lr = dynamic_cast<LineRenderer*>(comp)) {
        if (lr->enabled) lines.push_back(lr);
      } else if (auto* l = dynamic_cast<Light*>(comp)) {
        if (!light && l->enabled) light = l;
      } else if (auto* rs = dynamic_cast<RenderSettings*>(comp)) {
        if (!settingsFound) I.settings = rs, settingsFound = true;
      }
    }
  }
  const RenderSettings& rs = *I.settings;
  if (light) {
    I.lightDir = light->transform()->forward().normalized();
    I.lightColor = light->color * light->intensity;
  } else {
    I.lightDir = Vector3(0.35f, -0.8f, 0.45f).normalized();
    I.lightColor = Color(1.f, 0.97f, 0.9f);
  }

  // --- where the scene goes: the window, or the first picture of the effect chain. The
  // effects are asked first; when every pass they ask for leaves the picture as it is (a blur
  // at rest), the scene goes straight into the window and no pass runs ---
  I.chain.clear();
  if (cam)
    for (Behaviour* b : engine_.imageSteps())
      if (b && b->alive() && b->gameObject() == cam->gameObject() && b->isActiveAndEnabled()) I.chain.push_back(b);
  const bool throughEffects = !I.chain.empty() && I.recordEffects(I.chain, W, H);
  if (throughEffects) {
    I.targets[0].ensure(W, H, true);
    I.targets[1].ensure(W, H, false);
    glBindFramebuffer(GL_FRAMEBUFFER, I.targets[0].fbo);
  } else {
    if (beforeDraw) beforeDraw();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, W, H);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  Color bg = cam ? cam->backgroundColor : Color(0.08f, 0.09f, 0.12f);
  // Through image effects the alpha channel is the sharp mask: cleared to 0, left alone by the
  // scene, and set to 1 over the sharp renderers once everything else is drawn.
  const bool mask = throughEffects;
  glClearColor(bg.r, bg.g, bg.b, mask ? 0.f : 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (mask) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

  if (cam) {
    Matrix4x4 proj = cam->projectionMatrix();
    Matrix4x4 view = cam->worldToCameraMatrix();
    I.viewProj = proj * view;
    I.camPos = cam->transform()->position();
    Plane planes[6];
    frustumPlanes(I.viewProj, planes);
    DynamicGeometry::View dv;
    dv.position = I.camPos;
    dv.right = cam->transform()->right();
    dv.up = cam->transform()->up();
    dv.forward = cam->transform()->forward();
    dv.pixelsPerUnitAtOne =
        static_cast<float>(H) * 0.5f / std::tan(cam->fieldOfView * Mathf::Deg2Rad * 0.5f);
    dv.screenHeight = static_cast<float>(H);

    // --- meshes ---
    for (MeshRenderer* mr : meshes) {
      auto* mf = mr->GetComponent<MeshFilter>();
      if (!mf || !mf->mesh || mf->mesh->indices.empty()) continue;
      Bounds b = mr->bounds();
      if (!visible(planes, b)) continue;
      // Smaller on screen than a pixel across (a far racer's eyes): its triangles would cost
      // the vertex stage and draw nothing one could see.
      const float distance = Vector3::Distance(b.center, I.camPos);
      if (b.extents.magnitude() * dv.pixelsPerUnitAtOne < kMinPixelRadius * distance) continue;
      Material* mat = mr->materials.empty() || !mr->materials[0] ? nullptr : mr->materials[0].get();
      static Material fallback;
      if (!mat) mat = &fallback;
      const bool far = mf->farMesh && !mf->farMesh->indices.empty() && distance > mf->farDistance;
      MeshItem it{mr, far ? mf->farMesh.get() : mf->mesh.get(), mat, mr->transform()->localToWorldMatrix(), distance};
      (mat->transparent || mat->color.a < 0.999f ? I.transparent : I.opaque).push_back(it);
      if (mr->keepSharp && mask) I.sharp.push_back(it);

      // Blob shadow on the ground below.
      if (mr->castShadows && !mat->transparent) {
        Vector3 size = b.size();
        float wide = std::max(size.x, size.z);
        if (wide > kMaxShadowCaster || wide < kMinShadowCaster || size.y < 0.05f * wide) continue;
        Vector3 ground{b.center.x, b.min().y, b.center.z}, normal = Vector3::up();
        float height = 0.f;
        if (groundProbe) {
          Vector3 hit, n;
          if (!groundProbe(Vector3(b.center.x, b.min().y + 0.05f, b.center.z), hit, n)) continue;
          height = std::max(0.f, b.min().y - hit.y);
          ground = hit;
          normal = n.normalized();
        }
        float fade = Mathf::Clamp01(1.f - height / 8.f);
        if (fade <= 0.f) continue;
        float radius = wide * 0.62f * (1.f + height * 0.08f);
        Vector3 t1 = Vector3::Cross(normal, std::fabs(normal.z) < 0.9f ? Vector3::forward() : Vector3::right())
                         .normalized() * radius;
        Vector3 t2 = Vector3::Cross(normal, t1).normalized() * radius;
        Vector3 c = ground + normal * 0.04f;
        I.shadows.begin(I.blob.get(), BlendMode::Alpha, 0.f);
        Vector3 q[4] = {c - t1 - t2, c - t1 + t2, c + t1 + t2, c + t1 - t2};
        I.shadows.quad(q, {0, 0}, {1, 1}, Color(0.02f, 0.03f, 0.08f, 0.6f * fade));
      }
    }
    std::sort(I.opaque.begin(), I.opaque.end(), [](const MeshItem& a, const MeshItem& b) {
      if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
      if (a.material != b.material) return a.material < b.material;
      if (a.mesh != b.mesh) return a.mesh < b.mesh;
      return a.distance < b.distance;
    });
    std::sort(I.transparent.begin(), I.transparent.end(),
              [](const MeshItem& a, const MeshItem& b) { return a.distance > b.distance; });
    // The mask pass draws shapes, not colours: the same mesh drawn the same way is one call.
    auto maskKey = [](const MeshItem& a) {
      return std::tuple(a.material->mainTexture != nullptr, a.material->doubleSided, a.mesh);
    };
    std::sort(I.sharp.begin(), I.sharp.end(),
              [&](const MeshItem& a, const MeshItem& b) { return maskKey(a) < maskKey(b); });

    I.instanceData.clear();
    I.instanceData.reserve((I.opaque.size() + I.transparent.size() + I.sharp.size()) * kInstanceFloats);
    for (auto* list : {&I.opaque, &I.transparent, &I.sharp})
      for (const MeshItem& it : *list) {
        I.instanceData.insert(I.instanceData.end(), it.model.data(), it.model.data() + 16);
        Matrix4x4 inv = it.model.inverse();
        for (int c = 0; c < 3; ++c)  // column c of the transpose is row c of the inverse
          for (int r = 0; r < 3; ++r) I.instanceData.push_back(inv.m[r][c]);
      }
    glBindBuffer(GL_ARRAY_BUFFER, I.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(I.instanceData.size() * sizeof(float)),
                 I.instanceData.data(), GL_STREAM_DRAW);

    // Both mesh programs get the frame's values; each batch then uses the one it needs.
    for (GlProgram* p : {&I.meshProgram, &I.flatProgram}) {
      p->use();
      glUniformMatrix4fv(p->loc("u_viewProj"), 1, GL_FALSE, I.viewProj.data());
      setVec3(*p, "u_camPos", I.camPos);
      setVec3(*p, "u_lightDir", I.lightDir);
      setColor3(*p, "u_lightColor", I.lightColor);
      setColor3(*p, "u_ambientSky", rs.ambient);
      setColor3(*p, "u_ambientGround", rs.ambient * 0.55f);
      glUniform4f(p->loc("u_fog"), rs.fogStart, rs.fogEnd, rs.fog ? 1.f : 0.f, 0.f);
      setColor3(*p, "u_fogColor", rs.fogColor);
    }
    I.meshProgram.use();
    glUniform1i(I.meshProgram.loc("u_tex"), 0);
    glActiveTexture(GL_TEXTURE0);

    size_t instanceBase = 0;
    // Neighbours of one mesh and material go in one instanced call (SameMaterial); for the sharp
    // mask (SameShape) one mesh drawn the same way is enough, whatever its colour.
    enum class Batch { None, SameMaterial, SameShape };
    auto drawList = [&](std::vector<MeshItem>& list, Batch batch) {
      GlProgram* current = nullptr;
      size_t i = 0;
      while (i < list.size()) {
        size_t j = i + 1;
        if (batch == Batch::SameMaterial)
          while (j < list.size() && list[j].mesh == list[i].mesh && list[j].material == list[i].material) ++j;
        if (batch == Batch::SameShape)
          while (j < list.size() && maskKey(list[j]) == maskKey(list[i])) ++j;
        const Material& m = *list[i].material;
        const GpuCache::MeshGpu& g = I.cache.mesh(*list[i].mesh);
        // Untextured meshes finish their colour per vertex (the flat program).
        GlProgram& mp = m.mainTexture ? I.meshProgram : I.flatProgram;
        if (&mp != current) mp.use(), current = &mp;
        if (m.doubleSided)
          glDisable(GL_CULL_FACE);
        else
          glEnable(GL_CULL_FACE);
        glUniform4f(mp.loc("u_color"), m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform1f(mp.loc("u_rimLerp"), m.GetFloat("_RimLerp"));
        setColor3(mp, "u_rimColor", m.colors.count("_RimColor") ? m.GetColor("_RimColor") : kDefaultRim);
        bool unlit = m.shader == "Unlit" || m.shader == "Sprite" || m.shader == "Particle";
        glUniform1f(mp.loc("u_unlit"), unlit ? 1.f : 0.f);
        glUniform1i(mp.loc("u_twoSided"), m.doubleSided ? 1 : 0);
        if (m.mainTexture) glBindTexture(GL_TEXTURE_2D, I.cache.texture(m.mainTexture.get()));
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, I.instanceVbo);
        const size_t stride = kInstanceFloats * sizeof(float), base = (instanceBase + i) * stride;
        for (int k = 0; k < 7; ++k) {
          GLuint loc = static_cast<GLuint>(4 + k);
          size_t offset = k < 4 ? static_cast<size_t>(k) * 16 : 64 + static_cast<size_t>(k - 4) * 12;
          glEnableVertexAttribArray(loc);
          glVertexAttribPointer(loc, k < 4 ? 4 : 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                                reinterpret_cast<void*>(base + offset));
          glVertexAttribDivisor(loc, 1);
        }
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
        ++stats_.drawCalls;
        stats_.meshes += static_cast<int>(j - i);
        if (batch != Batch::SameShape) stats_.triangles += static_cast<long>(g.indexCount / 3) * static_cast<long>(j - i);
        i = j;
      }
      instanceBase += list.size();
    };
    glEnable(GL_CULL_FACE);
    drawList(I.opaque, Batch::SameMaterial);

    // The sky after the opaque meshes, at the far plane: only pixels nothing covered pay for it.
    if (cam->clearSkybox) {
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      I.skyProgram.use();
      glUniformMatrix4fv(I.skyProgram.loc("u_invViewProj"), 1, GL_FALSE, I.viewProj.inverse().data());
      setVec3(I.skyProgram, "u_camPos", I.camPos);
      setColor3(I.skyProgram, "u_top", rs.skyTop);
      setColor3(I.skyProgram, "u_horizon", rs.skyHorizon);
      setColor3(I.skyProgram, "u_ground", rs.fog ? rs.fogColor : rs.skyHorizon);
      glUniform4f(I.skyProgram.loc("u_fog"), rs.fogColor.r, rs.fogColor.g, rs.fogColor.b, rs.fog ? 1.f : 0.f);
      setVec3(I.skyProgram, "u_lightDir", I.lightDir);
      setColor3(I.skyProgram, "u_lightColor", I.lightColor);
      // Cells of about 48 pixels: the gradient is smooth at that size.
      const int columns = std::max(4, W / 48), rows = std::max(4, H / 48);
      glUniform2f(I.skyProgram.loc("u_cells"), static_cast<float>(columns), static_cast<float>(rows));
      glBindVertexArray(I.emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, columns * rows * 6);
      ++stats_.drawCalls;
      glDepthMask(GL_TRUE);
    }

    // Shadows darken what is already drawn; they never write depth.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -2.f);
    I.dynProgram.use();
    glUniformMatrix4fv(I.dynProgram.loc("u_viewProj"), 1, GL_FALSE, I.viewProj.data());
    setVec3(I.dynProgram, "u_camPos", I.camPos);
    stats_.drawCalls += I.drawDynamic(I.shadows, true);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // See-through meshes, far to near.
    drawList(I.transparent, Batch::None);

    // Sprites, particles, labels and lines, far to near.
    for (SpriteRenderer* s : sprites)
      if (visible(planes, s->bounds())) I.dynamic.addSprite(*s, dv), ++stats_.sprites;
    for (ParticleSystem* ps : particles)
      if (visible(planes, ps->bounds())) {
        I.dynamic.addParticles(*ps, dv, I.spark.get());
        stats_.particles += ps->particleCount();
      }
    for (TextMesh* t : texts) {
      if (!I.dynamic.addText(*t, dv)) {
        if (!I.fontWarned) Debug::LogWarning("3D text labels are not drawn: the default font is missing");
        I.fontWarned = true;
      } else {
        ++stats_.texts;
      }
    }
    for (LineRenderer* l : lines) I.dynamic.addLine(*l, dv);
    I.dynamic.sortBackToFront();
    I.dynProgram.use();
    stats_.drawCalls += I.drawDynamic(I.dynamic, true);

    // The sharp mask: the sharp meshes again, alpha only, where their depth is the nearest.
    if (!I.sharp.empty()) {
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
      glDisable(GL_BLEND);
      drawList(I.sharp, Batch::SameShape);
    }
    glDepthMask(GL_TRUE);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  // --- the effects' passes, as they asked for them; the last picture reaches the window ---
  if (throughEffects) {
    // The scene went into a picture of its own: the last frame leaves the window only now,
    // so the rasteriser finished it while this one's scene was being handed over.
    if (beforeDraw) beforeDraw();
    bool onWindow = false;
    for (size_t k = 0; k < I.passCount; ++k) {
      const Impl::Pass& p = I.passes[k];
      GLuint dst = p.dst == Impl::kWindow ? 0 : I.targets[p.dst].fbo;
      I.blit(I.targets[p.src].color, W, H, dst, W, H, p.copy ? nullptr : &p.material);
      onWindow |= p.dst == Impl::kWindow;
      ++stats_.drawCalls;
    }
    if (!onWindow) I.blit(I.targets[I.chainEnd].color, W, H, 0, W, H, nullptr);
  }

  // --- the interface on top, in engine screen pixels ---
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, W, H);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  UiDrawList list;
  CollectUi(engine_, list);
  I.ui.clear();
  auto addQuads = [&](const UiDrawList& l) {
    for (const UiQuad& q : l.quads) {
      I.ui.begin(q.texture.get(), BlendMode::Alpha, 0.f);
      Vector3 c[4] = {q.corners[0], q.corners[1], q.corners[2], q.corners[3]};
      I.ui.quad(c, q.uv0, q.uv1, q.color);
    }
  };
  addQuads(list);
  addQuads(overlay_);
  stats_.uiQuads = static_cast<int>(I.ui.items.size());
  if (!I.ui.empty()) {
    float sw = static_cast<float>(std::max(1, engine_.screenWidth()));
    float sh = static_cast<float>(std::max(1, engine_.screenHeight()));
    Matrix4x4 ortho = Matrix4x4::Ortho(0.f, sw, 0.f, sh, -1.f, 1.f);
    I.dynProgram.use();
    glUniformMatrix4fv(I.dynProgram.loc("u_viewProj"), 1, GL_FALSE, ortho.data());
    setVec3(I.dynProgram, "u_camPos", Vector3::zero());
    stats_.drawCalls += I.drawDynamic(I.ui, false);
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace hr
