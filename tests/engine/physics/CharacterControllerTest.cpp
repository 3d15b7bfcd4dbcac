#include "PhysicsFixture.h"

namespace hr::test {
namespace {

class ControllerTest : public PhysicsTest {
 protected:
  // Runs `n` fixed steps, moving the controller by `motion(step)` in each.
  void drive(CharacterController* cc, int n, const std::function<Vector3(int)>& motion) {
    int i = 0;
    cc->gameObject()->AddComponent<StepDriver>()->step = [&] { cc->Move(motion(i++)); };
    steps(n);
    cc->gameObject()->GetComponent<StepDriver>()->step = nullptr;
  }
};

TEST_F(ControllerTest, LandsOnGroundAndIsGrounded) {
  box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  CharacterController* cc = controller("Racer", {0, 3, 0});
  EXPECT_FALSE(cc->isGrounded());
  drive(cc, 30, [](int) { return Vector3(0, -0.2f, 0); });
  // Capsule bottom rests on the floor top (y = 0), centre one unit up.
  EXPECT_NEAR(cc->transform()->position().y, 1.f, 0.02f);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_EQ(cc->collisionFlags(), CollisionFlags::Below);
  EXPECT_EQ(cc->Move({0, 0.1f, 0}), CollisionFlags::None);
  EXPECT_FALSE(cc->isGrounded());
}

TEST_F(ControllerTest, StoppedByASolidBoxButNotByATrigger) {
  box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  box("Ghost", {0, 1, 4}, {4, 2, 1}, true);
  box("Wall", {0, 1, 8}, {4, 2, 1});
  CharacterController* cc = controller("Racer", {0, 1.05f, 0});
  CollisionFlags last = CollisionFlags::None;
  drive(cc, 40, [&](int) { return Vector3(0, -0.05f, 0.5f); });
  last = cc->collisionFlags();
  // Wall face at z = 7.5, capsule radius 0.5.
  EXPECT_NEAR(cc->transform()->position().z, 7.f, 0.02f);
  EXPECT_TRUE(HasFlag(last, CollisionFlags::Sides));
  EXPECT_TRUE(HasFlag(last, CollisionFlags::Below));
  EXPECT_NEAR(cc->velocity().z, 0.f, 0.05f);
}

TEST_F(ControllerTest, SlidesAlongAWall) {
  box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  box("Wall", {0, 1, 5}, {40, 2, 1});
  CharacterController* cc = controller("Racer", {0, 1.05f, 3});
  drive(cc, 20, [](int) { return Vector3(0.3f, -0.05f, 0.3f); });
  Vector3 p = cc->transform()->position();
  EXPECT_NEAR(p.z, 4.f, 0.02f);  // against the wall's face at z = 4.5
  EXPECT_NEAR(p.x, 6.f, 0.3f);   // kept all its sideways motion
}

TEST_F(ControllerTest, MeshWallStopsAndSlides) {
  // A vertical two-triangle wall across z = 7.5, on a mesh floor.
  auto wall = std::make_shared<Mesh>();
  wall->vertices = {{-20, 0, 7.5f}, {20, 0, 7.5f}, {-20, 3, 7.5f}, {20, 3, 7.5f},
                    {-20, 0, -20}, {20, 0, -20}, {-20, 0, 20}, {20, 0, 20}};
  wall->indices = {0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7};
  wall->MarkChanged();
  GameObject* go = GameObject::Create("Walls");
  go->AddComponent<MeshCollider>()->set_sharedMesh(wall);
  CharacterController* cc = controller("Racer", {0, 1.05f, 0});
  drive(cc, 30, [](int) { return Vector3(0.2f, -0.05f, 0.5f); });
  Vector3 p = cc->transform()->position();
  EXPECT_NEAR(p.z, 7.f, 0.02f);
  EXPECT_NEAR(p.x, 6.f, 0.1f);
  EXPECT_NEAR(p.y, 1.f, 0.02f);
  EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(ControllerTest, SlopesWalkableAndTooSteep) {
  struct Case {
    float angle;
    bool climbs;
  } cases[] = {{30.f, true}, {60.f, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.angle);
    Engine e;
    GameObject* ramp = GameObject::Create("Ramp");
    ramp->transform()->set_rotation(Quaternion::Euler(-c.angle, 0, 0));  // rises toward +Z
    ramp->transform()->set_position({0, 0, 10});
    ramp->AddComponent<BoxCollider>()->set_size({10, 0.2f, 20});
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->set_position({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->set_size({40, 1, 40});
    GameObject* go = GameObject::Create("Racer");
    go->transform()->set_position({0, 1.05f, 0});
    auto* cc = go->AddComponent<CharacterController>();
    for (int i = 0; i < 150; ++i) {
      cc->Move({0, -0.1f, 0.2f});
      e.fixedStep();
    }
    float y = cc->transform()->position().y;
    if (c.climbs)
      EXPECT_GT(y, 3.f);
    else
      EXPECT_LT(y, 2.f);
  }
}

TEST_F(ControllerTest, StepsOntoALowLedgeOnly) {
  box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  box("Kerb", {-3, 0.1f, 5}, {4, 0.2f, 4});   // 0.2 high: under the step offset
  box("Block", {3, 0.5f, 5}, {4, 1.f, 4});    // 1.0 high: a wall
  CharacterController* kerb = controller("A", {-3, 1.05f, 0});
  CharacterController* block = controller("B", {3, 1.05f, 0});
  for (int i = 0; i < 26; ++i) {
    kerb->Move({0, -0.05f, 0.25f});
    block->Move({0, -0.05f, 0.25f});
    engine.fixedStep();
  }
  EXPECT_GT(kerb->transform()->position().z, 5.f);
  EXPECT_NEAR(kerb->transform()->position().y, 1.2f, 0.05f);
  EXPECT_NEAR(block->transform()->position().z, 2.5f, 0.05f);
}

TEST_F(ControllerTest, DisabledControllerNeitherMovesNorBlocks) {
  box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  CharacterController* parked = controller("Parked", {0, 1.05f, 5});
  CharacterController* cc = controller("Racer", {0, 1.05f, 0});
  parked->set_enabled(false);
  EXPECT_EQ(parked->Move({0, 0, 1}), CollisionFlags::None);
  EXPECT_NEAR(parked->transform()->position().z, 5.f, 1e-5f);
  drive(cc, 20, [](int) { return Vector3(0, -0.05f, 0.5f); });
  EXPECT_GT(cc->transform()->position().z, 9.f);
  // Enabled again, it blocks the other controller like any solid collider.
  parked->set_enabled(true);
  drive(cc, 30, [](int) { return Vector3(0, -0.05f, -0.5f); });
  EXPECT_NEAR(cc->transform()->position().z, 6.f, 0.05f);
}

TEST_F(ControllerTest, StaysOnABankedCurvingRoadAtRacingSpeed) {
  RoadPath path;
  road(path, 400, 3.f, 0.8f, 14.f, 18.f);
  CharacterController* cc = controller("Racer", path.centre[2] + path.up[2] * 1.1f);
  const float speed = 80.f, dt = engine.time().fixedDeltaTime;
  ASSERT_FLOAT_EQ(dt, 0.02f);
  size_t station = 2;
  int grounded = 0, moves = 0;
  float worstBelow = 0.f, worstSide = 0.f;
  cc->gameObject()->AddComponent<StepDriver>()->step = [&] {
    Vector3 p = cc->transform()->position();
    // Steer along the road as the racer does: toward the centre line ahead, pressed down.
    while (station + 1 < path.centre.size() && Vector3::Dot(p - path.centre[station + 1], path.tangent[station]) > 0)
      ++station;
    Vector3 ahead = path.centre[std::min(station + 3, path.centre.size() - 1)] + path.up[station] * 1.f;
    Vector3 dir = (ahead - p).normalized();
    cc->Move(dir * (speed * dt) + Vector3(0, -4.f * dt, 0));
    ++moves;
    grounded += cc->isGrounded();
    Vector3 q = cc->transform()->position() - path.centre[station];
    float height = Vector3::Dot(q, path.up[station]);
    float lateral = std::fabs(Vector3::Dot(q, path.side[station]));
    // An upright capsule on a tilted surface rests at r + (h/2 - r) * cos(tilt) above it.
    worstBelow = std::min(worstBelow, height - (0.5f + 0.5f * path.up[station].y));
    worstSide = std::max(worstSide, lateral);
  };
  // 1100 units of road at 80 u/s.
  while (station + 5 < path.centre.size() && moves < 1000) engine.fixedStep();
  EXPECT_GT(station + 5, path.centre.size() - 1) << "stopped short at station " << station;
  EXPECT_GT(worstBelow, -0.1f);
  EXPECT_LT(worstSide, path.width * 0.5f);
  EXPECT_GT(grounded, moves * 9 / 10);
  // Still above the road: a ray down from the racer meets it.
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(cc->transform()->position(), Vector3::down(), hit, 5.f, LayerMask::GetMask("Road")));
}

// Pressed into a sloping, banked road and driven along or into an upright wall beside it,
// the capsule must slide along the crease of the two, as a racer scrapes along a rail.
TEST_F(ControllerTest, SlidesAlongAWallWhilePressedIntoASlope) {
  struct Case {
    float slope, bank;  // degrees: +slope runs downhill toward +Z; +bank lowers the wall's side
    float into;         // degrees between the motion and the wall
    bool mesh;
    float radius, height;
  } cases[] = {
      {10.f, 0.f, 20.f, false, 0.5f, 2.f},   {10.f, 0.f, 20.f, true, 0.5f, 2.f},   {10.f, 0.f, 20.f, true, 0.9f, 1.8f},
      {12.f, 16.f, 1.f, true, 0.9f, 1.8f},   {12.f, 16.f, 20.f, true, 0.9f, 1.8f}, {12.f, 16.f, 1.f, false, 0.9f, 1.8f},
      {12.f, -16.f, 20.f, true, 0.9f, 1.8f}, {12.f, -16.f, 20.f, true, 0.5f, 2.f}, {0.f, 16.f, 1.f, true, 0.9f, 1.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "slope " << c.slope << " bank " << c.bank << " into " << c.into
                                      << (c.mesh ? " mesh" : " box") << " r " << c.radius);
    Engine e;
    // Road surface at local y = 0 running along local z, its edge at local x = 3.
    const Quaternion tilt = Quaternion::Euler(c.slope, 0.f, -c.bank);
    const Vector3 up = tilt * Vector3::up(), along = tilt * Vector3::forward();
    // The wall stands upright along the road's edge, facing the road.
    const Quaternion wallTurn = Quaternion::LookRotation(along, Vector3::up());
    const Vector3 edge = tilt * Vector3(3.f, 0.f, 0.f), wallNormal = wallTurn * Vector3::left();
    GameObject* road = GameObject::Create("Road");
    road->transform()->set_rotation(tilt);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPositionAndRotation(edge, wallTurn);
    if (c.mesh) {
      auto quad = [](std::vector<Vector3> v) {
        auto m = std::make_shared<Mesh>();
        m->vertices = std::move(v);
        m->indices = {0, 2, 1, 1, 2, 3};
        m->MarkChanged();
        return m;
      };
      road->AddComponent<MeshCollider>()->set_sharedMesh(quad({{-10, 0, -40}, {4, 0, -40}, {-10, 0, 40}, {4, 0, 40}}));
      wall->AddComponent<MeshCollider>()->set_sharedMesh(quad({{0, -3, -40}, {0, 3, -40}, {0, -3, 40}, {0, 3, 40}}));
    } else {
      auto* floor = road->AddComponent<BoxCollider>();
      floor->set_center({-3.f, -0.5f, 0.f});
      floor->set_size({14.f, 1.f, 80.f});
      auto* face = wall->AddComponent<BoxCollider>();
      face->set_center({0.5f, 0.f, 0.f});
      face->set_size({1.f, 6.f, 80.f});
    }
    // An upright capsule on a surface tilted by `tilt` rests this far above it along its normal.
    const float rest = c.radius + (c.height * 0.5f - c.radius) * up.y;
    GameObject* go = GameObject::Create("Racer");
    // Starts resting on the road, 0.15 clear of the wall.
    const Vector3 lift = tilt * Vector3(0.f, 0.f, -30.f) + up * (rest + 0.02f);
    const float x0 =
        (c.radius + 0.15f - Vector3::Dot(lift - edge, wallNormal)) / Vector3::Dot(tilt * Vector3::right(), wallNormal);
    go->transform()->set_position(tilt * Vector3(x0, 0.f, 0.f) + lift);
    auto* cc = go->AddComponent<CharacterController>();
    cc->set_radius(c.radius);
    cc->set_height(c.height);
    cc->set_slopeLimit(60.f);
    // Along the road and a little into the wall, plus the constant downward ground term.
    const float a = c.into * Mathf::Deg2Rad;
    const Vector3 motion = tilt * Vector3(std::sin(a), 0.f, std::cos(a)) * 0.2f + Vector3(0.f, -0.04f, 0.f);
    int grounded = 0;
    for (int i = 0; i < 150; ++i) {
      cc->Move(motion);
      grounded += cc->isGrounded();
      e.fixedStep();
    }
    const Vector3 p = cc->transform()->position();
    // Kept most of the 150 * 0.2 along the wall.
    const float travelled = Vector3::Dot(p, along) - (-30.f);
    EXPECT_GT(travelled, 24.f);
    EXPECT_LT(travelled, 36.f);
    // Against the wall's face, never through it or the road.
    const float fromWall = Vector3::Dot(p - edge, wallNormal);
    EXPECT_GT(fromWall, c.radius - 0.01f);
    EXPECT_LT(fromWall, c.radius + 0.1f);
    const float height = Vector3::Dot(p, up);
    EXPECT_GT(height, rest - 0.02f);
    EXPECT_LT(height, rest + 0.05f);
    EXPECT_GT(grounded, 140);
  }
}

// A racer's step pressed into a sloping, banked mesh road, far out along the track as well
// as near the origin, in steps as short as the shortest physics step: each keeps its
// length. Far from the origin a short step is small beside the digits of its position.
TEST_F(ControllerTest, KeepsEveryStepOnARoadFarFromTheOrigin) {
  struct Case {
    Vector3 origin;
    float dt;
  } cases[] = {
      {{0, 0, 0}, 0.02f}, {{0, 0, 0}, 0.001f}, {{20, 370, 500}, 0.02f}, {{20, 370, 500}, 0.001f},
      {{-300, 260, 1500}, 0.001f}, {{-300, 260, 1500}, 0.005f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << c.origin.z << " dt " << c.dt);
    Engine e;
    const Quaternion tilt = Quaternion::Euler(4.f, 0.f, 1.3f);
    const Vector3 up = tilt * Vector3::up(), along = tilt * Vector3::forward();
    auto quad = std::make_shared<Mesh>();
    quad->vertices = {{-10, 0, -20}, {10, 0, -20}, {-10, 0, 20}, {10, 0, 20}};
    quad->indices = {0, 2, 1, 1, 2, 3};
    quad->MarkChanged();
    GameObject* road = GameObject::Create("Road");
    road->transform()->SetPositionAndRotation(c.origin, tilt);
    road->AddComponent<MeshCollider>()->set_sharedMesh(quad);
    GameObject* go = GameObject::Create("Racer");
    const Vector3 start = c.origin + tilt * Vector3(0.f, 0.f, -15.f) + up * 0.92f;
    go->transform()->set_position(start);
    auto* cc = go->AddComponent<CharacterController>();
    cc->set_radius(0.9f);
    cc->set_height(1.8f);
    cc->set_slopeLimit(60.f);
    // 40 units a second along the road and the racer's steady push down; 12 units in all.
    const Vector3 motion = along * (40.f * c.dt) + Vector3(0.f, -2.f * c.dt, 0.f);
    const int n = static_cast<int>(12.f / (40.f * c.dt));
    int grounded = 0;
    for (int i = 0; i < n; ++i) {
      cc->Move(motion);
      grounded += cc->isGrounded();
    }
    const float travelled = Vector3::Dot(cc->transform()->position() - start, along);
    EXPECT_GT(travelled, 11.5f);
    EXPECT_GT(grounded, n * 9 / 10);
  }
}

TEST_F(ControllerTest, SimpleMoveFallsWithGravityAndWalks) {
  box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  CharacterController* cc = controller("Racer", {0, 5, 0});
  bool grounded = false;
  cc->gameObject()->AddComponent<StepDriver>()->step = [&] { grounded = cc->SimpleMove({0, 100, 2}); };
  steps(100);
  EXPECT_TRUE(grounded);
  EXPECT_NEAR(cc->transform()->position().y, 1.f, 0.02f);
  EXPECT_NEAR(cc->transform()->position().z, 4.f, 0.1f);
  EXPECT_NEAR(cc->velocity().z, 2.f, 0.05f);
}

}  // namespace
}  // namespace hr::test
