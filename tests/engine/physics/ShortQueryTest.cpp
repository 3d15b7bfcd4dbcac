// Ground rays and controller sweeps take a short path through binned triangles and a grid of
// objects; long ones and scaled meshes go through Bullet. Both must see the same world.
#include "PhysicsFixture.h"

namespace hr::test {
namespace {

// A square of `n` x `n` quads, `size` across, centred on the origin in the XZ plane.
std::shared_ptr<Mesh> plate(int n, float size) {
  auto m = std::make_shared<Mesh>();
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j)
      m->vertices.push_back({(static_cast<float>(i) / n - 0.5f) * size, 0.f, (static_cast<float>(j) / n - 0.5f) * size});
  auto at = [n](int i, int j) { return static_cast<uint32_t>(i * (n + 1) + j); };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      m->indices.insert(m->indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
  m->MarkChanged();
  return m;
}

class ShortQueryTest : public PhysicsTest {
 protected:
  // A tilted, turned and shifted plate; returns its plane through `q` with normal `n`.
  void tiltedPlate(int quads, float size, float scale, Vector3& q, Vector3& n) {
    GameObject* go = GameObject::Create("Plate");
    go->set_layer(roadLayer);
    go->transform()->set_position({7, -3, 11});
    go->transform()->set_rotation(Quaternion::Euler(10, 30, 0));
    go->transform()->set_localScale({scale, scale, scale});
    go->AddComponent<MeshCollider>()->set_sharedMesh(plate(quads, size));
    q = go->transform()->position();
    n = go->transform()->up();
  }
  static float heightOn(Vector3 q, Vector3 n, float x, float z) { return q.y - (n.x * (x - q.x) + n.z * (z - q.z)) / n.y; }
};

TEST_F(ShortQueryTest, RaysAndSweepsMeetTheMeshWhereverItsTrianglesAreKept) {
  struct Case {
    const char* what;
    int quads;
    float size, scale;
  } cases[] = {
      {"binned triangles", 40, 200.f, 1.f},
      {"scaled mesh, through its tree", 40, 100.f, 2.f},
      {"two triangles too large to bin", 1, 2000.f, 1.f},
  };
  const int mask = LayerMask::GetMask("Road");
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    Vector3 q, n;
    tiltedPlate(c.quads, c.size, c.scale, q, n);
    for (Vector3 xz : {Vector3(7, 0, 11), Vector3(-31.3f, 0, 42.7f), Vector3(52.1f, 0, -18.9f)}) {
      float y = heightOn(q, n, xz.x, xz.z);
      Vector3 target(xz.x, y, xz.z);
      // Straight down from just above, and a long slanted ray from far off to the same point.
      Vector3 fromFar = target + Vector3(-150.f, 90.f, 120.f);
      for (Vector3 from : {target + Vector3(0, 1.5f, 0), fromFar}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(from, target - from, hit, 1000.f, mask));
        EXPECT_NEAR(hit.point.y, y, 2e-3f);
        EXPECT_NEAR(hit.distance, (target - from).magnitude(), 3e-3f);
        EXPECT_NEAR(Vector3::Dot(hit.normal, n), 1.f, 1e-4f);
        EXPECT_EQ(hit.collider->name(), "Plate");
      }
      // From below the ray meets the back of the plate, with the normal turned to it.
      RaycastHit under;
      ASSERT_TRUE(Physics::Raycast(target - Vector3(0, 1.f, 0), Vector3::up(), under, 5.f, mask));
      EXPECT_NEAR(Vector3::Dot(under.normal, n), -1.f, 1e-4f);
    }
    // A capsule dropped onto the tilted plate rests on it: the lower cap one radius off the plane.
    CharacterController* cc = controller("Racer", {-31.3f, heightOn(q, n, -31.3f, 42.7f) + 3.f, 42.7f}, 0.5f, 2.f);
    for (int i = 0; i < 40; ++i) cc->Move({0, -0.2f, 0});
    EXPECT_TRUE(cc->isGrounded());
    Vector3 lowCap = cc->transform()->position() - Vector3(0, 0.5f, 0);
    EXPECT_NEAR(Vector3::Dot(lowCap - q, n), 0.5f, 0.02f);
  }
}

TEST_F(ShortQueryTest, ObjectsAreFoundWhereTheyAreNow) {
  box("Floor", {0, -0.5f, 0}, {400, 1, 400});
  const Vector3 down = Vector3::down();
  auto hitName = [&](Vector3 from) {
    RaycastHit hit;
    return Physics::Raycast(from, down, hit, 5.f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore)
               ? hit.collider->name()
               : std::string();
  };

  // A controller moved far within a step is hit at its new place only.
  CharacterController* a = controller("A", {0, 1.1f, 0});
  a->Move({60, 0, 0});
  EXPECT_EQ(hitName({60, 3.5f, 0}), "A");
  EXPECT_EQ(hitName({0, 3.5f, 0}), "Floor");

  // A second controller running at the first, which has just stepped in front of it,
  // stops at it.
  CharacterController* b = controller("B", {60, 1.1f, -10});
  a->Move({0, 0, -3});
  for (int i = 0; i < 20; ++i) b->Move({0, 0, 0.5f});
  EXPECT_NEAR(b->transform()->position().z, -4.f, 0.05f);  // A's side at z = -3.5
  EXPECT_TRUE(HasFlag(b->collisionFlags(), CollisionFlags::Sides));

  // A falling body is hit where the step left it; a disabled box is not hit, an enabled one is.
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->set_position({-80, 20, 30});
  ball->AddComponent<SphereCollider>()->set_radius(0.5f);
  ball->AddComponent<Rigidbody>();
  steps(60);
  Vector3 p = ball->transform()->position();
  ASSERT_LT(p.y, 15.f);
  EXPECT_EQ(hitName(p + Vector3(0, 2.f, 0)), "Ball");
  GameObject* crate = box("Crate", {-150, 0.5f, -150}, {1, 1, 1});
  crate->GetComponent<BoxCollider>()->set_enabled(false);
  EXPECT_EQ(hitName({-150, 2.5f, -150}), "Floor");
  crate->GetComponent<BoxCollider>()->set_enabled(true);
  EXPECT_EQ(hitName({-150, 2.5f, -150}), "Crate");
  crate->transform()->set_position({150, 0.5f, 150});
  steps(1);
  EXPECT_EQ(hitName({-150, 2.5f, -150}), "Floor");
  EXPECT_EQ(hitName({150, 2.5f, 150}), "Crate");
}

}  // namespace
}  // namespace hr::test
