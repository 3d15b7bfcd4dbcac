/*
 * Turns meshes and textures into GL objects on demand and hangs each copy on its owner as a slot
 * stamped with the uploaded version. A lookup returns the slot while the versions match, refills
 * the same GL objects when they differ, and makes a new slot when there is none or it belongs to
 * another cache. Slots hold a weak pointer to the cache's trash list: a dying slot only files its
 * GL names there, and collect() deletes them, so a mesh may die at a moment when no GL call is
 * possible.
 */
#include "engine/render/detail/GpuCache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/detail/VertexWeld.h"

namespace hr {

struct GpuCache::Trash {
  std::vector<GLuint> buffers, arrays, textures;
};

namespace {

struct MeshSlot {
  GpuCache::MeshGpu gpu;
  unsigned version = 0;
  std::weak_ptr<GpuCache::Trash> owner;
  ~MeshSlot() {
    if (auto t = owner.lock()) {
      t->buffers.push_back(gpu.vbo);
      t->buffers.push_back(gpu.ibo);
      t->arrays.push_back(gpu.vao);
    }
  }
};

// Uploads the levels below level 0 of an RGBA8 picture, each the 2x2 box average of the one
// above (a lone last row or column is repeated). Made here rather than by glGenerateMipmap: a
// software driver compiles a drawing program of its own for that on first use, tens of
// milliseconds on the way to the first frame, to draw what this filter computes.
void uploadMipmaps(const uint8_t* pixels, int w, int h) {
  // Level 0 is copied because the two buffers swap roles after each level and the caller's pixels
  // are const.
  std::vector<uint8_t> above(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4), below;
  // Runs until both sides are 1, the full chain that mipmapped sampling needs: 16x8 gives 8x4,
  // 4x2, 2x1 and 1x1.
  for (int level = 1; w > 1 || h > 1; ++level) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    below.resize(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
    for (int y = 0; y < nh; ++y) {
      // Once a side is down to 1, the clamp makes both samples read row 0 instead of running past
      // the buffer.
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int x = 0; x < nw; ++x) {
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        auto at = [&](int px, int py) { return &above[(static_cast<size_t>(py) * static_cast<size_t>(w) + px) * 4]; };
        const uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
        uint8_t* o = &below[(static_cast<size_t>(y) * static_cast<size_t>(nw) + x) * 4];
        // The sum is an int, so four bytes cannot overflow it, and + 2 rounds to nearest: 1, 1, 0,
        // 0 gives (2 + 2) / 4 = 1, where plain division would give 0.
        for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
      }
    }
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, below.data());
    above.swap(below);
    w = nw;
    h = nh;
  }
}

// The texture holds this through a shared_ptr<void>; the control block from make_shared still runs
// this destructor.
struct TextureSlot {
  GLuint id = 0;
  unsigned version = 0;
  std::weak_ptr<GpuCache::Trash> owner;
  ~TextureSlot() {
    if (auto t = owner.lock()) t->textures.push_back(id);
  }
};

// 12 + 12 + 8 + 4 = 36 bytes with no padding, as WeldVertices compares raw bytes. A new field must
// keep it so and needs its own attribute pointer in mesh().
struct PackedVertex {
  float pos[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
};

uint8_t byteOf(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); }

}  // namespace

GpuCache::GpuCache() : trash_(std::make_shared<Trash>()), white_(Texture::Solid(Color::white())) {}

// The list is dropped here, before white_ is destroyed, so slots that die from now on find their
// owner gone and leave their GL objects to the context.
GpuCache::~GpuCache() {
  collect();
  trash_.reset();
}

void GpuCache::collect() {
  if (!trash_->buffers.empty()) glDeleteBuffers(static_cast<GLsizei>(trash_->buffers.size()), trash_->buffers.data());
  if (!trash_->arrays.empty()) glDeleteVertexArrays(static_cast<GLsizei>(trash_->arrays.size()), trash_->arrays.data());
  if (!trash_->textures.empty()) glDeleteTextures(static_cast<GLsizei>(trash_->textures.size()), trash_->textures.data());
  // Names left in the lists would be deleted again next time, when GL may already have given them
  // to new objects.
  trash_->buffers.clear();
  trash_->arrays.clear();
  trash_->textures.clear();
}

const GpuCache::MeshGpu& GpuCache::mesh(Mesh& m) {
  auto* slot = static_cast<MeshSlot*>(m.gpu.get());
  if (slot && slot->owner.lock() != trash_) slot = nullptr;  // another renderer's copy
  // Edits to the mesh's arrays show up only once its version changes; until then the old upload is
  // returned.
  if (slot && slot->version == m.version) return slot->gpu;
  if (!slot) {
    auto s = std::make_shared<MeshSlot>();
    s->owner = trash_;
    glGenVertexArrays(1, &s->gpu.vao);
    glGenBuffers(1, &s->gpu.vbo);
    glGenBuffers(1, &s->gpu.ibo);
    slot = s.get();
    // The mesh now owns the slot, so `slot` stays valid after `s` goes. A replaced slot of another
    // cache files its names with that cache's list.
    m.gpu = s;
  }
  slot->version = m.version;
  std::vector<PackedVertex> verts(m.vertices.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    PackedVertex& v = verts[i];
    Vector3 p = m.vertices[i];
    // Attribute arrays may be shorter than the vertices: the rest get an up normal, a zero uv and
    // white.
    Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::up();
    Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2{};
    Color c = i < m.colors.size() ? m.colors[i] : Color::white();
    v.pos[0] = p.x, v.pos[1] = p.y, v.pos[2] = p.z;
    v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    v.uv[0] = uv.x, v.uv[1] = uv.y;
    v.color[0] = byteOf(c.r), v.color[1] = byteOf(c.g), v.color[2] = byteOf(c.b), v.color[3] = byteOf(c.a);
  }
  // Indices past the vertex array would read out of bounds on the GPU: drop such triangles.
  std::vector<uint32_t> idx;
  idx.reserve(m.indices.size());
  // Leftover indices that make no whole triangle are dropped: 7 indices give two triangles.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
    if (m.indices[i] < verts.size() && m.indices[i + 1] < verts.size() && m.indices[i + 2] < verts.size())
      idx.insert(idx.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
  slot->gpu.indexCount = static_cast<GLsizei>(idx.size());
  // Welding renumbers indices but adds and removes none, so the index count above holds; the
  // vertex count has to wait until after it.
  WeldVertices(verts, idx);
  slot->gpu.vertexCount = static_cast<GLsizei>(verts.size());

  glBindVertexArray(slot->gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, slot->gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(PackedVertex)), verts.data(),
               GL_STATIC_DRAW);
  // The element buffer binding is stored in the VAO, so it must happen while this VAO is bound.
  // Unbinding the VAO at the end keeps later index buffer binds from changing this mesh.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(PackedVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(PackedVertex, color)));
  glBindVertexArray(0);
  return slot->gpu;
}

GLuint GpuCache::texture(const Texture* t) {
  // A pixel array shorter than width x height x 4 bytes also falls back to white, as the upload
  // would read past its end.
  if (!t || t->width <= 0 || t->height <= 0 ||
      t->pixels.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
    t = white_.get();
  auto& gpuSlot = const_cast<std::shared_ptr<void>&>(t->gpu);
  auto* slot = static_cast<TextureSlot*>(gpuSlot.get());
  if (slot && slot->owner.lock() != trash_) slot = nullptr;
  if (slot && slot->version == t->version) return slot->id;
  if (!slot) {
    auto s = std::make_shared<TextureSlot>();
    s->owner = trash_;
    glGenTextures(1, &s->id);
    slot = s.get();
    gpuSlot = s;
  }
  slot->version = t->version;
  // An upload leaves the texture bound on the active unit, but a cache hit binds nothing, so
  // callers must bind the returned name themselves.
  glBindTexture(GL_TEXTURE_2D, slot->id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels.data());
  GLint filter = t->filterLinear ? GL_LINEAR : GL_NEAREST;
  // The min filter has to follow this choice: a mipmap filter on a texture without its smaller
  // levels makes it incomplete, and it would not sample its picture.
  bool mips = t->filterLinear && t->width > 4 && t->height > 4;
  if (mips) uploadMipmaps(t->pixels.data(), t->width, t->height);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_LINEAR : filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return slot->id;
}

}  // namespace hr
