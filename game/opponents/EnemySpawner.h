#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Material.h"
#include "framework/singleton/TMonoSingleton.h"

class PlayerSystem;

// Owns the field of opponents: numbers the placed ones, spawns batches ahead of the player
// while the race runs, and keeps the ids of the opponents in front of the player (the
// player's rank is their count plus one) and the race's knock-out count.
class EnemySpawner : public Korvane::Game::TMonoSingleton<EnemySpawner> {
  HR_COMPONENT(EnemySpawner)

 public:
  hr::Ref<hr::Transform> enemyRoot;
  std::vector<std::shared_ptr<hr::Material>> allMats;
  std::vector<std::shared_ptr<hr::Texture>> allSprites;
  std::vector<hr::Ref<hr::GameObject>> enemyPrefabs;
  hr::Ref<PlayerSystem> player;
  hr::Ref<hr::Transform> wayPoint;
  float spawnInterval_Enemy = 2.f;
  float spawnTimer_Enemy = 2.f;
  // Sideways reach of a spawn: the drawn offset of -10 to 10 units is scaled to this many
  // units either side of the road's centre line (10: as drawn).
  float spawnHalfWidth = 10.f;
  int playerCurIndex = 0;
  bool canSpawn = false;
  int idSort = 1;
  std::vector<int> enemyFrontPlayer;
  int allBeHitNum = 0;

  void AddEnemyFrontPlayer(int id);
  void RemoveEnemyFrontPlayer(int id);
  // Opponents under `enemyRoot` that are not knocked out.
  int LivingCount() const;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void visit(hr::FieldVisitor& v) override;

 private:
  void SpawnEnemy();
};
