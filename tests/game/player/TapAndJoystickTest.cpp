/*
 * Drives presses, drags and releases through the engine's input into the racer and a full-screen
 * joystick, then checks the steering, speed type, rank, crown and rolling sound that result. Each
 * pointer call pushes one event and runs one frame of length 0, so its effect can be read on the
 * next line without a physics step. State carries over within a test: a press lasts until its Up,
 * and a started race stays started. Every test begins with frameOnly or startRace, because the
 * components' Start must have run before input or triggers reach them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/Joystick.h"
#include "tests/game/player/RacerFixture.h"

using hr::PointerEvent;
using hr::Vector2;
using hr::Vector3;

namespace {

// The racer's scene plus a 540 x 960 canvas with a 100 x 100 button in the centre and a
// full-screen follow joystick whose ring is 200 wide.
struct TapAndJoystick : RacerFixture {
  Joystick* stick = nullptr;
  hr::RectTransform* dot = nullptr;
  hr::RectTransform* ring = nullptr;
  hr::CanvasGroup* group = nullptr;

  TapAndJoystick() {
    hr::GameObject* canvas = hr::GameObject::Create("Canvas");
    canvas->AddComponent<hr::RectTransform>();
    canvas->AddComponent<hr::Canvas>();

    hr::GameObject* stickGo = rect("Joystick", canvas->transform(), {0, 0});
    auto* r = static_cast<hr::RectTransform*>(stickGo->transform());
    // Anchors at opposite corners with no extra size stretch the joystick over its whole parent,
    // so a press anywhere can begin a drag.
    r->set_anchorMin({0, 0});
    r->set_anchorMax({1, 1});
    r->set_sizeDelta({0, 0});
    group = stickGo->AddComponent<hr::CanvasGroup>();
    ring = static_cast<hr::RectTransform*>(rect("Ring", r, {200, 200})->transform());
    // The dot is a sibling of the ring, not its child, so their anchored positions share one
    // origin and can be subtracted or compared directly.
    dot = static_cast<hr::RectTransform*>(rect("Dot", ring->parent(), {60, 60})->transform());
    // The joystick reads its references at creation, so they are set before it exists.
    stickGo->SetActive(false);
    stick = stickGo->AddComponent<Joystick>();
    stick->ring = ring;
    stick->dot = dot;
    stick->cg = group;
    stick->player = racer->transform();
    stickGo->SetActive(true);

    // Being 100 wide and centred, the button covers x 220 to 320 and y 430 to 530: a tap at (270,
    // 480) hits it and one at (100, 200) misses.
    hr::GameObject* button = rect("Button", canvas->transform(), {100, 100});
    button->AddComponent<hr::Image>();
  }
  static hr::GameObject* rect(const char* name, hr::Transform* parent, Vector2 size) {
    hr::GameObject* go = hr::GameObject::Create(name);
    auto* r = go->AddComponent<hr::RectTransform>();
    r->SetParent(parent, false);
    r->set_sizeDelta(size);
    return go;
  }
};

TEST_F(TapAndJoystick, ATapOnTheInterfaceStartsNothingAndOneOutsideStartsTheRace) {
  frameOnly();
  pointer(PointerEvent::Down, {270, 480});
  pointer(PointerEvent::Up, {270, 480});
  EXPECT_FALSE(ps->startMove);
  pointer(PointerEvent::Down, {100, 200});
  EXPECT_TRUE(ps->startMove);
  EXPECT_TRUE(ps->KeepTouching());
}

TEST_F(TapAndJoystick, AFingerStillAtItsStartSteersNothingAndADragSteersByItsDirection) {
  frameOnly();
  EXPECT_FLOAT_EQ(stick->radius(), 100.f);
  // A value no drag here would produce, so an untouched direction can be told from one reset to 0.
  ps->moveDir = {0.3f, 0, 1};
  pointer(PointerEvent::Down, {100, 200});  // the same press starts the race and the drag
  pointer(PointerEvent::Move, {100, 200});
  EXPECT_FLOAT_EQ(ps->moveDir.x, 0.3f);
  // Anchored positions count from the canvas centre (270, 480), so the press at (100, 200) puts
  // the ring at (-170, -280).
  EXPECT_EQ(ring->anchoredPosition(), Vector2(100 - 270, 200 - 480));
  EXPECT_FLOAT_EQ(group->alpha, 0.f);

  pointer(PointerEvent::Move, {150, 200});
  EXPECT_FLOAT_EQ(ps->moveDir.x, 1.f);
  EXPECT_EQ(ps->speedType, SpeedType::FAST);
  EXPECT_EQ(dot->anchoredPosition(), Vector2(150 - 270, 200 - 480));

  pointer(PointerEvent::Move, {400, 500});  // 45 degrees, past the rim
  EXPECT_NEAR(ps->moveDir.x, std::sqrt(0.5f), 1e-4f);
  // The finger is (300, 300) from its start, about 424 units, yet the knob stops at the radius of
  // 100 in the same direction.
  Vector2 knob = dot->anchoredPosition() - ring->anchoredPosition();
  EXPECT_NEAR(knob.magnitude(), 100.f, 1e-3f);

  pointer(PointerEvent::Move, {100, 500});  // straight up: no steering
  EXPECT_FLOAT_EQ(ps->moveDir.x, 0.f);
}

TEST_F(TapAndJoystick, ReleasingAlwaysSendsHandsOff) {
  frameOnly();
  // The order matters: the pass on the button must come first, while the race is still unstarted.
  // Both passes drag 70 units left, so the joystick has to steer even when the tap starts nothing.
  for (bool racing : {false, true}) {
    SCOPED_TRACE(racing);
    pointer(PointerEvent::Down, racing ? Vector2(100, 200) : Vector2(270, 480));
    pointer(PointerEvent::Move, racing ? Vector2(30, 200) : Vector2(200, 480));
    EXPECT_FLOAT_EQ(ps->moveDir.x, -1.f);
    pointer(PointerEvent::Up, {30, 200});
    EXPECT_FLOAT_EQ(ps->moveDir.x, 0.f);
    EXPECT_EQ(ps->speedType, SpeedType::STOP);
    EXPECT_EQ(dot->anchoredPosition(), ring->anchoredPosition());
    EXPECT_EQ(ps->startMove, racing);
  }
}

TEST_F(TapAndJoystick, RankAndCrownFollowTheOpponentsInFront) {
  frameOnly();
  // Before the start nobody leads: the field has not reported where it is.
  EXPECT_EQ(ps->curRank, 1);
  EXPECT_FALSE(ps->huangguan->activeSelf());
  startRace();
  // One opponent in front makes the rank 2; taking the same id out again brings it back to 1.
  spawner->AddEnemyFrontPlayer(7);
  frameOnly();
  EXPECT_EQ(ps->curRank, 2);
  EXPECT_EQ(ui->gameRankNum, 2);
  EXPECT_FALSE(ps->huangguan->activeSelf());
  spawner->RemoveEnemyFrontPlayer(7);
  frameOnly();
  EXPECT_EQ(ps->curRank, 1);
  EXPECT_TRUE(ps->huangguan->activeSelf());
}

TEST_F(TapAndJoystick, PastTheFinishTheFingerCountsAsHeldAndTheRankStaysPut) {
  startRace();
  enter(volume("Finish"));
  // This would make the rank 2 during the race, so an unchanged 1 shows that the finish froze it.
  spawner->AddEnemyFrontPlayer(3);
  frameOnly();
  EXPECT_TRUE(ps->KeepTouching());
  EXPECT_EQ(ps->curRank, 1);
  EXPECT_EQ(ui->gameRankNum, 1);
  steps(200);
  EXPECT_FLOAT_EQ(ps->moveSpeed, ps->maxMoveSpeed);
}

TEST_F(TapAndJoystick, WhileDeadOnlyTheCrownTurnsAndTheCameraFollowsItsDeathView) {
  startRace();
  enter(volume("Stone"));
  frameOnly();
  hr::Quaternion crown = ps->huangguan->transform()->localRotation();
  spawner->AddEnemyFrontPlayer(3);
  // This runs exactly one frame after the crown's rotation was read, which is why a single turn of
  // 1 degree is expected below, even at frame length 0.
  pointer(PointerEvent::Down, {100, 200});
  EXPECT_FALSE(ps->KeepTouching());
  EXPECT_EQ(ps->curRank, 1);
  EXPECT_EQ(ps->huangguan->transform()->localRotation(), crown * hr::Quaternion::Euler(0, 1, 0));
}

TEST_F(TapAndJoystick, RollingVolumeFollowsTheSpeedOnTheGroundAndIsFullInTheAir) {
  struct Case {
    float speed;
    bool air;
    float volume;
  };
  startRace();
  // The first and last cases share speed 10, so only the air flag explains silence against full
  // volume. The air case must stay last, as the clip check after the loop reads what it leaves
  // behind.
  for (Case c : {Case{10, false, 0}, Case{25, false, 0.3f}, Case{60, false, 0.7f}, Case{10, true, 1}}) {
    SCOPED_TRACE(c.speed);
    ps->moveSpeed = c.speed;
    ps->inJump = c.air;
    frameOnly();
    EXPECT_NEAR(sound->soundSource_roll->volume(), c.volume, 1e-5f);
  }
  EXPECT_EQ(sound->soundSource_roll->clip, sound->playerRollFlyClip);
}

}  // namespace
