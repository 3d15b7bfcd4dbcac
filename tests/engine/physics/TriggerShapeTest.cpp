// Whether a trigger pair touches, shape by shape, just inside and just outside contact.
#include "PhysicsFixture.h"

namespace hr::test {
namespace {

// The zone is the side that stays at the origin. Box and TurnedBox are the same 2-unit cube, but
// turning it 45 degrees brings an upright edge to 1.41 along x and z, where the plain box has a
// face at 1.
enum class Zone { Box, TurnedBox, Sphere, Capsule, Plate };
// The mover is the side carrying a body or a controller. The sphere, both capsule-shaped movers
// and the box all have a half-width of 0.5, so against a flat face contact begins half a unit off
// it.
enum class Mover { Sphere, Controller, CapsuleAlongX, Box };

// Each call to meet() builds its own Engine with one zone and one mover, takes a single step and
// reports whether an event reached either log. No pair or object carries over from one case to the
// next, so the rows can stand in any order.
class TriggerShapeTest : public PhysicsTest {
 protected:
  // One step with the zone at the origin and the mover at `p`: did they meet?
  bool meet(Zone zone, Mover mover, Vector3 p) {
    Engine e;
    std::vector<TriggerEvent> log;
    GameObject* z = GameObject::Create("Zone");
    switch (zone) {
      case Zone::Box:
      case Zone::TurnedBox: {
        auto* b = z->AddComponent<BoxCollider>();
        b->set_size({2, 2, 2});
        b->set_isTrigger(true);
        // The turn is the whole difference from Box, which is why both labels share this block.
        if (zone == Zone::TurnedBox) z->transform()->set_rotation(Quaternion::Euler(0, 45, 0));
        break;
      }
      case Zone::Sphere: {
        auto* s = z->AddComponent<SphereCollider>();
        s->set_radius(1.f);
        s->set_isTrigger(true);
        break;
      }
      case Zone::Capsule: {  // upright, its segment from y = -1 to 1
        auto* c = z->AddComponent<CapsuleCollider>();
        c->set_radius(0.5f);
        c->set_height(3.f);
        c->set_isTrigger(true);
        break;
      }
      case Zone::Plate: {  // solid ground: a mover's trigger meets it
        // An 8 x 8 square at y = 0 in two triangles, both wound to face up. They share the
        // diagonal from (4, -4) to (-4, 4), so a mover over the origin sits right on the seam,
        // while one at x = 1, z = 1 is over the second triangle.
        auto m = std::make_shared<Mesh>();
        m->vertices = {{-4, 0, -4}, {4, 0, -4}, {-4, 0, 4}, {4, 0, 4}};
        m->indices = {0, 2, 1, 1, 2, 3};
        z->AddComponent<MeshCollider>()->set_sharedMesh(m);
        break;
      }
    }
    z->AddComponent<TriggerLog>()->log = &log;
    GameObject* m = GameObject::Create("Mover");
    m->transform()->set_position(p);
    // One side has to be the trigger. The plate stays solid, so the mover takes the role there;
    // against the other zones the mover is solid. The controller branch ignores this flag, so a
    // Controller row needs a zone that is a trigger.
    bool trigger = zone == Zone::Plate;
    switch (mover) {
      case Mover::Sphere: {
        auto* s = m->AddComponent<SphereCollider>();
        s->set_radius(0.5f);
        s->set_isTrigger(trigger);
        break;
      }
      case Mover::Controller:
        // The radius is left at its default. The rows count on 0.5: against a zone reaching x = 1,
        // contact must flip between 1.45 and 1.55.
        m->AddComponent<CharacterController>()->set_height(2.f);
        break;
      case Mover::CapsuleAlongX: {
        auto* c = m->AddComponent<CapsuleCollider>();
        // Direction 0 lays the capsule along x. Height 3 includes the caps, so its segment runs
        // from x = -1 to 1 around the centre.
        c->set_direction(0);
        c->set_radius(0.5f);
        c->set_height(3.f);
        c->set_isTrigger(trigger);
        break;
      }
      case Mover::Box: {
        auto* b = m->AddComponent<BoxCollider>();
        b->set_size({1, 1, 1});
        b->set_isTrigger(trigger);
        break;
      }
    }
    // The pair needs a body or a controller on one side to be reported. Kinematic keeps gravity
    // from shifting the mover during the step, which matters with margins of 0.05.
    if (mover != Mover::Controller) m->AddComponent<Rigidbody>()->set_isKinematic(true);
    m->AddComponent<TriggerLog>()->log = &log;
    e.fixedStep();
    // Both logs write to the same vector, so one event to either side counts as a meeting; whether
    // both sides hear of it is not checked here.
    return !log.empty();
  }
};

// Most rows come in twos, about 0.05 inside and outside contact, placed so that a test on bounding
// boxes alone would get some of them wrong. At the plate's edge, x = 4, a sphere at (4.3, 0.3) is
// 0.42 away and touches, while one at (4.4, 0.4) is 0.57 away and does not, though its box still
// overlaps the plate's.
TEST_F(TriggerShapeTest, TouchingIsDecidedByTheShapesThemselves) {
  struct Case {
    const char* what;
    Zone zone;
    Mover mover;
    // Centre of the mover. For the crossing capsules, x = 0.3 and y = 0.2 put the nearest points
    // inside both segments, so the gap is z alone: 0.95 is under the summed radii of 1, 1.05 is
    // over.
    Vector3 at;
    bool meet;
  } cases[] = {
      {"sphere at the box's face", Zone::Box, Mover::Sphere, {1.45f, 0, 0}, true},
      {"sphere off the box's face", Zone::Box, Mover::Sphere, {1.55f, 0, 0}, false},
      // 0.28 out on every axis is 0.485 from the corner, 0.3 out is 0.52.
      {"sphere at the box's corner", Zone::Box, Mover::Sphere, {1.28f, 1.28f, 1.28f}, true},
      {"sphere off the box's corner", Zone::Box, Mover::Sphere, {1.3f, 1.3f, 1.3f}, false},
      {"sphere in the turned box's corner gap", Zone::TurnedBox, Mover::Sphere, {1.2f, 0, 1.2f}, false},
      {"sphere at the turned box's face", Zone::TurnedBox, Mover::Sphere, {0.9f, 0, 0.9f}, true},
      {"controller's side at the box's face", Zone::Box, Mover::Controller, {1.45f, 1.f, 0}, true},
      // Lower cap centre at (1.45, 1.9): just over a unit from the box's top edge.
      {"controller above and beside the box", Zone::Box, Mover::Controller, {1.45f, 2.4f, 0}, false},
      {"lying capsule over the box's top", Zone::Box, Mover::CapsuleAlongX, {0.5f, 1.45f, 0}, true},
      {"lying capsule clear of the box's top", Zone::Box, Mover::CapsuleAlongX, {0.5f, 1.55f, 0}, false},
      // The capsule's end cap reaches to x = -1.5 from its centre.
      {"lying capsule's end at the box", Zone::Box, Mover::CapsuleAlongX, {2.45f, 0, 0}, true},
      {"lying capsule's end off the box", Zone::Box, Mover::CapsuleAlongX, {2.55f, 0, 0}, false},
      // Nearest the zone along the middle of the capsule, not at its ends.
      {"lying capsule past the turned box's edge", Zone::TurnedBox, Mover::CapsuleAlongX, {0, 0, 1.864f}, true},
      {"lying capsule clear of the turned box's edge", Zone::TurnedBox, Mover::CapsuleAlongX, {0, 0, 1.964f}, false},
      {"lying capsule across the sphere's top", Zone::Sphere, Mover::CapsuleAlongX, {0, 1.45f, 0}, true},
      {"lying capsule over the sphere's top", Zone::Sphere, Mover::CapsuleAlongX, {0, 1.55f, 0}, false},
      {"sphere at the sphere", Zone::Sphere, Mover::Sphere, {0, 1.45f, 0}, true},
      {"sphere off the sphere", Zone::Sphere, Mover::Sphere, {0, 1.55f, 0}, false},
      {"lying capsule crossing the upright one", Zone::Capsule, Mover::CapsuleAlongX, {0.3f, 0.2f, 0.95f}, true},
      {"lying capsule passing the upright one", Zone::Capsule, Mover::CapsuleAlongX, {0.3f, 0.2f, 1.05f}, false},
      {"controller at the sphere", Zone::Sphere, Mover::Controller, {1.45f, 0.5f, 0}, true},
      {"controller off the sphere", Zone::Sphere, Mover::Controller, {1.55f, 0.5f, 0}, false},
      {"box at the box", Zone::Box, Mover::Box, {1.45f, 0, 0}, true},
      {"box off the box", Zone::Box, Mover::Box, {1.55f, 0, 0}, false},
      {"trigger sphere on the ground", Zone::Plate, Mover::Sphere, {1, 0.45f, 1}, true},
      {"trigger sphere above the ground", Zone::Plate, Mover::Sphere, {1, 0.55f, 1}, false},
      {"trigger sphere at the ground's edge", Zone::Plate, Mover::Sphere, {4.3f, 0.3f, 0}, true},
      {"trigger sphere off the ground's edge", Zone::Plate, Mover::Sphere, {4.4f, 0.4f, 0}, false},
      {"trigger capsule on the ground", Zone::Plate, Mover::CapsuleAlongX, {0, 0.45f, 0}, true},
      {"trigger box on the ground", Zone::Plate, Mover::Box, {0, 0.45f, 0}, true},
  };
  for (auto& c : cases) {
    // A failed expectation does not stop the loop, so the label tells which row it came from.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(meet(c.zone, c.mover, c.at), c.meet);
  }
}

}  // namespace
}  // namespace hr::test
