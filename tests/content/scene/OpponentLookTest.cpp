#include <gtest/gtest.h>

#include "RaceScene.h"
#include "engine/graphics/Renderer.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/EnemySpawner.h"

namespace {

struct OpponentLookTest : RaceScene {};

// From the first frame the ready screen shows: each opponent on the grid in its colour.
TEST_F(OpponentLookTest, EachOpponentWearsItsColourFromTheFirstFrame) {
  engine.frame(1.0 / 60.0);
  EnemySpawner* s = EnemySpawner::S();
  int seen = 0;
  for (Enemy* e : engine.findObjectsOfType<Enemy>()) {
    ASSERT_NE(e->enemyType, EnemyType::None);
    auto want = s->allMats[static_cast<size_t>(e->enemyType)];
    for (auto& r : e->renders) {
      ASSERT_TRUE(r);
      EXPECT_EQ(r->sharedMaterial(), want);
      EXPECT_TRUE(r->transform()->IsChildOf(e->transform())) << "its own skin, not the template's";
    }
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
