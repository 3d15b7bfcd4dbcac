/*
 * Checks the pads, coins, score boards and effect zones of the track one at a time, without a full
 * race. Contacts are made by calling OnTriggerEnter directly with a tagged collider, so no physics
 * step is needed for them. Spinning and labelling need engine frames, and landing a coin needs the
 * colliders in place and a fixed step before its ray is cast. Each test gets its own engine from
 * the fixture, so objects do not carry over.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/graphics/TextMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/camera/CameraCtl.h"
#include "game/player/PlayerSystem.h"
#include "game/track/Accelerate.h"
#include "game/track/Coin.h"
#include "game/track/Jump.h"
#include "game/track/Score.h"
#include "game/track/TriggerFx.h"

using hr::GameObject;
using hr::Vector3;

namespace {

struct TrackFixture : ::testing::Test {
  hr::Engine engine;
  // A collider carrying a tag, to touch things with.
  hr::Collider& toucher(const std::string& tag) {
    // The tag is the only thing that sets one toucher apart from another; none carries a player or
    // enemy component.
    GameObject* go = GameObject::Create(tag + "Toucher");
    go->set_tag(tag);
    return *go->AddComponent<hr::BoxCollider>();
  }
};

TEST_F(TrackFixture, PadParametersHaveTheirDefaultsAndSurviveInstantiate) {
  GameObject* speed = GameObject::Create("SpeedPad");
  auto* acc = speed->AddComponent<Accelerate>();
  EXPECT_EQ(acc->accTime, 5.f);
  EXPECT_EQ(acc->accSpeed, 70.f);
  GameObject* pad = GameObject::Create("JumpPad");
  auto* jump = pad->AddComponent<Jump>();
  EXPECT_EQ(jump->jumpGravity, 0);
  EXPECT_EQ(jump->jumpFallSpeed, 0);
  GameObject* board = GameObject::Create("Board");
  board->AddComponent<Score>()->score = 0;

  // These values differ from the ones checked or set above, so a clone that fell back to its
  // defaults would fail: accTime must come out as 3, not 5.
  acc->accTime = 3.f;
  acc->accSpeed = 60.f;
  jump->jumpGravity = -40;
  jump->jumpFallSpeed = 50;
  board->GetComponent<Score>()->score = 4;
  EXPECT_EQ(hr::Instantiate(speed)->GetComponent<Accelerate>()->accTime, 3.f);
  EXPECT_EQ(hr::Instantiate(speed)->GetComponent<Accelerate>()->accSpeed, 60.f);
  EXPECT_EQ(hr::Instantiate(pad)->GetComponent<Jump>()->jumpGravity, -40);
  EXPECT_EQ(hr::Instantiate(pad)->GetComponent<Jump>()->jumpFallSpeed, 50);
  EXPECT_EQ(hr::Instantiate(board)->GetComponent<Score>()->score, 4);
}

TEST_F(TrackFixture, CoinHidesOnlyForThePlayerAndSpinsFiveDegreesAFrame) {
  GameObject* go = GameObject::Create("Coin");
  auto* coin = go->AddComponent<Coin>();
  coin->OnTriggerEnter(toucher("Enemy"));
  coin->OnTriggerEnter(toucher("Untagged"));
  engine.frame(1.0 / 30.0);
  engine.frame(1.0 / 60.0);
  EXPECT_TRUE(go->activeSelf());
  // Per frame, whatever the frame's length.
  EXPECT_NEAR(hr::Quaternion::Angle(go->transform()->rotation(), hr::Quaternion::identity()), 10.f, 1e-2f);
  EXPECT_NEAR(go->transform()->forward().z, 1.f, 1e-5f);  // about its own forward axis
  // The coin is switched off, not destroyed, so its object can still be read afterwards.
  coin->OnTriggerEnter(toucher("Player"));
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(TrackFixture, CoinLandsOneUnitAboveRoadWithinReachOnly) {
  hr::PhysicsWorld::of(engine);
  GameObject* road = GameObject::Create("Road");
  road->set_layer(hr::LayerMask::NameToLayer("Road"));
  auto* box = road->AddComponent<hr::BoxCollider>();
  box->set_size({20, 1, 20});  // top at y = 0.5, from x = -10 to 10
  GameObject* scenery = GameObject::Create("Sign");  // not road: rays pass it
  // The sign fills y 19.5 to 20.5 right under the first coin's start at y 30. If rays stopped at
  // it, that coin would rest at 21.5 instead of 1.5.
  scenery->transform()->set_position({0, 20, 0});
  scenery->AddComponent<hr::BoxCollider>()->set_size({40, 1, 40});
  struct Case {
    Vector3 start, expected;
  };
  // The road's top is at 0.5, so landing means y = 1.5, even for the coin that starts lower, at
  // 0.9, and has to rise. At x = 30 there is no road below, and from y = 1200 it is 1199.5 away;
  // both coins must stay where they were.
  const Case cases[] = {
      {{2, 30, 3}, {2, 1.5f, 3}},          // above the road, over a sign: onto the road
      {{2, 0.9f, 3}, {2, 1.5f, 3}},        // just above the surface
      {{30, 10, 0}, {30, 10, 0}},          // over the gap beside it
      {{0, 1200, 0}, {0, 1200, 0}},        // more than 1000 units up
  };
  engine.fixedStep();
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create("Coin");
    go->transform()->set_position(c.start);
    go->AddComponent<Coin>()->Land();
    EXPECT_LT(Vector3::Distance(go->transform()->position(), c.expected), 1e-3f) << c.start.x << "," << c.start.y;
  }
}

TEST_F(TrackFixture, ScoreBoardLabelsItselfWhenItHasALabel) {
  GameObject* board = GameObject::Create("Board");
  board->AddComponent<Score>()->score = 5;
  GameObject* text = GameObject::Create("Text");
  // The label is never handed to Score, which finds it through the hierarchy. It is attached after
  // Score was added, so the search cannot be over by the time AddComponent returns.
  text->transform()->SetParent(board->transform(), false);
  auto* label = text->AddComponent<hr::TextMesh>();
  GameObject* bare = GameObject::Create("Bare");
  bare->AddComponent<Score>()->score = 3;
  engine.frame(1.0 / 60.0);
  EXPECT_EQ(label->text, "x5");
  EXPECT_EQ(bare->GetComponent<Score>()->score, 3);  // still counts, nothing to write
}

TEST_F(TrackFixture, EffectZoneOpensItsEffectAndTheWeatherOnEveryPlayerContact) {
  GameObject* cam = GameObject::Create("Camera");
  auto* ctl = cam->AddComponent<CameraCtl>();
  GameObject* w[3] = {GameObject::Create("W0"), GameObject::Create("W1"), GameObject::Create("W2")};
  for (GameObject* o : w) {
    // They start switched off, so finding one active later proves that the zone opened it.
    o->SetActive(false);
    ctl->weatherFx.push_back(o);
  }
  GameObject* racer = GameObject::Create("Player");
  // PlayerSystem is on this object, not on the collider that touches the zone, so the zone must
  // reach the camera by some way other than the collider it is handed.
  racer->AddComponent<PlayerSystem>()->cameraCtl = ctl;
  GameObject* zone = GameObject::Create("Zone");
  GameObject* fx = GameObject::Create("Burst");
  fx->SetActive(false);
  auto* trigger = zone->AddComponent<TriggerFx>();
  trigger->fx = fx;

  trigger->OnTriggerEnter(toucher("Enemy"));
  EXPECT_FALSE(fx->activeSelf());
  EXPECT_FALSE(w[1]->activeSelf());

  trigger->OnTriggerEnter(toucher("Player"));
  EXPECT_TRUE(fx->activeSelf());
  EXPECT_TRUE(w[1]->activeSelf());
  EXPECT_TRUE(w[2]->activeSelf());
  // No once-only flag: a second contact opens it again.
  fx->SetActive(false);
  // Without closing the weather here, the last check would pass on what the first contact left
  // open.
  ctl->CloseAllWeather();
  trigger->OnTriggerEnter(toucher("Player"));
  EXPECT_TRUE(fx->activeSelf());
  EXPECT_TRUE(w[2]->activeSelf());
}

}  // namespace
