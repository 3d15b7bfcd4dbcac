#pragma once
#include <memory>
#include <vector>

#include "engine/platform/detail/GlApi.h"

#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"

namespace hr {

// GPU copies of meshes and textures, kept in their `gpu` slots and re-uploaded when their
// `version` changes. A copy whose mesh or texture dies is deleted at the next frame; one that
// outlives the renderer does nothing (the context took its objects with it).
class GpuCache {
 public:
  struct MeshGpu {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    GLsizei vertexCount = 0;  // once alike vertices are one
  };

  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // Binds nothing; returns the mesh's buffers, uploading as needed. Its VAO has attributes
  // 0 position, 1 normal, 2 uv, 3 colour (normalised bytes).
  const MeshGpu& mesh(Mesh& m);
  // The texture object of `t` (uploaded as needed); a white pixel for null or empty textures.
  GLuint texture(const Texture* t);
  // Frees the objects of dead meshes and textures.
  void collect();

  // Names of GL objects whose owners died, deleted by the next collect().
  struct Trash;

 private:
  std::shared_ptr<Trash> trash_;
  std::shared_ptr<Texture> white_;
};

}  // namespace hr
