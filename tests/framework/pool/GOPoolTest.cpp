/*
 * Exercises a pool that keeps inactive copies of a template under a holder object, and a manager
 * that keeps such pools in a keyed list. The pool tests follow an object from being handed out,
 * through use by the caller, to being parked again, also when the engine destroys it or the holder
 * in between. The manager tests cover how a template or a string key reaches a pool, and how pools
 * are forgotten singly or destroyed together. Destruction through the engine takes effect only
 * when a frame ends, so several tests run a frame before checking that something is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/pool/GOPool.h"
#include "framework/pool/GOPoolMgr.h"
#include "support/VectorExpect.h"

using Korvane::Game::GOPool;
using Korvane::Game::GOPoolMgr;

namespace {

class GOPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coin = engine.createObject("Coin");
    // Off the origin on purpose, so a holder that took over the template's position would fail the
    // origin check.
    coin->transform()->set_position({3, 4, 5});
  }
  void frame() { engine.frame(0.02); }
  hr::Engine engine;
  hr::GameObject* coin = nullptr;
};

TEST_F(GOPoolTest, WithoutAParentMakesAHolderAtTheOriginWithAnInactiveSourceCopy) {
  GOPool pool(coin, nullptr);
  ASSERT_TRUE(pool.goParent);
  EXPECT_EQ(pool.goParent->name(), "_pool_Coin");
  expectNear(pool.goParent->transform()->position(), hr::Vector3::zero(), 1e-6f);
  ASSERT_EQ(pool.goParent->transform()->childCount(), 1);
  hr::GameObject* copy = pool.goParent->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(copy, pool.goSource.get());
  EXPECT_EQ(copy->name(), "Coin");
  EXPECT_FALSE(copy->activeSelf());
  // The source copy is a child of the holder but not an element of the list, so a new pool counts
  // as empty.
  EXPECT_TRUE(pool.list.empty());
  EXPECT_TRUE(coin->activeSelf()) << "the template itself is left alone";

  hr::GameObject* holder = engine.createObject("Holder");
  GOPool given(coin, holder);
  // A parent that is passed in serves as the holder itself; the one child it gains is the source
  // copy.
  EXPECT_EQ(given.goParent.get(), holder);
  EXPECT_EQ(holder->transform()->childCount(), 1);
}

TEST_F(GOPoolTest, HandsOutTheFirstFreeObjectInMakingOrderAndGrowsWhenAllAreOut) {
  GOPool pool(coin, nullptr);
  hr::GameObject* a = pool.Instantiate();
  hr::GameObject* b = pool.Instantiate();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->name(), "Coin");
  EXPECT_FALSE(a->activeSelf()) << "the caller activates";
  EXPECT_EQ(a->transform()->parent(), pool.goParent->transform());

  // Returned as b, a but handed out as a, b: the search follows the order of making, not of
  // return. With both out again, the next call has to make c, which brings the list to 3.
  EXPECT_TRUE(pool.Destroy(b));
  EXPECT_TRUE(pool.Destroy(a));
  EXPECT_EQ(pool.Instantiate(), a);
  EXPECT_EQ(pool.Instantiate(), b);
  hr::GameObject* c = pool.Instantiate();
  EXPECT_TRUE(c != a && c != b);
  EXPECT_EQ(pool.list.size(), 3u);
}

TEST_F(GOPoolTest, GivingBackParksTheObjectWithItsWorldPoseAndUnitScale) {
  GOPool pool(coin, nullptr);
  hr::GameObject* elsewhere = engine.createObject("Elsewhere");
  // The offset and the scale of 2 make local and world values differ: local (1, 2, 3) becomes
  // world (12, 4, 6). Parking must keep that world position under the new parent, while the local
  // scale of (5, 6, 7) is reset to one.
  elsewhere->transform()->set_position({10, 0, 0});
  elsewhere->transform()->set_localScale({2, 2, 2});
  hr::GameObject* a = pool.Instantiate();
  a->SetActive(true);
  a->transform()->SetParent(elsewhere->transform(), false);
  a->transform()->set_localPosition({1, 2, 3});
  a->transform()->set_localScale({5, 6, 7});
  const hr::Vector3 world = a->transform()->position();

  EXPECT_TRUE(pool.Destroy(a));
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform()->parent(), pool.goParent->transform());
  expectNear(a->transform()->position(), world, 1e-4f);
  expectNear(a->transform()->localScale(), hr::Vector3::one(), 1e-6f);

  // The result tells whether the pool took the object back, so a repeated, foreign or null
  // argument gives false.
  EXPECT_FALSE(pool.Destroy(a)) << "already parked";
  EXPECT_FALSE(pool.Destroy(elsewhere)) << "not the pool's";
  EXPECT_FALSE(pool.Destroy(nullptr));
}

// Destroyed through the engine rather than given back, a parked object would be handed out
// again (and die under the caller at the end of the frame, or already be gone).
TEST_F(GOPoolTest, AnObjectDestroyedBehindThePoolsBackIsNotHandedOutAgain) {
  GOPool pool(coin, nullptr);
  hr::GameObject* a = pool.Instantiate();
  hr::GameObject* b = pool.Instantiate();
  pool.Destroy(a);
  pool.Destroy(b);
  // At this point a is parked, alive and first in the list, so a check for mere existence would
  // pick it; the pool must also see the pending destruction.
  hr::Destroy(a);  // queued: still alive until the frame ends
  hr::GameObject* first = pool.Instantiate();
  EXPECT_EQ(first, b);
  // With a dropped and b out, nothing is free and a new object is made, leaving b and fresh in the
  // list.
  hr::GameObject* fresh = pool.Instantiate();
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, a);
  EXPECT_EQ(pool.list.size(), 2u) << "the dead element is dropped, not kept forever";

  // The same case with the frame completed: the parked element's object no longer exists, and the
  // next call replaces it, so the size stays 2.
  pool.Destroy(fresh);
  hr::Destroy(fresh);
  frame();  // now really gone
  // Held by a Ref because it still sits under the holder and goes with it; by the last check it
  // reads as empty.
  hr::Ref<hr::GameObject> again = pool.Instantiate();
  ASSERT_TRUE(again);
  EXPECT_EQ(pool.list.size(), 2u);

  hr::Destroy(pool.goParent.get());
  EXPECT_EQ(pool.Instantiate(), nullptr) << "the holder is going";
  frame();
  EXPECT_EQ(pool.Instantiate(), nullptr);
  EXPECT_FALSE(pool.Destroy(again));
}

TEST_F(GOPoolTest, ManagerMakesAPlainCloneFirstThenPooledObjects) {
  GOPoolMgr mgr;
  // The key is still unknown, so the result is an ordinary active clone outside any pool; passing
  // true registers a pool for later calls.
  hr::GameObject* plain = mgr.Instantiate(coin, true);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->name(), "Coin(Clone)");
  EXPECT_TRUE(plain->activeSelf());
  ASSERT_EQ(mgr.pools.size(), 1u);
  EXPECT_EQ(mgr.pools[0].first, "Coin");

  // From the second call on, the pool answers and the object comes back inactive, so a caller that
  // needs it active must activate it itself.
  hr::GameObject* pooled = mgr.Instantiate(coin, true);
  ASSERT_TRUE(pooled);
  EXPECT_EQ(pooled->name(), "Coin");
  EXPECT_FALSE(pooled->activeSelf());
  // The key form reaches the same pool. As the first element is still out, a second one is made,
  // found at index 1.
  hr::GameObject* byKey = mgr.Instantiate("Coin");
  ASSERT_EQ(mgr.pools[0].second->list.size(), 2u);
  EXPECT_EQ(byKey, mgr.pools[0].second->list[1].go.get());

  // Routed back by name: a "(Clone)" is stripped, so the plain clone finds the Coin pool,
  // which does not hold it, and it is destroyed.
  EXPECT_TRUE(mgr.Destroy(pooled));
  // False means that no pool took the object, not that nothing happened: it is now queued for
  // destruction.
  EXPECT_FALSE(mgr.Destroy(plain));
  EXPECT_FALSE(mgr.Destroy(pooled)) << "twice: destroyed through the engine";
  // Taken before the frame, since only a Ref can tell afterwards whether its object is gone.
  hr::Ref<hr::GameObject> plainRef(plain), pooledRef(pooled);
  frame();
  EXPECT_FALSE(plainRef);
  EXPECT_FALSE(pooledRef);

  hr::GameObject* other = engine.createObject("Stone");
  EXPECT_EQ(mgr.Instantiate(other, false)->name(), "Stone(Clone)");
  EXPECT_EQ(mgr.pools.size(), 1u) << "not registered when not asked";
}

TEST_F(GOPoolTest, ManagerTakesTemplatesByKeyAndRefusesEmptyInput) {
  GOPoolMgr mgr;
  // Both the clone suffix and the trailing space are left out of the key, so this template also
  // maps to "Coin".
  hr::GameObject* renamed = engine.createObject("Coin(Clone) ");
  mgr.AddPool(coin);
  mgr.AddPool(renamed);  // the same key: ignored
  mgr.AddPool(nullptr);
  ASSERT_EQ(mgr.pools.size(), 1u);
  EXPECT_EQ(mgr.pools[0].second->goParent->name(), "_pool_Coin");

  EXPECT_EQ(mgr.Instantiate("", true), nullptr);
  // Asking for registration does not help here, because a bare key brings no template to copy.
  EXPECT_EQ(mgr.Instantiate("Nothing", true), nullptr);
  EXPECT_EQ(mgr.Instantiate(static_cast<hr::GameObject*>(nullptr), true), nullptr);
  EXPECT_FALSE(mgr.Destroy(nullptr));

  // An entry without a pool: the template form makes one; the key form cannot.
  mgr.pools[0].second.reset();
  EXPECT_EQ(mgr.Instantiate("Coin"), nullptr);
  // The name lacks "(Clone)", which shows that the object came from a rebuilt pool even though
  // registration was not asked for.
  hr::GameObject* go = mgr.Instantiate(coin, false);
  ASSERT_TRUE(go);
  EXPECT_EQ(go->name(), "Coin");
}

TEST_F(GOPoolTest, ForgettingOnePoolKeepsItsHolderDestroyingAllRemovesThem) {
  GOPoolMgr mgr;
  hr::GameObject* stone = engine.createObject("Stone");
  mgr.AddPool(coin);
  mgr.AddPool(stone);
  hr::Ref<hr::GameObject> coinHolder = mgr.pools[0].second->goParent;
  hr::Ref<hr::GameObject> stoneHolder = mgr.pools[1].second->goParent;

  mgr.DestroyPool(coin);
  // Gives any queued destruction the chance to happen, so the holder check below means something.
  frame();
  EXPECT_EQ(mgr.Instantiate("Coin"), nullptr);
  EXPECT_TRUE(coinHolder);
  ASSERT_EQ(mgr.pools.size(), 1u);

  // Makes a second holder with the same name, while coinHolder still refers to the first. The
  // entry goes to the end of the list, so Stone is now logged before Coin.
  mgr.AddPool(coin);
  hr::Ref<hr::GameObject> out = mgr.Instantiate("Stone");
  // Moved out of the holder's hierarchy; left there, it would be destroyed together with the
  // holder.
  out->transform()->SetParent(nullptr);
  hr::LogCapture log;
  mgr.DestroyAllPools();
  EXPECT_TRUE(mgr.pools.empty());
  const auto entries = log.entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].level, hr::LogLevel::Info);
  EXPECT_EQ(entries[0].text, "DestroyPool _pool_Stone");
  EXPECT_EQ(entries[1].text, "DestroyPool _pool_Coin");
  frame();
  EXPECT_FALSE(stoneHolder);
  EXPECT_TRUE(out) << "handed out and placed elsewhere";
  EXPECT_TRUE(coinHolder) << "forgotten before, so not this manager's any more";
}

}  // namespace
