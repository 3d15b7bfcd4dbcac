#include "engine/render/RenderModule.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Gizmos.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextMesh.h"
#include "engine/render/detail/DynamicGeometry.h"
#include "engine/render/detail/EffectChain.h"
#include "engine/platform/detail/GlApi.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/render/detail/GpuCache.h"
#include "engine/render/detail/SceneScale.h"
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

struct MeshItem {
  Renderer* renderer;
  Mesh* mesh;
  Material* material;
  Matrix4x4 model;
  float distance;  // of the bounds' centre from the camera
  float nearest;   // of the bounds' nearest point (0 with the camera inside)
};

// The nearest point of `b` to `p`, or `p` inside it.
Vector3 closestPoint(const Bounds& b, Vector3 p) {
  const Vector3 lo = b.min(), hi = b.max();
  return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

// Neighbours of one mesh and material go in one instanced call (SameMaterial); for the sharp
// mask (SameShape) one mesh drawn the same way is enough, whatever its colour.
enum class Batch { None, SameMaterial, SameShape };

// The mask pass draws shapes, not colours: the same mesh drawn the same way is one call.
auto maskKey(const MeshItem& a) { return std::tuple(a.material->mainTexture != nullptr, a.material->doubleSided, a.mesh); }

}  // namespace

// The GL side of the module and the frame's working lists. render() runs the passes below
// in order; each pass is one function.
struct RenderModule::Impl {
  GpuCache cache;
  GlProgram meshProgram, flatProgram, dynProgram, skyProgram, sunProgram;
  GLuint emptyVao = 0, instanceVbo = 0, dynVao = 0, dynVbo = 0;
  std::unique_ptr<EffectChain> effects;
  int viewW = 0, viewH = 0;
  // The scene's own size: the window's, or less while the frames are too slow for it.
  int sceneW = 0, sceneH = 0;
  bool scaled = false;  // this frame's scene went into a picture of its own only to be stretched
  SceneScale sceneScale;
  std::chrono::steady_clock::time_point lastFrame;
  bool framed = false;
  std::shared_ptr<Texture> blob = softDisc(64, 0.45f, 1.5f), spark = softDisc(32, 0.f, 1.4f);
  std::vector<MeshItem> opaque, transparent, sharp, scratch;
  std::vector<float> instanceData;
  DynamicGeometry shadows, dynamic, ui;
  std::vector<Behaviour*> chain;
  bool fontWarned = false;

  // Frame values shared by the passes.
  RenderStats* stats = nullptr;
  Camera* cam = nullptr;
  bool mask = false;  // through image effects: the alpha channel carries the sharp mask
  Matrix4x4 viewProj;
  Vector3 camPos;
  Plane planes[6];
  DynamicGeometry::View view;
  Vector3 lightDir{0.3f, -0.8f, 0.5f};
  Color lightColor{1, 1, 1};
  RenderSettings defaults;
  const RenderSettings* settings = &defaults;
  size_t instanceBase = 0;  // instances of the lists drawn so far this frame

  void lightAndLook(const RenderScene& scene);
  void sceneSize(bool automatic, float fixed);
  bool beginTarget(Engine& engine, const std::function<void()>& beforeDraw);
  void setView();
  void cullMeshes(const RenderScene& scene, const RenderModule& owner);
  void nearGroupsFirst();
  void blobShadow(const Bounds& b, const RenderModule& owner);
  void uploadInstances();
  void setMeshUniforms();
  void drawMeshes(std::vector<MeshItem>& list, Batch batch);
  void drawSky();
  void drawShadows();
  void drawSeeThrough(const RenderScene& scene);
  void drawSharpMask();
  void drawInterface(Engine& engine, const UiDrawList& under, const UiDrawList& overlay);
  void addGizmos(Engine& engine, float width, UiDrawList& out) const;
  int drawDynamic(DynamicGeometry& g, bool fog);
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
      !I.sunProgram.build(shaders::kSunVertex, shaders::kSunFragment, err))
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
  I.effects = std::make_unique<EffectChain>(I.emptyVao);
  I.viewW = engine_.screenWidth();
  I.viewH = engine_.screenHeight();
  engine_.setDrawing(true);
}

void RenderModule::detach() {
  if (!impl_) return;
  engine_.setDrawing(false);
  Impl& I = *impl_;
  I.effects.reset();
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

float RenderModule::sceneScale() const {
  return impl_ && impl_->viewW > 0 ? static_cast<float>(impl_->sceneW) / static_cast<float>(impl_->viewW) : 1.f;
}

void RenderModule::flush() {
  if (impl_) glFlush();
}

// The frame, pass by pass. Everything drawn comes from the scene's lists, which renderers,
// lights and cameras join when enabled: no object is walked here.
void RenderModule::render() {
  if (!impl_) return;
  Impl& I = *impl_;
  stats_ = {};
  I.stats = &stats_;
  I.cache.collect();
  RenderScene& scene = RenderScene::of(engine_);
  I.cam = scene.mainCamera();
  I.lightAndLook(scene);
  I.sceneSize(autoSceneScale, fixedSceneScale);
  const bool throughEffects = I.beginTarget(engine_, beforeDraw);
  if (I.cam) {
    I.setView();
    I.cullMeshes(scene, *this);
    I.uploadInstances();
    I.setMeshUniforms();
    glEnable(GL_CULL_FACE);
    I.drawMeshes(I.opaque, Batch::SameMaterial);
    // The sky after the opaque meshes, at the far plane: only pixels nothing covered pay for it.
    if (I.cam->clearSkybox) I.drawSky();
    I.drawShadows();
    // See-through meshes, far to near.
    I.drawMeshes(I.transparent, Batch::None);
    I.drawSeeThrough(scene);
    I.drawSharpMask();
    glDepthMask(GL_TRUE);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (throughEffects) {
    // The scene went into a picture of its own: the last frame leaves the window only now,
    // so the rasteriser finished it while this one's scene was being handed over.
    if (beforeDraw) beforeDraw();
    stats_.drawCalls += I.effects->run(I.sceneW, I.sceneH, I.viewW, I.viewH);
  } else if (I.scaled) {
    if (beforeDraw) beforeDraw();
    I.effects->present(I.sceneW, I.sceneH, I.viewW, I.viewH);
    ++stats_.drawCalls;
  }
  // The editor's lines and the underlay go over the scene, under the canvases.
  UiDrawList under;
  if (drawGizmos) I.addGizmos(engine_, gizmoWidth, under);
  under.quads.insert(under.quads.end(), underlay_.quads.begin(), underlay_.quads.end());
  I.drawInterface(engine_, under, overlay_);
  I.stats = nullptr;
}

// The first light and look of the scene, or the defaults.
void RenderModule::Impl::lightAndLook(const RenderScene& scene) {
  settings = scene.look() ? scene.look() : &defaults;
  if (const Light* light = scene.light()) {
    lightDir = light->transform()->forward().normalized();
    lightColor = light->color * light->intensity;
  } else {
    lightDir = Vector3(0.35f, -0.8f, 0.45f).normalized();
    lightColor = Color(1.f, 0.97f, 0.9f);
  }
}

// The scene's size for this frame, from the time since the last one when it follows the
// frame time.
void RenderModule::Impl::sceneSize(bool automatic, float fixed) {
  const auto now = std::chrono::steady_clock::now();
  if (automatic && framed) sceneScale.frame(std::chrono::duration<double>(now - lastFrame).count());
  lastFrame = now;
  framed = true;
  const float s = automatic ? sceneScale.scale() : std::clamp(fixed, 0.1f, 1.f);
  sceneW = std::max(1, static_cast<int>(std::lround(static_cast<float>(viewW) * s)));
  sceneH = std::max(1, static_cast<int>(std::lround(static_cast<float>(viewH) * s)));
}

// Where the scene goes: the window, or the first picture of the effect chain (or a picture
// of its own when it is drawn smaller than the window). The effects
// are asked first; when every pass they ask for leaves the picture as it is (a blur at
// rest), the scene goes straight into the window and no pass runs. True through effects.
bool RenderModule::Impl::beginTarget(Engine& engine, const std::function<void()>& beforeDraw) {
  chain.clear();
  if (cam)
    for (Behaviour* b : engine.imageSteps())
      if (b && b->alive() && b->gameObject() == cam->gameObject() && b->isActiveAndEnabled()) chain.push_back(b);
  const bool throughEffects = !chain.empty() && effects->record(chain, viewW, viewH);
  scaled = !throughEffects && (sceneW != viewW || sceneH != viewH);
  if (throughEffects || scaled) {
    effects->bindScene(sceneW, sceneH);
  } else {
    if (beforeDraw) beforeDraw();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, sceneW, sceneH);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  Color bg = cam ? cam->backgroundColor : Color(0.08f, 0.09f, 0.12f);
  // Through image effects the alpha channel is the sharp mask: cleared to 0, left alone by the
  // scene, and set to 1 over the sharp renderers once everything else is drawn.
  mask = throughEffects;
  glClearColor(bg.r, bg.g, bg.b, mask ? 0.f : 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (mask) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  return throughEffects;
}

// The camera's matrices, frustum and facing for this frame.
void RenderModule::Impl::setView() {
  viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
  camPos = cam->transform()->position();
  frustumPlanes(viewProj, planes);
  view.position = camPos;
  view.right = cam->transform()->right();
  view.up = cam->transform()->up();
  view.forward = cam->transform()->forward();
  view.pixelsPerUnitAtOne = static_cast<float>(viewH) * 0.5f / std::tan(cam->fieldOfView * Mathf::Deg2Rad * 0.5f);
  view.screenHeight = static_cast<float>(viewH);
  instanceBase = 0;
}

// The meshes in view, sorted into the opaque, see-through and sharp lists, and the blob
// shadows of those that cast one.
void RenderModule::Impl::cullMeshes(const RenderScene& scene, const RenderModule& owner) {
  opaque.clear();
  transparent.clear();
  sharp.clear();
  shadows.clear();
  static Material fallback;
  for (MeshRenderer* mr : scene.meshes()) {
    const MeshFilter* mf = mr->filter();
    if (!mf || !mf->mesh || mf->mesh->indices.empty()) continue;
    const Matrix4x4 model = mr->transform()->localToWorldMatrix();
    const Bounds b = Renderer::WorldBounds(model, mf->mesh->bounds());
    if (!visible(planes, b)) continue;
    // Smaller on screen than a pixel across (a far racer's eyes): its triangles would cost
    // the vertex stage and draw nothing one could see.
    const float distance = Vector3::Distance(b.center, camPos);
    if (b.extents.magnitude() * view.pixelsPerUnitAtOne < kMinPixelRadius * distance) continue;
    Material* mat = mr->materials.empty() || !mr->materials[0] ? &fallback : mr->materials[0].get();
    const bool far = mf->farMesh && !mf->farMesh->indices.empty() && distance > mf->farDistance;
    MeshItem it{mr, far ? mf->farMesh.get() : mf->mesh.get(), mat, model, distance,
                Vector3::Distance(closestPoint(b, camPos), camPos)};
    (mat->transparent || mat->color.a < 0.999f ? transparent : opaque).push_back(it);
    if (mr->keepSharp && mask) sharp.push_back(it);
    if (mr->castShadows && !mat->transparent) blobShadow(b, owner);
  }
  std::sort(opaque.begin(), opaque.end(), [](const MeshItem& a, const MeshItem& b) {
    if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.distance < b.distance;
  });
  nearGroupsFirst();
  std::sort(transparent.begin(), transparent.end(),
            [](const MeshItem& a, const MeshItem& b) { return a.distance > b.distance; });
  std::sort(sharp.begin(), sharp.end(), [](const MeshItem& a, const MeshItem& b) { return maskKey(a) < maskKey(b); });
}

// Reorders the sorted opaque list's runs of one mesh and material (one instanced call each)
// nearest run first within each queue: the rasteriser's depth test then skips the pixels of
// what lies behind what is already drawn, instead of shading them and drawing over them.
void RenderModule::Impl::nearGroupsFirst() {
  struct Run {
    int queue;
    float nearest;
    size_t from, to;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < opaque.size();) {
    Run r{opaque[i].material->renderQueue, opaque[i].nearest, i, i + 1};
    while (r.to < opaque.size() && opaque[r.to].mesh == opaque[i].mesh && opaque[r.to].material == opaque[i].material)
      r.nearest = std::min(r.nearest, opaque[r.to++].nearest);
    runs.push_back(r);
    i = r.to;
  }
  std::stable_sort(runs.begin(), runs.end(),
                   [](const Run& a, const Run& b) { return std::tie(a.queue, a.nearest) < std::tie(b.queue, b.nearest); });
  scratch.clear();
  for (const Run& r : runs)
    scratch.insert(scratch.end(), opaque.begin() + static_cast<long>(r.from), opaque.begin() + static_cast<long>(r.to));
  opaque.swap(scratch);
}

// A blob shadow on the ground below a mesh of these bounds, unless it is too big, too small,
// too flat or too high above the ground for one.
void RenderModule::Impl::blobShadow(const Bounds& b, const RenderModule& owner) {
  Vector3 size = b.size();
  float wide = std::max(size.x, size.z);
  if (wide > kMaxShadowCaster || wide < kMinShadowCaster || size.y < 0.05f * wide) return;
  Vector3 ground{b.center.x, b.min().y, b.center.z}, normal = Vector3::up();
  float height = 0.f;
  if (owner.groundProbe) {
    Vector3 hit, n;
    if (!owner.groundProbe(Vector3(b.center.x, b.min().y + 0.05f, b.center.z), hit, n)) return;
    height = std::max(0.f, b.min().y - hit.y);
    ground = hit;
    normal = n.normalized();
  }
  float fade = Mathf::Clamp01(1.f - height / 8.f);
  if (fade <= 0.f) return;
  float radius = wide * 0.62f * (1.f + height * 0.08f);
  Vector3 t1 =
      Vector3::Cross(normal, std::fabs(normal.z) < 0.9f ? Vector3::forward() : Vector3::right()).normalized() * radius;
  Vector3 t2 = Vector3::Cross(normal, t1).normalized() * radius;
  Vector3 c = ground + normal * 0.04f;
  shadows.begin(blob.get(), BlendMode::Alpha, 0.f);
  Vector3 q[4] = {c - t1 - t2, c - t1 + t2, c + t1 + t2, c + t1 - t2};
  shadows.quad(q, {0, 0}, {1, 1}, Color(0.02f, 0.03f, 0.08f, 0.6f * fade));
}

// Every instance of the three mesh lists, in drawing order, into one buffer.
void RenderModule::Impl::uploadInstances() {
  instanceData.clear();
  instanceData.reserve((opaque.size() + transparent.size() + sharp.size()) * kInstanceFloats);
  for (auto* list : {&opaque, &transparent, &sharp})
    for (const MeshItem& it : *list) {
      instanceData.insert(instanceData.end(), it.model.data(), it.model.data() + 16);
      Matrix4x4 inv = it.model.inverse();
      for (int c = 0; c < 3; ++c)  // column c of the transpose is row c of the inverse
        for (int r = 0; r < 3; ++r) instanceData.push_back(inv.m[r][c]);
    }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
               GL_STREAM_DRAW);
}

// Both mesh programs get the frame's values; each batch then uses the one it needs.
void RenderModule::Impl::setMeshUniforms() {
  const RenderSettings& rs = *settings;
  for (GlProgram* p : {&meshProgram, &flatProgram}) {
    p->use();
    glUniformMatrix4fv(p->loc("u_viewProj"), 1, GL_FALSE, viewProj.data());
    setVec3(*p, "u_camPos", camPos);
    setVec3(*p, "u_lightDir", lightDir);
    setColor3(*p, "u_lightColor", lightColor);
    setColor3(*p, "u_ambientSky", rs.ambient);
    setColor3(*p, "u_ambientGround", rs.ambient * 0.55f);
    glUniform4f(p->loc("u_fog"), rs.fogStart, rs.fogEnd, rs.fog ? 1.f : 0.f, 0.f);
    setColor3(*p, "u_fogColor", rs.fogColor);
  }
  meshProgram.use();
  glUniform1i(meshProgram.loc("u_tex"), 0);
  glActiveTexture(GL_TEXTURE0);
}

// One of the mesh lists, in its order, batched as `batch` allows; its instances follow the
// lists drawn before it in the instance buffer.
void RenderModule::Impl::drawMeshes(std::vector<MeshItem>& list, Batch batch) {
  GlProgram* current = nullptr;
  size_t i = 0;
  while (i < list.size()) {
    size_t j = i + 1;
    if (batch == Batch::SameMaterial)
      while (j < list.size() && list[j].mesh == list[i].mesh && list[j].material == list[i].material) ++j;
    if (batch == Batch::SameShape)
      while (j < list.size() && maskKey(list[j]) == maskKey(list[i])) ++j;
    const Material& m = *list[i].material;
    const GpuCache::MeshGpu& g = cache.mesh(*list[i].mesh);
    // Untextured meshes finish their colour per vertex (the flat program).
    GlProgram& mp = m.mainTexture ? meshProgram : flatProgram;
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
    if (m.mainTexture) glBindTexture(GL_TEXTURE_2D, cache.texture(m.mainTexture.get()));
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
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
    ++stats->drawCalls;
    stats->meshes += static_cast<int>(j - i);
    if (batch != Batch::SameShape) {
      stats->triangles += static_cast<long>(g.indexCount / 3) * static_cast<long>(j - i);
      stats->vertices += static_cast<long>(g.vertexCount) * static_cast<long>(j - i);
    }
    i = j;
  }
  instanceBase += list.size();
}

void RenderModule::Impl::drawSky() {
  const RenderSettings& rs = *settings;
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  skyProgram.use();
  glUniformMatrix4fv(skyProgram.loc("u_invViewProj"), 1, GL_FALSE, viewProj.inverse().data());
  setVec3(skyProgram, "u_camPos", camPos);
  setColor3(skyProgram, "u_top", rs.skyTop);
  setColor3(skyProgram, "u_horizon", rs.skyHorizon);
  setColor3(skyProgram, "u_ground", rs.fog ? rs.fogColor : rs.skyHorizon);
  glUniform4f(skyProgram.loc("u_fog"), rs.fogColor.r, rs.fogColor.g, rs.fogColor.b, rs.fog ? 1.f : 0.f);
  setVec3(skyProgram, "u_lightDir", lightDir);
  setColor3(skyProgram, "u_lightColor", lightColor);
  // Cells of about 48 pixels: the gradient is smooth at that size.
  const int columns = std::max(4, sceneW / 48), rows = std::max(4, sceneH / 48);
  glUniform2f(skyProgram.loc("u_cells"), static_cast<float>(columns), static_cast<float>(rows));
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, columns * rows * 6);
  // The sun's disc, added where the sky is.
  sunProgram.use();
  glUniformMatrix4fv(sunProgram.loc("u_viewProj"), 1, GL_FALSE, viewProj.data());
  setVec3(sunProgram, "u_lightDir", lightDir);
  setColor3(sunProgram, "u_lightColor", lightColor);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glDisable(GL_BLEND);
  stats->drawCalls += 2;
  glDepthMask(GL_TRUE);
}

// Shadows darken what is already drawn; they never write depth.
void RenderModule::Impl::drawShadows() {
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.f, -2.f);
  dynProgram.use();
  glUniformMatrix4fv(dynProgram.loc("u_viewProj"), 1, GL_FALSE, viewProj.data());
  setVec3(dynProgram, "u_camPos", camPos);
  stats->drawCalls += drawDynamic(shadows, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Sprites, particles, labels and lines, far to near.
void RenderModule::Impl::drawSeeThrough(const RenderScene& scene) {
  dynamic.clear();
  for (SpriteRenderer* s : scene.sprites())
    if (visible(planes, s->bounds())) dynamic.addSprite(*s, view), ++stats->sprites;
  for (ParticleSystem* ps : scene.particles())
    if (ps->particleCount() > 0 && visible(planes, ps->bounds())) {
      dynamic.addParticles(*ps, view, spark.get());
      stats->particles += ps->particleCount();
    }
  for (TextMesh* t : scene.texts()) {
    if (!dynamic.addText(*t, view)) {
      if (!fontWarned) Debug::LogWarning("3D text labels are not drawn: the default font is missing");
      fontWarned = true;
    } else {
      ++stats->texts;
    }
  }
  for (LineRenderer* l : scene.lines()) dynamic.addLine(*l, view);
  dynamic.sortBackToFront();
  dynProgram.use();
  stats->drawCalls += drawDynamic(dynamic, true);
}

// The sharp mask: the sharp meshes again, alpha only, where their depth is the nearest.
void RenderModule::Impl::drawSharpMask() {
  if (sharp.empty()) return;
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glDisable(GL_BLEND);
  drawMeshes(sharp, Batch::SameShape);
}

// The editor's lines (Gizmos) as ribbons `width` pixels wide in screen space: a curve
// through the road's own centre would otherwise be lost in its surface.
void RenderModule::Impl::addGizmos(Engine& engine, float width, UiDrawList& out) const {
  if (!cam) return;
  const Vector3 eye = cam->transform()->position(), ahead = cam->transform()->forward();
  const float nearZ = cam->nearClipPlane + 0.01f;
  for (const GizmoLine& g : Gizmos::Collect(engine)) {
    Vector3 a = g.from, b = g.to;
    const float da = Vector3::Dot(a - eye, ahead), db = Vector3::Dot(b - eye, ahead);
    if (da < nearZ && db < nearZ) continue;
    // Cut at the near plane: a point behind the eye projects through to the wrong side.
    if (da < nearZ) a = Vector3::LerpUnclamped(a, b, (nearZ - da) / (db - da));
    if (db < nearZ) b = Vector3::LerpUnclamped(b, a, (nearZ - db) / (da - db));
    const Vector3 sa = cam->WorldToScreenPoint(a), sb = cam->WorldToScreenPoint(b);
    const Vector2 d{sb.x - sa.x, sb.y - sa.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 0.01f) continue;
    const Vector2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
    UiQuad q;
    q.corners[0] = {sa.x - n.x, sa.y - n.y};
    q.corners[1] = {sa.x + n.x, sa.y + n.y};
    q.corners[2] = {sb.x + n.x, sb.y + n.y};
    q.corners[3] = {sb.x - n.x, sb.y - n.y};
    q.color = g.color;
    out.quads.push_back(q);
  }
}

// The interface on top, in engine screen pixels: what goes under the canvases (the editor's),
// the canvases, then the overlay.
void RenderModule::Impl::drawInterface(Engine& engine, const UiDrawList& under, const UiDrawList& overlay) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, viewW, viewH);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  UiDrawList list;
  CollectUi(engine, list);
  ui.clear();
  auto addQuads = [&](const UiDrawList& l) {
    for (const UiQuad& q : l.quads) {
      ui.begin(q.texture.get(), BlendMode::Alpha, 0.f);
      Vector3 c[4] = {q.corners[0], q.corners[1], q.corners[2], q.corners[3]};
      ui.quad(c, q.uv0, q.uv1, q.color);
    }
  };
  addQuads(under);
  addQuads(list);
  addQuads(overlay);
  stats->uiQuads = static_cast<int>(ui.items.size());
  if (!ui.empty()) {
    float sw = static_cast<float>(std::max(1, engine.screenWidth()));
    float sh = static_cast<float>(std::max(1, engine.screenHeight()));
    Matrix4x4 ortho = Matrix4x4::Ortho(0.f, sw, 0.f, sh, -1.f, 1.f);
    dynProgram.use();
    glUniformMatrix4fv(dynProgram.loc("u_viewProj"), 1, GL_FALSE, ortho.data());
    setVec3(dynProgram, "u_camPos", Vector3::zero());
    stats->drawCalls += drawDynamic(ui, false);
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// Draws the items of `g` in order, neighbours drawn the same way in one call; returns the
// calls made.
int RenderModule::Impl::drawDynamic(DynamicGeometry& g, bool fog) {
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

}  // namespace hr
