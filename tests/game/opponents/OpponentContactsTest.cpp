#include <gtest/gtest.h>

#include "FieldFixture.h"
#include "engine/audio/AudioSource.h"
#include "framework/events/EventID.h"
#include "framework/events/EventSystem.h"
#include "game/track/Jump.h"

using hr::Vector3;
using Korvane::Game::EventID;
using Korvane::Game::EventSystem;

namespace {

struct OpponentContacts : FieldFixture {
  OpponentContacts() { frameOnly(); }  // the spawner has numbered its (empty) root
  // An opponent racing 20 units down the road, its body a ball with a hat, a switched-off
  // part and a part named "Dummy", each a kinematic rigid body.
  Enemy* racer(Vector3 at = {0, 1, 20}) {
    Enemy* e = opponent(at);
    e->id = 5;
    e->startMove = true;
    hr::Transform* hat = child(e->body, "Hat", {0, 1, 0});
    part(hat, 0.4f);
    hr::Transform* off = child(e->body, "Scarf", {0, 0.5f, -0.5f});
    part(off, 0.3f);
    off->gameObject()->SetActive(false);
    part(child(e->body, "DummyHelper", {0, -0.5f, 0}), 0.2f);
    return e;
  }
  static std::vector<hr::Rigidbody*> parts(Enemy* e) {
    return e->body->gameObject()->GetComponentsInChildren<hr::Rigidbody>(true);
  }
  hr::Collider* playerCollider(const std::string& name, Vector3 at) {
    player->transform()->set_position(at);
    return volume("Player", name, at);
  }
};

// The player knocks an opponent out by running into it from behind, more than a unit away;
// running into the player's back ("Rear") only slows the opponent.
TEST_F(OpponentContacts, ThePlayerKnocksOutOnlyFromBehindAndMoreThanAUnitAway) {
  struct Case {
    const char* name;
    const char* collider;
    float playerZ;
    bool knocked;
    float speed;
  } cases[] = {
      {"from behind", "Body", 18.f, true, 30.f},
      {"from in front", "Body", 22.f, false, 30.f},
      {"a unit away", "Body", 19.f, false, 30.f},
      {"its back, behind", "Rear", 18.f, false, 10.f},
      {"its back, in front", "Rear", 22.f, false, 10.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy* e = racer();
    e->moveSpeed = 30.f;
    frameOnly();
    e->TriggerEnter(*playerCollider(c.collider, {0, 1, c.playerZ}));
    EXPECT_EQ(e->isDie, c.knocked);
    EXPECT_EQ(e->moveSpeed, c.speed);
    e->gameObject()->SetActive(false);
  }
}

// A knock-out: the controller and animator stop, every part (switched-off ones and "Dummy"
// ones too) becomes a solid physics body, it leaves the front list and the counter shows.
TEST_F(OpponentContacts, AKnockOutTurnsEveryPartIntoABlownApartRagDoll) {
  Enemy* e = racer();
  e->transform()->set_position({0, 1, 30});
  frameOnly();  // in front of the player
  ASSERT_EQ(spawner->enemyFrontPlayer, std::vector<int>{5});
  e->TriggerEnter(*playerCollider("Body", {0, 1, 27}));
  ASSERT_TRUE(e->isDie);
  EXPECT_FALSE(e->startMove);
  EXPECT_TRUE(e->inJump);
  EXPECT_FALSE(e->cc->enabled());
  EXPECT_FALSE(e->anim->enabled());
  EXPECT_TRUE(spawner->enemyFrontPlayer.empty());
  EXPECT_EQ(spawner->allBeHitNum, 1);
  EXPECT_TRUE(killShow->activeSelf());
  ASSERT_EQ(parts(e).size(), 4u);
  for (hr::Rigidbody* rb : parts(e)) {
    SCOPED_TRACE(rb->name());
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_FALSE(rb->GetComponent<hr::Collider>()->isTrigger());
  }
  steps(1);
  for (hr::Rigidbody* rb : parts(e))
    if (rb->gameObject()->activeInHierarchy()) {
      EXPECT_GT(rb->velocity().magnitude(), 5.f) << rb->name();
    }
  frameOnly();
  EXPECT_TRUE(spawner->enemyFrontPlayer.empty());  // no more reports from a wreck
}

TEST_F(OpponentContacts, CarSidesAndStonesKnockOutWithoutBlowingApartAndCount) {
  for (const char* tag : {"CarSide", "Stone"}) {
    SCOPED_TRACE(tag);
    Enemy* e = racer();
    frameOnly();
    int before = spawner->allBeHitNum;
    e->TriggerEnter(*volume(tag));
    EXPECT_TRUE(e->isDie);
    EXPECT_EQ(spawner->allBeHitNum, before + 1);
    steps(1);
    for (hr::Rigidbody* rb : parts(e)) {
      EXPECT_FALSE(rb->isKinematic());
      if (rb->gameObject()->activeInHierarchy()) {
        EXPECT_LT(rb->velocity().magnitude(), 1.f) << rb->name();
      }
    }
    e->gameObject()->SetActive(false);
  }
}

// A wreck hit again is thrown about again, but it is still one knock-out.
TEST_F(OpponentContacts, AWreckHitAgainCountsOnce) {
  Enemy* e = racer();
  frameOnly();
  e->TriggerEnter(*volume("Stone"));
  e->TriggerEnter(*volume("CarSide"));
  e->TriggerEnter(*playerCollider("Body", {0, 1, 15}));
  EXPECT_EQ(spawner->allBeHitNum, 1);
}

// Through the physics: two racing opponents meeting do nothing to each other; a wreck
// flying into one knocks it out.
TEST_F(OpponentContacts, AFlyingWreckKnocksOutTheOpponentItMeets) {
  Enemy* a = racer({0, 1, 20});
  Enemy* b = opponent({1.9f, 1, 20});  // volumes overlapping, capsules apart
  b->id = 6;
  b->startMove = true;
  frameOnly();
  steps(3);
  EXPECT_FALSE(a->isDie);
  EXPECT_FALSE(b->isDie);
  // In the line the ball flies along when the player knocks it out from behind.
  Enemy* c = opponent({0, 3.7f, 23});
  c->id = 7;
  frameOnly();
  a->TriggerEnter(*playerCollider("Body", {0, 1, 17}));
  for (int i = 0; i < 50 && !c->isDie; ++i) steps(1);
  EXPECT_TRUE(c->isDie) << "the wreck flew through the opponent in its way";
  EXPECT_EQ(spawner->allBeHitNum, 2 + (b->isDie ? 1 : 0));
}

TEST_F(OpponentContacts, AWreckGoesASecondAfterItLandsOrSixSecondsAfterTheKnockOut) {
  Enemy* landed = racer({0, 1, 20});
  Enemy* falling = racer({100, 30, 20});  // knocked out beside the road, with nothing to land on
  frameOnly();
  landed->BeHit(true);
  falling->BeHit(true);
  hr::Ref<Enemy> l(landed), h(falling);
  landed->TriggerEnter(*volume("Road"));
  EXPECT_FALSE(landed->inJump);
  run(0.9f);
  EXPECT_TRUE(l);
  run(0.2f);
  EXPECT_FALSE(l);
  EXPECT_TRUE(h);
  run(5.f);
  EXPECT_FALSE(h);
}

TEST_F(OpponentContacts, TheRunOutAndTheFinishCountOnceAndNotForAWreck) {
  Enemy* e = racer();
  e->inJump = true;
  e->TriggerEnter(*volume("ScoreBoard"));
  EXPECT_TRUE(e->getScoreBoard);
  EXPECT_FALSE(e->inJump);
  EXPECT_TRUE(e->anim->GetBool("Standup"));
  e->inJump = true;
  e->TriggerEnter(*volume("ScoreBoard"));
  EXPECT_TRUE(e->inJump) << "a second board changed it again";
  e->TriggerEnter(*volume("Finish"));
  EXPECT_TRUE(e->isFinish);

  Enemy* wreck = racer();
  wreck->BeHit(true);
  wreck->TriggerEnter(*volume("ScoreBoard"));
  wreck->TriggerEnter(*volume("Finish"));
  EXPECT_FALSE(wreck->getScoreBoard);
  EXPECT_FALSE(wreck->isFinish);
}

// Past the finish each jump differs a little: heading and both jump values by -10 to 9.
TEST_F(OpponentContacts, JumpsAfterTheFinishVaryALittle) {
  hr::Collider* pad = volume("Jump");
  Jump* j = pad->gameObject()->AddComponent<Jump>();
  j->jumpGravity = -40;
  j->jumpFallSpeed = 50;
  Enemy* e = racer();
  e->TriggerEnter(*pad);
  EXPECT_EQ(e->jumpGravity, -40.f);
  EXPECT_EQ(e->jumpFallSpeed, 50);
  e->isFinish = true;
  bool varied = false;
  for (int i = 0; i < 20; ++i) {
    e->transform()->set_rotation(hr::Quaternion::identity());
    e->TriggerEnter(*pad);
    EXPECT_TRUE(e->inJump);
    EXPECT_GE(e->jumpGravity, -50.f);
    EXPECT_LE(e->jumpGravity, -31.f);
    EXPECT_EQ(e->tempJumpGravity, e->jumpGravity);
    EXPECT_GE(e->jumpFallSpeed, 40);
    EXPECT_LE(e->jumpFallSpeed, 59);
    float yaw = e->transform()->eulerAngles().y;
    if (yaw > 180.f) yaw -= 360.f;
    EXPECT_GE(yaw, -10.01f);
    EXPECT_LE(yaw, 9.01f);
    varied |= e->jumpGravity != -40.f;
  }
  EXPECT_TRUE(varied);
}

TEST_F(OpponentContacts, TheKnockOutSoundPlaysOneClipWhileSoundIsOn) {
  Enemy* e = racer();
  e->au = e->gameObject()->AddComponent<hr::AudioSource>();
  e->dieClips = {hr::AudioClip::Create("ko", 4410, 1, 44100), hr::AudioClip::Create("ko2", 4410, 1, 44100)};
  // The player's side sends it up from the collider it touched.
  e->body->GetChild(0)->GetChild(0)->gameObject()->SendMessageUpwards("PlayDieSound");
  EXPECT_EQ(e->au->oneShotCount(), 1);
  UIManager::S()->soundOn = false;
  e->PlayDieSound();
  EXPECT_EQ(e->au->oneShotCount(), 1);
}

// Destroyed opponents leave the event bus: the start of the race reaches only the living.
TEST_F(OpponentContacts, ADestroyedOpponentNoLongerHearsTheRace) {
  Enemy* gone = racer();
  Enemy* kept = opponent({0, 1, 40});
  gone->startMove = false;
  hr::Destroy(gone->gameObject());
  frameOnly();
  EventSystem::S()->Send(EventID::OnGameStart);
  EventSystem::S()->Send(EventID::OnStopSpawnEnemy);
  EXPECT_TRUE(kept->startMove);
  EXPECT_TRUE(kept->isStopSpawn);
}

}  // namespace
