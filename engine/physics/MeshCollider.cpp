#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/TriangleGrid.h"

namespace hr {

// A private copy of the triangles and their tree: the mesh may be edited or dropped
// while the world still holds the shape.
struct MeshCollider::Cache {
  const Mesh* mesh = nullptr;
  unsigned version = 0;
  std::vector<float> vertices;
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
  std::unique_ptr<btBvhTriangleMeshShape> tree;
  TriangleGrid grid;
};

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::set_sharedMesh(std::shared_ptr<Mesh> m) {
  sharedMesh_ = std::move(m);
  cache_.reset();
  shapeChanged();
}

btCollisionShape* MeshCollider::buildShape(Vector3 lossyScale) const {
  const Mesh* m = sharedMesh_.get();
  if (!m || m->indices.size() < 3 || m->vertices.empty()) return nullptr;
  if (!cache_ || cache_->mesh != m || cache_->version != m->version) {
    auto c = std::make_shared<Cache>();
    c->mesh = m;
    c->version = m->version;
    c->vertices.reserve(m->vertices.size() * 3);
    Vector3 lo = m->vertices[0], hi = lo;
    for (Vector3 v : m->vertices) {
      c->vertices.insert(c->vertices.end(), {v.x, v.y, v.z});
      lo = Vector3::Min(lo, v);
      hi = Vector3::Max(hi, v);
    }
    size_t n = m->indices.size() / 3 * 3;
    for (size_t i = 0; i < n; ++i) {
      uint32_t idx = m->indices[i];
      if (idx >= m->vertices.size()) return nullptr;  // a broken mesh collides with nothing
      c->indices.push_back(static_cast<int>(idx));
    }
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(n / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(c->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(m->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(c->vertices.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    c->array.addIndexedMesh(part, PHY_INTEGER);
    // Known bounds spare every shape built on the array a pass over all vertices.
    c->array.setPremadeAabb(toBt(lo), toBt(hi));
    c->tree = std::make_unique<btBvhTriangleMeshShape>(&c->array, true, true);
    c->grid.build(c->vertices, c->indices);
    cache_ = std::move(c);
  }
  Vector3 s = absVec(lossyScale);
  if ((s - Vector3::one()).sqrMagnitude() < 1e-10f) {
    // Same triangles, shared tree: the shape does not own it.
    auto* shape = new btBvhTriangleMeshShape(&cache_->array, true, false);
    shape->setOptimizedBvh(cache_->tree->getOptimizedBvh());
    // The world's short queries read the triangles through this grid.
    shape->setUserPointer(&cache_->grid);
    return shape;
  }
  return new btScaledBvhTriangleMeshShape(cache_->tree.get(), toBt(lossyScale));
}

}  // namespace hr
