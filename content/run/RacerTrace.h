#pragma once
#include "content/run/RunHooks.h"
#include "engine/math/Vector3.h"

namespace hr {

// What the race scene's trace keys say: the player's racer, then the field.
struct RacerTrace {
  Vector3 pos;
  float speed = 0.f;     // moveSpeed
  float maxSpeed = 0.f;  // maxMoveSpeed
  int wayIndex = 0;      // curWayIndex
  float lane = 0.f;      // across the road from its centre line, positive to the right
  int rank = 0;          // curRank
  bool startMove = false;
  bool inJump = false;
  bool getJump = false;
  bool inFlip = false;
  bool inAccelerate = false;
  bool isDie = false;
  bool isFinish = false;
  bool getScoreBoard = false;
  int opponents = 0;  // living opponents in the scene
  int knockouts = 0;  // knock-outs so far

  // Appends the keys in their fixed order, floats at their shortest decimal.
  void appendTo(RunFields& line) const;
};

}  // namespace hr
