/*
 * Checks how the racer reacts to the volumes it touches during a race, and how a race ends in a
 * knock-out or a run-out. The tests set up tagged volumes, start the race, hand contacts to the
 * racer directly with enter and leave, and then advance time to see the delayed results. Entering
 * a volume twice without leaving it is deliberate: it separates reactions that repeat on each
 * contact from those that happen once. The last test goes through the engine's own collision
 * detection instead, with a trigger on the body that relays to the racer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "framework/events/EventSystem.h"
#include "game/player/PlayerCollider.h"
#include "game/player/PlayerHand.h"
#include "game/player/PlayerHandCollider.h"
#include "game/track/Accelerate.h"
#include "game/track/Coin.h"
#include "game/track/Jump.h"
#include "game/track/Score.h"
#include "tests/game/player/RacerFixture.h"

using hr::Vector3;
using Korvane::Game::EventID;
using Korvane::Game::EventParams;
using Korvane::Game::EventSystem;
using Korvane::Game::OnEvent;

namespace {

using PlayerContacts = RacerFixture;

// The contacts come at 0 s and 0.5 s. The scale is still 0.65 at 0.9 s and back to 1 at 1.05 s, so
// the second contact does not push back the restore that the first one scheduled. The last check,
// at 1.65 s, lies past the second contact's own restore at 1.5 s and shows that it leaves the
// scale at 1.
TEST_F(PlayerContacts, EachCarZoneRestoresTheTimeScaleOneRealSecondAfterItself) {
  startRace();
  hr::Collider* car = volume("Car");
  enter(car);
  EXPECT_FLOAT_EQ(hr::Time::timeScale(), 0.65f);
  EXPECT_TRUE(ps->InCar());
  EXPECT_EQ(cam->followPos.get(), cam->carPos.get());
  run(0.5f);
  leave(car);  // leaving changes nothing about the time scale
  EXPECT_FALSE(ps->InCar());
  enter(car);
  run(0.4f);
  EXPECT_FLOAT_EQ(hr::Time::timeScale(), 0.65f);
  run(0.15f);  // one real second after the first contact
  EXPECT_FLOAT_EQ(hr::Time::timeScale(), 1.f);
  run(0.6f);
  EXPECT_FLOAT_EQ(hr::Time::timeScale(), 1.f);
}

TEST_F(PlayerContacts, ASpeedPadSetsItsSpeedAtOnceAndLightsTheRacer) {
  auto* mesh = racer->AddComponent<hr::MeshRenderer>();
  ps->allRenders.emplace_back(mesh);
  startRace();
  ps->moveSpeed = 20.f;
  hr::Collider* v = volume("Accelerate");
  auto* pad = v->gameObject()->AddComponent<Accelerate>();
  pad->accSpeed = 60.f;
  pad->accTime = 3.f;
  enter(v);
  EXPECT_FLOAT_EQ(ps->moveSpeed, 60.f);
  EXPECT_FLOAT_EQ(ps->maxMoveSpeed, 60.f);
  EXPECT_FLOAT_EQ(ps->accelerateTimer, 3.f);
  EXPECT_FLOAT_EQ(ps->accelerateInterval, 3.f);
  EXPECT_FLOAT_EQ(ps->AccTimer(), 1.f);
  EXPECT_TRUE(anim->GetBool("Accelerate"));
  EXPECT_FLOAT_EQ(mesh->material()->GetFloat("_RimLerp"), 1.f);
  // At 0.02 s a step this is 3.02 s, just past the pad's 3 s, so the boost has run out and the rim
  // light must be off again.
  steps(151);
  EXPECT_FALSE(ps->inAccelerate);
  EXPECT_FLOAT_EQ(mesh->material()->GetFloat("_RimLerp"), 0.f);
}

// An opponent's object tree that records the message the racer sends up it.
struct DieSoundProbe : hr::Behaviour {
  HR_COMPONENT(DieSoundProbe)
 public:
  int heard = 0;
  // Any other message is declined and not counted, so the total cannot be raised by something else
  // the racer sends.
  bool OnMessage(const std::string& m, const std::any&) override {
    if (m != "PlayDieSound") return false;
    ++heard;
    return true;
  }
};

TEST_F(PlayerContacts, TouchingAnOpponentShakesBuzzesAndSoundsEveryTime) {
  startRace();
  hr::GameObject* enemy = hr::GameObject::Create("Opponent");
  auto* probe = enemy->AddComponent<DieSoundProbe>();
  hr::Collider* part = volume("Enemy");
  // The collider sits on a child while the probe is on the parent, so the probe hears the message
  // only if it travels up the hierarchy.
  part->transform()->SetParent(enemy->transform(), true);
  auto* shaker = hr::CameraShaker::Instance();
  // Taken after the race has started, so that only the shakes added by the two contacts are
  // measured.
  size_t shakes = shaker->ShakeInstances().size();
  for (int i = 0; i < 2; ++i) enter(part);
  EXPECT_EQ(probe->heard, 2);
  EXPECT_EQ(hr::Haptics::count(hr::HapticType::MediumImpact), 2);
  EXPECT_EQ(sound->soundSource->oneShotCount(), 2);
  EXPECT_EQ(shaker->ShakeInstances().size(), shakes + 2);
}

struct EventCounter {
  int count = 0;
  void On(int, const EventParams&) { ++count; }
};

TEST_F(PlayerContacts, StopSpawnZoneStopsSpawningAndSendsTheEventEachTime) {
  startRace();
  EventCounter counter;
  EventSystem::S()->Register(EventID::OnStopSpawnEnemy, OnEvent(&counter, &EventCounter::On));
  hr::Collider* v = volume("StopSpawnEnemy");
  enter(v);
  enter(v);
  // The handler refers to a local object, so it has to be removed before the test returns. The
  // event system is reached through a shared accessor, and a handler left behind would point at a
  // dead counter.
  EventSystem::S()->UnRegister(EventID::OnStopSpawnEnemy, OnEvent(&counter, &EventCounter::On));
  EXPECT_FALSE(spawner->canSpawn);
  EXPECT_EQ(counter.count, 2);
}

TEST_F(PlayerContacts, CoinsPayTenEach) {
  startRace();
  hr::Collider* coin = volume("Coin");
  for (int i = 0; i < 3; ++i) enter(coin);
  EXPECT_EQ(ui->curLevelWinMoneyNum, 30);
}

// The snow state is a plain flag and not a count of overlaps: the racer enters two Mount volumes
// and leaves only the first, yet InSnow already reads false. Code that relies on it must expect
// this where volumes of the same tag overlap.
TEST_F(PlayerContacts, LevelFlagsClearOnLeavingAnyVolumeOfTheirTag) {
  startRace();
  hr::Collider* a = volume("Mount");
  hr::Collider* b = volume("Mount");
  hr::Collider* area = volume("JumpArea");
  enter(a);
  enter(b);
  enter(area);
  EXPECT_TRUE(ps->InSnow());
  EXPECT_TRUE(ps->getInJumpArea);
  leave(a);
  leave(area);
  EXPECT_FALSE(ps->InSnow());
  EXPECT_FALSE(ps->getInJumpArea);
}

TEST_F(PlayerContacts, AHandInSnowPlaysOnlyItsOwnSpray) {
  hr::GameObject* fx0 = hr::GameObject::Create("Snow0");
  hr::GameObject* fx1 = hr::GameObject::Create("Snow1");
  auto* p0 = fx0->AddComponent<hr::ParticleSystem>();
  auto* p1 = fx1->AddComponent<hr::ParticleSystem>();
  // Both sprays start out stopped, so one found playing later can only have been started by the
  // relay.
  p0->Stop(true);
  p1->Stop(true);
  ps->snowFx = {p0, p1};
  hr::GameObject* hand = hr::GameObject::Create("Hand1");
  auto* relay = hand->AddComponent<PlayerHandCollider>();
  relay->player = ps;
  // The id picks the entry of snowFx that this hand drives, here the second. The road contact
  // below must leave it stopped, since only snow raises a spray.
  relay->id = 1;
  startRace();
  hr::Collider* mount = volume("Mount");
  hr::Collider* road = volume("Road");
  relay->OnTriggerEnter(*road);
  EXPECT_FALSE(p1->isPlaying());
  relay->OnTriggerEnter(*mount);
  EXPECT_TRUE(p1->isPlaying());
  EXPECT_FALSE(p0->isPlaying());
  relay->OnTriggerExit(*mount);
  EXPECT_FALSE(p1->isPlaying());
}

// The racer enters the snow before it dies and leaves it afterwards, so InSnow staying true shows
// that exits are ignored as well as entries. The state is frozen as it was at the moment of death.
TEST_F(PlayerContacts, AfterDeathNoContactChangesAnything) {
  startRace();
  hr::Collider* mount = volume("Mount");
  enter(mount);
  enter(volume("Stone"));
  EXPECT_TRUE(ps->IsDie());
  leave(mount);
  enter(volume("Coin"));
  enter(volume("JumpArea"));
  EXPECT_TRUE(ps->InSnow());
  EXPECT_EQ(ui->curLevelWinMoneyNum, 0);
  EXPECT_FALSE(ps->getInJumpArea);
}

TEST_F(PlayerContacts, HandTremblesInsideItsBoxAndReturnsExactlyToRest) {
  hr::GameObject* hand = hr::GameObject::Create("Hand");
  hand->transform()->set_localPosition({0.4f, 1.2f, 0.1f});
  auto* h = hand->AddComponent<PlayerHand>();
  // One frame has to pass before the shake so that the hand records its rest position, which the
  // offsets are measured from and which it returns to.
  frameOnly();
  const Vector3 rest = hand->transform()->localPosition();
  EXPECT_EQ(h->initPos, rest);
  h->DoShakeHand(0.5f);
  float maxX = 0.f, maxY = 0.f;
  // 24 frames of 0.02 s make 0.48 s, which keeps every sample inside the 0.5 s shake.
  for (int i = 0; i < 24; ++i) {
    engine.frame(0.02);
    Vector3 d = hand->transform()->localPosition() - rest;
    maxX = std::max(maxX, std::fabs(d.x));
    maxY = std::max(maxY, std::fabs(d.y));
    EXPECT_FLOAT_EQ(d.z, 0.f);
  }
  // The box reaches 0.5/60, about 0.0083, sideways and 2/60, about 0.033, vertically. The small
  // addition absorbs float rounding, and the check on the sum rules out a hand that never moved.
  EXPECT_LE(maxX, 0.5f / 60.f + 1e-5f);
  EXPECT_LE(maxY, 2.f / 60.f + 1e-5f);
  EXPECT_GT(maxX + maxY, 0.f);
  run(0.1f);
  EXPECT_FALSE(h->shake);
  // Compared exactly, not nearly: the end of the shake must put back the stored position, or small
  // errors would add up over repeated shakes.
  EXPECT_EQ(hand->transform()->localPosition().x, rest.x);
  EXPECT_EQ(hand->transform()->localPosition().y, rest.y);
}

// --- the end of the race ---

TEST_F(PlayerContacts, DeathThrowsTheRigApartExceptDummiesAndOpensTheLosePanelTwoSecondsLater) {
  hr::GameObject* fail = hr::GameObject::Create("Fail");
  fail->SetActive(false);
  ui->failPanel = fail->transform();
  hr::GameObject* part = hr::GameObject::Create("Arm");
  // This object is set up just like the arm, so its name is the only thing that can exempt it from
  // being thrown.
  hr::GameObject* dummy = hr::GameObject::Create("Spine_Dummy_01");
  for (hr::GameObject* g : {part, dummy}) {
    g->transform()->SetParent(body, false);
    g->AddComponent<hr::SphereCollider>()->set_isTrigger(true);
    g->AddComponent<hr::Rigidbody>()->set_isKinematic(true);
  }
  ps->explosionPos = body;
  startRace();
  hr::Collider* side = volume("CarSide");
  enter(side);
  enter(side);  // a second contact in the same step does nothing
  EXPECT_TRUE(ps->IsDie());
  EXPECT_FALSE(anim->enabled());
  EXPECT_FALSE(ps->cc->enabled());
  EXPECT_FALSE(part->GetComponent<hr::Rigidbody>()->isKinematic());
  EXPECT_FALSE(part->GetComponent<hr::Collider>()->isTrigger());
  EXPECT_TRUE(dummy->GetComponent<hr::Rigidbody>()->isKinematic());
  EXPECT_TRUE(dummy->GetComponent<hr::Collider>()->isTrigger());
  EXPECT_EQ(hr::Haptics::count(hr::HapticType::Failure), 1);
  EXPECT_TRUE(cam->isDie);
  // The panel is still closed at 1.9 s and open at 2.1 s, which brackets the two-second delay.
  run(1.9f);
  EXPECT_FALSE(fail->activeSelf());
  run(0.2f);
  EXPECT_TRUE(fail->activeSelf());
}

// A car's side in the air, on a speed pad's boost: the end comes at once, and neither the
// boost nor the arc goes on.
TEST_F(PlayerContacts, DeathInAFlightDuringABoostStopsEverythingAtOnce) {
  hr::GameObject* fx = hr::GameObject::Create("AccFx");
  auto* streak = fx->AddComponent<hr::ParticleSystem>();
  ps->accFx = {streak};
  startRace();
  hr::Collider* pad = volume("Accelerate");
  auto* a = pad->gameObject()->AddComponent<Accelerate>();
  a->accSpeed = 60.f;
  a->accTime = 3.f;
  enter(pad);
  hr::Collider* jump = volume("Jump");
  auto* j = jump->gameObject()->AddComponent<Jump>();
  j->jumpGravity = -40;
  j->jumpFallSpeed = 50;
  enter(jump);
  steps(10);
  // Both states must really be active here, or the checks after the death would pass without
  // proving anything.
  ASSERT_TRUE(ps->inJump && ps->inAccelerate);
  ASSERT_TRUE(streak->isPlaying());
  const Vector3 at = pos();
  const float boostLeft = ps->accelerateTimer;
  enter(volume("CarSide"));
  EXPECT_TRUE(ps->IsDie());
  EXPECT_FALSE(streak->isPlaying());
  EXPECT_FLOAT_EQ(blur->blurScale, 0.f);
  steps(25);
  EXPECT_EQ(pos(), at);  // no arc, no boost: the racer's own step is over
  EXPECT_FLOAT_EQ(ps->accelerateTimer, boostLeft);  // nothing counts the boost down any more
}

TEST_F(PlayerContacts, TheRunOutStopsAtOnePointSixSecondsOnABoardUnderTheRacer) {
  hr::GameObject* win = hr::GameObject::Create("Win");
  win->SetActive(false);
  ui->winPanel = win->transform();
  startRace();
  ps->moveSpeed = 45.f;
  hr::Collider* boards = volume("ScoreBoard");
  hr::Collider* b2 = volume("Score");
  b2->gameObject()->AddComponent<Score>()->score = 2;
  hr::Collider* b3 = volume("Score");
  b3->gameObject()->AddComponent<Score>()->score = 3;
  enter(boards);
  enter(b2);
  enter(b3);
  // Leaving the board worth 2 after entering the one worth 3 must not disturb the later one, so
  // the multiplier ends at 3.
  leave(b2);
  EXPECT_TRUE(ps->GetScoreBoard());
  EXPECT_FLOAT_EQ(ps->lrSpeed, 20.f);
  EXPECT_TRUE(anim->GetBool("Standup"));
  run(1.58f);
  EXPECT_TRUE(ps->startMove);
  EXPECT_FALSE(ps->HasWon()) << "still sliding";
  EXPECT_LE(ps->moveSpeed, 30.f);
  run(0.04f);
  EXPECT_FALSE(ps->startMove);
  EXPECT_TRUE(ps->HasWon());
  EXPECT_EQ(ui->curLevelWinMoneyMulti, 3);
  Vector3 stopped = pos();
  run(0.5f);
  EXPECT_EQ(pos(), stopped);
  EXPECT_FALSE(win->activeSelf());
  run(0.1f);
  EXPECT_TRUE(win->activeSelf());
  EXPECT_TRUE(cam->isScore);
}

TEST_F(PlayerContacts, ComingToRestOffEveryBoardKeepsTheMultiplierAtOne) {
  startRace();
  enter(volume("ScoreBoard"));
  run(2.f);
  EXPECT_FALSE(ps->startMove);
  EXPECT_TRUE(ps->HasWon()) << "at rest in the landing area, on the lowest multiplier";
  EXPECT_EQ(ui->curLevelWinMoneyMulti, 1);
}

// Reaching the landing area is not enough for a win. Here both IsDie and GetScoreBoard are true,
// and the knock-out decides.
TEST_F(PlayerContacts, AKnockOutIsNoWinEvenOnTheBoards) {
  startRace();
  EXPECT_FALSE(ps->HasWon()) << "under way";
  enter(volume("ScoreBoard"));
  enter(volume("CarSide"));
  run(2.f);
  EXPECT_TRUE(ps->IsDie());
  EXPECT_TRUE(ps->GetScoreBoard());
  EXPECT_FALSE(ps->HasWon());
}

}  // namespace

namespace {

// Through the engine's own contacts: the body's relay, a coin that hides itself on touch.
TEST_F(PlayerContacts, ACoinOnTheWayPaysOnceAndVanishes) {
  hr::GameObject* bodyTrigger = body->gameObject();
  bodyTrigger->set_tag("Player");
  auto* sphere = bodyTrigger->AddComponent<hr::SphereCollider>();
  sphere->set_radius(0.8f);
  sphere->set_isTrigger(true);
  bodyTrigger->AddComponent<PlayerCollider>()->player = ps;
  hr::GameObject* coin = hr::GameObject::Create("Coin");
  coin->set_tag("Coin");
  // The coin lies six units ahead, so the racer has to travel into it. A second payment for the
  // same coin would show as 20 instead of 10.
  coin->transform()->set_position(pos() + Vector3(0, 0, 6));
  coin->AddComponent<hr::SphereCollider>()->set_isTrigger(true);
  coin->AddComponent<Coin>();
  startRace();
  run(1.f);
  EXPECT_GT(pos().z, 8.f);
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_EQ(ui->curLevelWinMoneyNum, 10);
}

}  // namespace
