#include "content/scene/TrafficCar.h"


#include "content/art/Art.h"
#include "content/scene/SceneKit.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "game/track/Car.h"

using hr::Color;
using hr::GameObject;
using hr::Quaternion;
using hr::Vector3;
using SceneKit::Child;
using SceneKit::MeshChild;

namespace {

const Color kPaint[] = {Color::Hex(0xe03131), Color::Hex(0x1c7ed6), Color::Hex(0xf59f00), Color::Hex(0x2f9e44),
                        Color::Hex(0xf1f3f5), Color::Hex(0x7048e8)};

constexpr float kWheel = 0.38f;

void sphere(GameObject* car, const char* name, const char* tag, Vector3 at, float radius) {
  GameObject* go = Child(name, car->transform(), at);
  go->set_tag(tag);
  auto* s = go->AddComponent<hr::SphereCollider>();
  s->set_radius(radius);
  s->set_isTrigger(true);
}

void looks(hr::Transform* body, Color paint) {
  const float L = TrafficCar::kLength, W = TrafficCar::kWidth;
  auto painted = Art::Lit(paint);
  MeshChild("Chassis", body, Art::SharedCube(), painted, {0, kWheel + 0.35f, 0}, Quaternion::identity(), {W, 0.7f, L});
  // The cabin sits back from the nose; the glass darker than the roof over it.
  MeshChild("Cabin", body, Art::SharedCube(), Art::Lit(Color::Hex(0x9fb6d4)), {0, kWheel + 1.0f, -0.35f},
            Quaternion::identity(), {W * 0.86f, 0.62f, L * 0.5f});
  MeshChild("Roof", body, Art::SharedCube(), painted, {0, kWheel + 1.34f, -0.35f}, Quaternion::identity(),
            {W * 0.88f, 0.08f, L * 0.52f});
  auto tyre = Art::Lit(Color::Hex(0x212529));
  auto wheel = Art::Cylinder(16);
  for (float x : {-1.f, 1.f})
    for (float z : {-1.f, 1.f})
      MeshChild("Wheel", body, wheel, tyre, {x * (W * 0.5f - 0.05f), kWheel, z * L * 0.32f},
                Quaternion::Euler(0, 0, 90), {kWheel * 2.f, 0.32f, kWheel * 2.f});
  // Headlights at the nose, which points up the track at the racers; red lamps behind.
  for (float x : {-1.f, 1.f}) {
    MeshChild("Headlight", body, Art::SharedCube(), Art::Unlit(Color::Hex(0xfff3bf)), {x * W * 0.32f, kWheel + 0.42f, L * 0.5f},
              Quaternion::identity(), {0.42f, 0.22f, 0.06f});
    MeshChild("TailLight", body, Art::SharedCube(), Art::Unlit(Color::Hex(0xc92a2a)), {x * W * 0.36f, kWheel + 0.45f, -L * 0.5f},
              Quaternion::identity(), {0.36f, 0.16f, 0.06f});
  }
  MeshChild("Bumper", body, Art::SharedCube(), Art::Lit(Color::Hex(0xadb5bd)), {0, kWheel + 0.05f, L * 0.5f + 0.04f},
            Quaternion::identity(), {W * 0.96f, 0.18f, 0.12f});
}

}  // namespace

namespace TrafficCar {

Car* Build(const TrackPath& path, const LevelProp& prop, hr::Transform* parent, int look) {
  TrackFrame f = path.frameAt(prop.at);
  GameObject* go = Child("TrafficCar", parent, f.at(prop.offset, 0.05f), Quaternion::LookRotation(-f.dir, f.normal));
  auto* cc = go->AddComponent<hr::CharacterController>();
  cc->set_radius(1.f);
  cc->set_height(2.f);
  cc->set_center({0, 1.f, 0});
  cc->set_stepOffset(0.5f);
  cc->set_slopeLimit(50.f);

  GameObject* body = Child("Body", go->transform());
  looks(body->transform(), kPaint[static_cast<size_t>(look) % std::size(kPaint)]);

  // Its volumes are spheres: their bounds stay tight however the car is turned, and the
  // physics tests a sphere against the road's triangles exactly and cheaply, where a turned
  // box or capsule would go through the general test against many of them every step.
  // The zone covers the car, a car's length ahead of its nose toward the racers coming
  // down and the lanes beside it: passing close happens inside.
  sphere(go, "CarZone", "Car", {0, 2.2f, 1.8f}, 3.8f);
  // The sides, in a row nose to tail a little wider than the body, so a racer meets them
  // before it could bump the car itself; the front one makes the nose a side too, as
  // head-on is the likeliest meeting.
  for (float z : {-1.3f, 0.f, 1.3f}) sphere(go, "CarSide", "CarSide", {0, 1.f, z}, kSideReach);

  Car* car = go->AddComponent<Car>();
  car->cc = cc;
  car->body = body->transform();
  car->rayPoint = Child("RayPoint", go->transform(), {0, 0.5f, 0})->transform();
  car->startMove = prop.drive;
  car->moveSpeed = prop.drive ? prop.speed : 0.f;
  car->maxMoveSpeed = prop.speed;
  // The waypoint just behind it in the race, the first it drives toward.
  car->curWayIndex = path.indexAt(prop.at);
  return car;
}

}  // namespace TrafficCar
