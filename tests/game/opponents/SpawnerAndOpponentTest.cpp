#include <gtest/gtest.h>

#include <string>

#include "FieldFixture.h"
#include "engine/physics/BoxCollider.h"

using hr::Vector3;

namespace {

// The fixture's field with two opponents placed under the root and one template.
struct SpawnerFixture : FieldFixture {
  hr::GameObject* prefab = nullptr;
  SpawnerFixture() {
    for (int i = 0; i < 2; ++i) opponent({-4.f + 8.f * i, 1, -30});
    prefab = hr::GameObject::Create("Template");
    opponent({}, 0.f, prefab->transform());
    prefab = prefab->transform()->GetChild(0)->gameObject();
    prefab->transform()->SetParent(nullptr, false);
    engine.makeTemplate(prefab);
    spawner->enemyPrefabs.emplace_back(prefab);
    frameOnly();
  }
  int spawned() const { return root->childCount() - 2; }
  // One attempt, with the timer run down.
  void attempt() {
    spawner->canSpawn = true;
    spawner->spawnTimer_Enemy = 0.01f;
    steps(1);
    spawner->canSpawn = false;
  }
};

TEST_F(SpawnerFixture, PlacedOpponentsAreNumberedInChildOrder) {
  EXPECT_EQ(root->GetChild(0)->GetComponent<Enemy>()->id, 1);
  EXPECT_EQ(root->GetChild(1)->GetComponent<Enemy>()->id, 2);
  EXPECT_EQ(spawner->idSort, 3);
}

TEST_F(SpawnerFixture, TheFrontListHoldsEachIdOnce) {
  spawner->enemyFrontPlayer.clear();
  spawner->AddEnemyFrontPlayer(4);
  spawner->AddEnemyFrontPlayer(4);
  spawner->RemoveEnemyFrontPlayer(9);
  EXPECT_EQ(spawner->enemyFrontPlayer, std::vector<int>{4});
}

TEST_F(SpawnerFixture, TheFirstAttemptComesTwoSecondsAfterSpawningStarts) {
  spawner->canSpawn = true;
  steps(100);
  EXPECT_EQ(spawned(), 0);
  steps(1);
  EXPECT_GT(spawned(), 0);
  EXPECT_FLOAT_EQ(spawner->spawnTimer_Enemy, 2.f);
}

// Batches: 3 to 5 opponents 50 to 69 waypoints ahead, or 5 to 7 opponents 100 to 149 ahead
// while the player flies a jump track; racing at once, each numbered.
TEST_F(SpawnerFixture, BatchesAreLargerAndFurtherAheadWhileThePlayerFliesAJumpTrack) {
  struct Case {
    bool flying;
    int minN, maxN, minAhead, maxAhead;
  } cases[] = {{false, 3, 5, 50, 69}, {true, 5, 7, 100, 149}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flying);
    player->getJump = c.flying;
    for (int i = 0; i < 12; ++i) {
      int before = root->childCount(), ids = spawner->idSort;
      attempt();
      int n = root->childCount() - before;
      EXPECT_GE(n, c.minN);
      EXPECT_LE(n, c.maxN);
      EXPECT_EQ(spawner->idSort, ids + n);
      for (int k = before; k < root->childCount(); ++k) {
        Enemy* e = root->GetChild(k)->GetComponent<Enemy>();
        EXPECT_EQ(e->id, ids + (k - before));
        EXPECT_GE(e->curWayIndex, 1 + c.minAhead);
        EXPECT_LE(e->curWayIndex, 1 + c.maxAhead);
        EXPECT_TRUE(e->startMove);
        EXPECT_EQ(e->moveSpeed, 10.f);
        // 5 to 24 units back from the batch's waypoint, within the road, on it.
        Vector3 p = e->transform()->position();
        float back = point(e->curWayIndex)->position().z - p.z;
        EXPECT_GE(back, 5.f - 1e-3f);
        EXPECT_LE(back, 24.f + 1e-3f);
        EXPECT_LE(std::fabs(p.x), spawner->spawnHalfWidth + 1e-3f);
        EXPECT_NEAR(p.y, 1.f, 0.3f);
      }
      for (int k = root->childCount() - 1; k >= 2; --k) hr::DestroyImmediate(root->GetChild(k)->gameObject());
    }
  }
}

// Near the end nothing spawns: with the player at 150 of 200 even the shortest reach is too
// far; at 140 only draws that end past the last waypoint fail.
TEST_F(SpawnerFixture, AttemptsReachingPastTheLastWaypointSpawnNothing) {
  player->curWayIndex = 150;
  for (int i = 0; i < 20; ++i) attempt();
  EXPECT_EQ(spawned(), 0);
  player->curWayIndex = 140;
  int batches = 0, empty = 0;
  for (int i = 0; i < 40; ++i) {
    int before = root->childCount();
    attempt();
    (root->childCount() > before ? batches : empty)++;
  }
  EXPECT_GT(batches, 0);
  EXPECT_GT(empty, 0);
  for (int k = 2; k < root->childCount(); ++k) EXPECT_LT(root->GetChild(k)->GetComponent<Enemy>()->curWayIndex, 200);
}

// A batch at a gap in the road moves on to the road beyond it; a batch over a drift of
// snow stands on it rather than in it.
TEST_F(SpawnerFixture, ABatchIsSetDownOnTheRoadPastGapsAndOnDrifts) {
  // Replace the fixture's road with one broken between z = 190 and 290, with a drift at 400.
  hr::DestroyImmediate(hr::Engine::current().find("Road"));
  auto slab = [](const char* tag, float z0, float z1, float top) {
    hr::GameObject* g = hr::GameObject::Create(tag);
    g->set_tag(tag);
    g->set_layer(hr::LayerMask::NameToLayer("Road"));
    g->transform()->set_position({0, top - 0.5f, (z0 + z1) * 0.5f});
    g->AddComponent<hr::BoxCollider>()->set_size({60, 1, z1 - z0});
  };
  slab("Road", -40.f, 190.f, 0.f);
  slab("Road", 290.f, 800.f, 0.f);
  slab("Mount", 380.f, 440.f, 0.8f);
  steps(1);
  for (int start : {0, 30, 45}) {
    player->curWayIndex = start;
    for (int i = 0; i < 6; ++i) attempt();
  }
  ASSERT_GT(spawned(), 0);
  int onDrift = 0;
  for (int k = 2; k < root->childCount(); ++k) {
    Vector3 p = root->GetChild(k)->position();
    SCOPED_TRACE(p.z);
    EXPECT_FALSE(p.z > 183.f && p.z < 290.f) << "over the gap or on its lip";
    bool drift = p.z > 380.f && p.z < 440.f;
    onDrift += drift;
    EXPECT_NEAR(p.y, drift ? 1.8f : 1.f, 0.3f);
  }
  EXPECT_GT(onDrift, 0);
}

// The rank counts the opponents in front by world z: a batch ahead raises it by its size
// once its members have reported, and a knock-out takes one off.
TEST_F(SpawnerFixture, TheRankIsTheOpponentsAheadPlusOne) {
  auto rank = [&] { return static_cast<int>(spawner->enemyFrontPlayer.size()) + 1; };
  frameOnly();
  EXPECT_EQ(rank(), 1);  // both placed ones wait behind the player
  attempt();
  int n = spawned();
  EXPECT_EQ(rank(), 1);  // not reported yet
  frameOnly();
  EXPECT_EQ(rank(), 1 + n);
  Enemy* first = root->GetChild(2)->GetComponent<Enemy>();
  first->BeHit(true);
  EXPECT_EQ(rank(), n);
  frameOnly();
  EXPECT_EQ(rank(), n);
}

}  // namespace
