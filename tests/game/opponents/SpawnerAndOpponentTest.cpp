#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"
#include "game/track/WaypointScript.h"
#include "game/ui/UIManager.h"

using hr::Vector3;

namespace {

// A spawner over a straight track of 200 waypoints toward +Z, the player at its start, two
// opponents placed under the root and one template to spawn from.
struct SpawnerFixture : ::testing::Test {
  hr::Engine engine;
  EnemySpawner* spawner = nullptr;
  PlayerSystem* player = nullptr;
  hr::Transform* root = nullptr;

  SpawnerFixture() {
    hr::GameObject* wp = hr::GameObject::Create("WayPoints");
    auto* list = wp->AddComponent<WaypointScript>();
    for (int i = 0; i < 200; ++i) {
      hr::Transform* p = hr::GameObject::Create("P" + std::to_string(i))->transform();
      p->SetParent(wp->transform(), false);
      p->SetPositionAndRotation({0, 0, 4.f * i}, hr::Quaternion::LookRotation(Vector3::up(), Vector3(1, 0, 0)));
      list->points.emplace_back(p);
    }
    player = hr::GameObject::Create("Racer")->AddComponent<PlayerSystem>();
    player->wayPoint = wp->transform();
    root = hr::GameObject::Create("Enemies")->transform();
    for (int i = 0; i < 2; ++i) opponent("Placed", root);
    hr::GameObject* prefab = opponent("Template", nullptr)->gameObject();
    engine.makeTemplate(prefab);
    spawner = hr::GameObject::Create("Spawner")->AddComponent<EnemySpawner>();
    spawner->enemyRoot = root;
    spawner->player = player;
    spawner->wayPoint = wp->transform();
    spawner->enemyPrefabs.emplace_back(prefab);
    engine.frame(0.0);
  }
  static Enemy* opponent(const char* name, hr::Transform* parent) {
    hr::GameObject* go = hr::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go->AddComponent<Enemy>();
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

TEST_F(SpawnerFixture, ABatchComesTwoSecondsAfterSpawningStartsAheadOfThePlayer) {
  spawner->canSpawn = true;
  for (int i = 0; i < 99; ++i) engine.fixedStep();
  EXPECT_EQ(root->childCount(), 2);
  engine.fixedStep();
  engine.fixedStep();
  int spawned = root->childCount() - 2;
  EXPECT_GE(spawned, 3);
  EXPECT_LE(spawned, 5);
  EXPECT_EQ(spawner->idSort, 3 + spawned);
  Enemy* e = root->GetChild(2)->GetComponent<Enemy>();
  EXPECT_TRUE(e->startMove);
  EXPECT_GE(e->curWayIndex, 50);
  EXPECT_LT(e->curWayIndex, 70);
  EXPECT_FLOAT_EQ(e->moveSpeed, 10.f);
}

TEST_F(SpawnerFixture, NearTheEndOfTheTrackNothingSpawns) {
  player->curWayIndex = 150;
  spawner->canSpawn = true;
  for (int i = 0; i < 500; ++i) engine.fixedStep();
  EXPECT_EQ(root->childCount(), 2);
}

TEST_F(SpawnerFixture, AKnockOutLeavesTheFrontListAndCountsOnTheScreen) {
  hr::GameObject* kill = hr::GameObject::Create("Kill");
  kill->SetActive(false);
  UIManager::S()->killTransform = kill->transform();
  Enemy* e = root->GetChild(0)->GetComponent<Enemy>();
  e->transform()->set_position({0, 0, 30});
  engine.frame(0.0);  // it reports itself in front of the player
  EXPECT_EQ(spawner->enemyFrontPlayer, std::vector<int>{1});
  hr::GameObject* part = hr::GameObject::Create("Arm");
  e->body = e->transform();
  part->transform()->SetParent(e->transform(), false);
  part->AddComponent<hr::SphereCollider>()->set_isTrigger(true);
  part->AddComponent<hr::Rigidbody>()->set_isKinematic(true);
  hr::GameObject* side = hr::GameObject::Create("Side");
  side->set_tag("CarSide");
  auto* box = side->AddComponent<hr::BoxCollider>();
  e->TriggerEnter(*box);
  EXPECT_TRUE(e->isDie);
  EXPECT_FALSE(e->startMove);
  EXPECT_TRUE(spawner->enemyFrontPlayer.empty());
  EXPECT_EQ(spawner->allBeHitNum, 1);
  EXPECT_TRUE(kill->activeSelf());
  EXPECT_FALSE(part->GetComponent<hr::Rigidbody>()->isKinematic());
}

TEST_F(SpawnerFixture, TheDieSoundPlaysOneClipWhileSoundIsOn) {
  Enemy* e = root->GetChild(0)->GetComponent<Enemy>();
  e->au = e->gameObject()->AddComponent<hr::AudioSource>();
  e->dieClips = {hr::AudioClip::Create("ko", 4410, 1, 44100)};
  e->gameObject()->SendMessageUpwards("PlayDieSound");
  EXPECT_EQ(e->au->oneShotCount(), 1);
  UIManager::S()->soundOn = false;
  e->PlayDieSound();
  EXPECT_EQ(e->au->oneShotCount(), 1);
}

}  // namespace
