/*
 * Checks an object pool that reuses returned objects, the latest first, and calls the given
 * factory only when nothing usable is pooled. Rented objects are listed in renting order until
 * they are returned; by default Rent switches the game object on and Return switches it off. The
 * fixture's factory counts its calls, so the tests can tell a reused object from a new one by the
 * count as well as by the pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/utility/SimpleObjectPool.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine {
namespace {

class Sticker : public Engine::MonoBehaviour {};

class SimpleObjectPoolTest : public testing::Test {
protected:
    // A factory that counts what it makes; new objects start inactive, as template clones do here.
    std::function<Sticker*()> Factory() {
        return [this] {
            ++created;
            auto* go = Engine::GameObject::Create("Sticker " + std::to_string(created));
            // Starting inactive lets a test see that Rent did the activating, and not the factory.
            go->SetActive(false);
            return go->AddComponent<Sticker>();
        };
    }

    std::vector<Sticker*> Active() const {
        std::vector<Sticker*> active;
        for (const auto& entry : pool.ActivePool()) active.push_back(entry.Get());
        return active;
    }

    Engine::TestClock clock;
    SimpleObjectPool<Sticker> pool{4};
    int created = 0;
};

TEST_F(SimpleObjectPoolTest, RentCreatesOnlyWhenNothingIsPooled) {
    Sticker* first = pool.Rent(Factory());
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(first->gameObject()->activeSelf());

    EXPECT_EQ(pool.Return(first), first);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(pool.ActivePool().empty());

    EXPECT_EQ(pool.Rent(Factory()), first);
    EXPECT_EQ(created, 1);
}

TEST_F(SimpleObjectPoolTest, ActivationFlagsAreHonoured) {
    Sticker* hidden = pool.Rent(Factory(), false);
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
    // Switched on by hand so that the flag makes a difference: a default Return would switch it
    // off again.
    hidden->gameObject()->SetActive(true);
    pool.Return(hidden, false);
    EXPECT_TRUE(hidden->gameObject()->activeSelf());
}

TEST_F(SimpleObjectPoolTest, ReturningTwicePoolsOnce) {
    Sticker* a = pool.Rent(Factory());
    pool.Return(a);
    pool.Return(a);
    // Had the second Return pooled a again, both of the next two rents would give a. Instead the
    // second one finds the pool empty and makes object number 2.
    EXPECT_EQ(pool.Rent(Factory()), a);
    Sticker* b = pool.Rent(Factory());
    EXPECT_NE(b, a);
    EXPECT_EQ(created, 2);
}

TEST_F(SimpleObjectPoolTest, ReturnAllGivesObjectsBackInReverseRentingOrder) {
    Sticker* a = pool.Rent(Factory());
    Sticker* b = pool.Rent(Factory());
    Sticker* c = pool.Rent(Factory());
    EXPECT_EQ(Active(), (std::vector<Sticker*>{a, b, c}));

    pool.ReturnAll();
    EXPECT_TRUE(pool.ActivePool().empty());
    for (Sticker* s : {a, b, c}) EXPECT_FALSE(s->gameObject()->activeSelf());

    // ReturnAll leaves the last rented object on top, so c comes out first and the three come back
    // without a factory call.
    EXPECT_EQ(pool.Rent(Factory()), c);
    EXPECT_EQ(pool.Rent(Factory()), b);
    EXPECT_EQ(pool.Rent(Factory()), a);
    EXPECT_EQ(created, 3);
}

TEST_F(SimpleObjectPoolTest, ReturnKeepsTheRentingOrderOfTheRest) {
    Sticker* a = pool.Rent(Factory());
    Sticker* b = pool.Rent(Factory());
    Sticker* c = pool.Rent(Factory());
    pool.Return(b);
    EXPECT_EQ(Active(), (std::vector<Sticker*>{a, c}));
}

TEST_F(SimpleObjectPoolTest, AnObjectDestroyedWhilePooledIsNotHandedOutAgain) {
    Sticker* a = pool.Rent(Factory());
    Sticker* b = pool.Rent(Factory());
    pool.ReturnAll();
    Engine::Object::DestroyImmediate(b->gameObject());

    // b was on top; the pool drops it and gives a.
    EXPECT_EQ(pool.Rent(Factory()), a);
    // The pool held a and the destroyed b. The rent above used up both, so this one has to create:
    // two objects at the start plus this one make 3.
    Sticker* fresh = pool.Rent(Factory());
    EXPECT_NE(fresh, a);
    EXPECT_EQ(created, 3);
}

TEST_F(SimpleObjectPoolTest, ABrokenFactoryOrANullObjectIsAnError) {
    EXPECT_THROW(pool.Rent([]() -> Sticker* { return nullptr; }), Engine::NullReferenceException);
    EXPECT_THROW(pool.Rent(nullptr), Engine::ArgumentNullException);
    EXPECT_THROW(pool.Return(nullptr), Engine::ArgumentNullException);
    // A failed call must leave no entry behind, not even for the factory that ran and gave null.
    EXPECT_TRUE(pool.ActivePool().empty());
}

}  // namespace
}  // namespace Tamsine
