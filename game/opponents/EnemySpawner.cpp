#include "game/opponents/EnemySpawner.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/opponents/Enemy.h"
#include "game/player/PlayerSystem.h"
#include "game/track/WaypointScript.h"

using hr::Transform;
using hr::Vector3;

void EnemySpawner::Awake() { enemyFrontPlayer.clear(); }

void EnemySpawner::Start() {
  if (!enemyRoot) return;
  for (Transform* child : enemyRoot->children())
    if (Enemy* e = child->GetComponent<Enemy>()) e->id = idSort++;
}

void EnemySpawner::AddEnemyFrontPlayer(int id) {
  if (std::find(enemyFrontPlayer.begin(), enemyFrontPlayer.end(), id) == enemyFrontPlayer.end())
    enemyFrontPlayer.push_back(id);
}

void EnemySpawner::RemoveEnemyFrontPlayer(int id) {
  auto it = std::find(enemyFrontPlayer.begin(), enemyFrontPlayer.end(), id);
  if (it != enemyFrontPlayer.end()) enemyFrontPlayer.erase(it);
}

void EnemySpawner::FixedUpdate() {
  if (!canSpawn) return;
  spawnTimer_Enemy -= hr::Time::fixedDeltaTime();
  if (spawnTimer_Enemy < 0.f) {
    spawnTimer_Enemy = spawnInterval_Enemy;
    SpawnEnemy();
  }
}

void EnemySpawner::SpawnEnemy() {
  int ahead, n;
  if (PlayerSystem::S()->getJump) {
    ahead = hr::Random::Range(100, 150);
    n = hr::Random::Range(5, 8);
  } else {
    ahead = hr::Random::Range(50, 70);
    n = hr::Random::Range(3, 6);
  }
  if (!player || !wayPoint || !enemyRoot) return;
  playerCurIndex = player->curWayIndex;
  if (playerCurIndex >= wayPoint->childCount() - ahead) return;  // too near the end of the track
  // Without templates there is nothing to spawn from (a scene without opponents yet).
  if (enemyPrefabs.empty()) return;
  auto& points = WaypointScript::S()->points;
  const int index = playerCurIndex + ahead;
  if (index < 0 || index >= static_cast<int>(points.size()) || !points[static_cast<size_t>(index)]) return;
  for (int k = 0; k < n; ++k) {
    int t = hr::Random::Range(0, static_cast<int>(enemyPrefabs.size()));
    hr::GameObject* prefab = enemyPrefabs[static_cast<size_t>(t)];
    if (!prefab) continue;
    hr::GameObject* go = hr::Instantiate(prefab, enemyRoot);
    Enemy* e = go->GetComponent<Enemy>();
    if (!e) continue;
    e->id = idSort++;
    e->curWayIndex = index;
    Transform* tr = go->transform();
    tr->set_position(points[static_cast<size_t>(index)]->position());
    tr->set_position(tr->position() - tr->forward().normalized() * static_cast<float>(hr::Random::Range(5, 25)));
    tr->set_position(tr->position() + tr->right().normalized() * static_cast<float>(hr::Random::Range(-10, 11)));
    e->moveSpeed = 10.f;
    e->startMove = true;
    e->maxMoveSpeed = static_cast<float>(hr::Random::Range(20, 70));
  }
}

void EnemySpawner::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("enemyRoot", enemyRoot);
  v("allMats", allMats);
  v("allSprites", allSprites);
  v("enemyPrefabs", enemyPrefabs);
  v("player", player);
  v("wayPoint", wayPoint);
  v("spawnInterval_Enemy", spawnInterval_Enemy);
  v("spawnTimer_Enemy", spawnTimer_Enemy);
  v("playerCurIndex", playerCurIndex);
  v("canSpawn", canSpawn);
  v("idSort", idSort);
  v("enemyFrontPlayer", enemyFrontPlayer);
  v("allBeHitNum", allBeHitNum);
}
