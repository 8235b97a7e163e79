/*
 * Exercises a static, per-type registry of persistent game objects through Add, Contains, Remove
 * and Clear. The first object added for a type keeps its slot, and a different one offered later
 * is refused and destroyed. ObjectRef handles show whether an object is still alive, and the tests
 * advance a clock before checking objects the registry destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/DontDestroyObjectList.h"

namespace Brivel {
namespace {

// Empty tag types. The registry is keyed by the template argument, so they need no members.
struct Manager {};
struct Receiver {};

using Engine::GameObject;
using Engine::ObjectRef;

class DontDestroyObjectListTest : public testing::Test {
protected:
    Engine::TestClock clock;
};

TEST_F(DontDestroyObjectListTest, KeepsOneObjectPerTypeAndDestroysNewcomers) {
    ObjectRef<GameObject> first = GameObject::Create("first");
    ObjectRef<GameObject> second = GameObject::Create("second");
    EXPECT_FALSE(DontDestroyObjectList::Contains<Manager>());
    EXPECT_TRUE(DontDestroyObjectList::Add<Manager>(first.Get()));
    EXPECT_FALSE(DontDestroyObjectList::Add<Manager>(second.Get()));
    EXPECT_TRUE(DontDestroyObjectList::Contains<Manager>());
    EXPECT_FALSE(DontDestroyObjectList::Contains<Receiver>());
    EXPECT_EQ(first->scene().name(), "DontDestroyOnLoad");
    // Adding the registered object again keeps it.
    EXPECT_FALSE(DontDestroyObjectList::Add<Manager>(first.Get()));
    // The refused newcomer is checked after this advance: its handle then reads false, while the
    // registered object survives both the refused Add and its own repeated Add.
    clock.Advance();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);

    EXPECT_TRUE(DontDestroyObjectList::Remove<Manager>());
    EXPECT_FALSE(DontDestroyObjectList::Remove<Manager>());
    clock.Advance();
    EXPECT_FALSE(first);
    // Null is reported by an exception, unlike an occupied slot, which returns false.
    EXPECT_THROW(DontDestroyObjectList::Add<Manager>(nullptr), Engine::ArgumentNullException);
}

TEST_F(DontDestroyObjectListTest, ClearDestroysEverythingRegistered) {
    ObjectRef<GameObject> manager = GameObject::Create("manager");
    ObjectRef<GameObject> receiver = GameObject::Create("receiver");
    DontDestroyObjectList::Add<Manager>(manager.Get());
    DontDestroyObjectList::Add<Receiver>(receiver.Get());
    DontDestroyObjectList::Clear();
    EXPECT_FALSE(DontDestroyObjectList::Contains<Manager>());
    EXPECT_FALSE(DontDestroyObjectList::Contains<Receiver>());
    clock.Advance();
    EXPECT_FALSE(manager);
    EXPECT_FALSE(receiver);
}

TEST_F(DontDestroyObjectListTest, AnObjectDestroyedElsewhereNoLongerCounts) {
    ObjectRef<GameObject> first = GameObject::Create("first");
    DontDestroyObjectList::Add<Manager>(first.Get());
    // Takes effect without a clock advance: Contains is already false on the next line, and the
    // slot accepts a replacement.
    Engine::Object::DestroyImmediate(first.Get());
    EXPECT_FALSE(DontDestroyObjectList::Contains<Manager>());
    ObjectRef<GameObject> replacement = GameObject::Create("replacement");
    EXPECT_TRUE(DontDestroyObjectList::Add<Manager>(replacement.Get()));
    clock.Advance();
    EXPECT_TRUE(replacement);
}

}  // namespace
}  // namespace Brivel
