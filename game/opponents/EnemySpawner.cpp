#include "game/opponents/EnemySpawner.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/opponents/Enemy.h"
#include "game/player/PlayerSystem.h"
#include "game/track/WaypointScript.h"

using hr::Quaternion;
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

int EnemySpawner::LivingCount() const {
  if (!enemyRoot) return 0;
  int n = 0;
  for (Transform* child : enemyRoot->children())
    if (Enemy* e = child->GetComponent<Enemy>(); e && !e->isDie) ++n;
  return n;
}

void EnemySpawner::FixedUpdate() {
  if (!canSpawn) return;
  spawnTimer_Enemy -= hr::Time::fixedDeltaTime();
  if (spawnTimer_Enemy < 0.f) {
    spawnTimer_Enemy = spawnInterval_Enemy;
    SpawnEnemy();
  }
}

namespace {

// Sets a new opponent down on the road surface under it, so that it never starts inside a
// snow drift, and steps it forward past a gap in the road and the run-up to it (a batch placed
// at a jump track would otherwise drop into the ravine). False when no road lies within reach.
bool setDown(Transform& tr, const hr::CharacterController* cc) {
  constexpr float kClearAhead = 8.f;  // road still under it this far on
  const Vector3 up = tr.up(), forward = tr.forward();
  const float lift = cc ? cc->height() * 0.5f - cc->center().y + 0.1f : 1.f;
  const int road = hr::LayerMask::GetMask("Road");
  hr::RaycastHit hit, ahead;
  Vector3 p = tr.position();
  for (int step = 0; step < 40; ++step, p += forward * 2.f) {
    if (hr::Physics::Raycast(p + up * 3.f, -up, hit, 6.f, road) &&
        hr::Physics::Raycast(p + forward * kClearAhead + up * 3.f, -up, ahead, 6.f, road)) {
      tr.set_position(hit.point + up * lift);
      return true;
    }
  }
  return false;
}

}  // namespace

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
  Transform* w = points[static_cast<size_t>(index)];
  for (int k = 0; k < n; ++k) {
    int t = hr::Random::Range(0, static_cast<int>(enemyPrefabs.size()));
    hr::GameObject* prefab = enemyPrefabs[static_cast<size_t>(t)];
    if (!prefab) continue;
    hr::GameObject* go = hr::Instantiate(prefab, enemyRoot);
    Enemy* e = go->GetComponent<Enemy>();
    if (!e) continue;
    Transform* tr = go->transform();
    // Facing along the road there, so the offsets below stay on a winding road.
    tr->SetPositionAndRotation(w->position(), Quaternion::LookRotation(w->right(), w->forward()));
    tr->set_position(tr->position() - tr->forward().normalized() * static_cast<float>(hr::Random::Range(5, 25)));
    float across = static_cast<float>(hr::Random::Range(-10, 11)) * spawnHalfWidth / 10.f;
    tr->set_position(tr->position() + tr->right().normalized() * across);
    if (!setDown(*tr, e->cc)) {
      hr::DestroyImmediate(go);
      continue;
    }
    e->id = idSort++;
    e->curWayIndex = index;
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
  v("spawnHalfWidth", spawnHalfWidth);
  v("playerCurIndex", playerCurIndex);
  v("canSpawn", canSpawn);
  v("idSort", idSort);
  v("enemyFrontPlayer", enemyFrontPlayer);
  v("allBeHitNum", allBeHitNum);
}
