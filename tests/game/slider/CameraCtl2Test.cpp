#include <cmath>

#include "engine/anim/CameraShaker.h"
#include "tests/game/slider/SliderFixture.h"
#include "tests/support/VectorExpect.h"

using hr::Quaternion;
using hr::Vector3;

namespace {

using CameraCtl2Test = SliderFixture;

TEST_F(CameraCtl2Test, RegistersThreeStatesAndNoneIsCurrentAtCreation) {
  EXPECT_EQ(cam->cameraFollow.get(), rig);
  EXPECT_EQ(cam->fsm.states.size(), 3u);
  EXPECT_EQ(cam->fsm.GetCurrState(), "");
  EXPECT_EQ(cam->fsm.GetNextState(), "");
  // Each state's enter takes its own anchor.
  const std::pair<const char*, hr::Transform*> anchors[] = {{"SliderL", sliderL}, {"SliderR", sliderR}, {"Idle", idlePos}};
  for (auto [state, anchor] : anchors) {
    cam->fsm.SetNextState(state, true);
    EXPECT_EQ(cam->FollowPos.get(), anchor) << state;
  }
}

TEST_F(CameraCtl2Test, BeforeTheFirstStateStepTheRigDoesNotMove) {
  rig->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 20, 0));
  frames(1);  // "Idle" is entered after this frame; its follow step starts with the next
  expectNear(rig->position(), {1, 2, 3});
  EXPECT_TRUE(rig->rotation() == Quaternion::Euler(0, 20, 0));
  frames(1);
  EXPECT_NE(rig->position(), Vector3(1, 2, 3));
  // Rate 600: the orientation is the anchor's at once.
  expectNear(rig->forward(), idlePos->forward(), 1e-4f);
}

TEST_F(CameraCtl2Test, AtSpeedZeroThePositionsStayButTheOrientationSnaps) {
  pc->speed = pc->maxSpeed = 0.f;
  rig->SetPositionAndRotation({5, 5, 5}, Quaternion::identity());
  idlePos->set_position({0, 6, -2});
  frames(3);
  expectNear(rig->position(), {5, 5, 5});
  expectNear(idlePos->position(), {0, 6, -2});
  expectNear(rig->forward(), idlePos->forward(), 1e-4f);
  expectNear(rig->up(), idlePos->up(), 1e-4f);
}

TEST_F(CameraCtl2Test, IdlePosIsPulledTowardItsFollowPoint) {
  frames(1);
  pc->speed = pc->maxSpeed = 5.f;
  idlePos->set_position(idleFollow->position() + Vector3(2, 0, 0));
  cam->fsm.Update();  // one follow step by hand: dt × s × 2 = 0.2 of the way
  expectNear(idlePos->position(), idleFollow->position() + Vector3(1.6f, 0, 0), 1e-4f);
}

TEST_F(CameraCtl2Test, WithTheAnchorAsFarFromTheOriginTheRigMovesOnACircle) {
  frames(1);
  pc->speed = pc->maxSpeed = 1.f;  // 10 × s × dt = 0.2 a step
  cam->IdlePosFollow = nullptr;      // keep the anchor where it is put
  rig->set_position({10, 0, 0});
  idlePos->set_position({0, 0, 10});
  cam->fsm.Update();
  EXPECT_NEAR(rig->position().magnitude(), 10.f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(rig->position(), Vector3::right()), 18.f, 1e-2f);
  EXPECT_NEAR(rig->position().y, 0.f, 1e-5f);
}

TEST_F(CameraCtl2Test, TheRigPassesThroughTheOriginWithoutNaN) {
  frames(1);
  cam->IdlePosFollow = nullptr;
  idlePos->set_position({});
  rig->set_position({0, 0, 2});
  for (int i = 0; i < 5; ++i) cam->fsm.Update();
  expectNear(rig->position(), {});
  idlePos->set_position({0, 0, -4});
  cam->fsm.Update();
  const Vector3 p = rig->position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_LT(p.z, 0.f);
}

TEST_F(CameraCtl2Test, SliderPosRKeepsItsOffsetFromTheBody) {
  const Vector3 offset = sliderR->position() - body->position();
  pc->SetDir({1, 0});
  frames(30);
  // Then a still frame: the anchor may run a frame behind the body, as the two frame hooks
  // come in either order.
  pc->SetDir({});
  pc->speed = pc->maxSpeed = 0.f;
  frames(1);
  expectNear(cam->offsetPosSlider, offset);
  ASSERT_NE(body->position(), Vector3::zero());
  expectNear(sliderR->position() - body->position(), offset, 1e-4f);
}

TEST_F(CameraCtl2Test, ShakesAsTheFollowCamera) {
  auto* shaker = cam->gameObject()->AddComponent<hr::CameraShaker>();
  (void)shaker;
  cam->StartShake();
  ASSERT_TRUE(cam->shake);
  auto held = cam->shake;
  EXPECT_FALSE(held->deleteOnInactive);
  cam->StopShake();
  EXPECT_FALSE(cam->shake);
  EXPECT_TRUE(held->deleteOnInactive);
  cam->StopShake();  // nothing held: nothing happens
  cam->UpdateFollowCameraPos3();
}

}  // namespace
