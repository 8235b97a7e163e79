/*
 * Checks a registry that maps a path to a factory, makes the object on the first load and shares
 * it until it is destroyed, replaced or unregistered. The registry is reached through static calls
 * and outlives a single test, so the fixture registers one path in SetUp and removes it in
 * TearDown. Its factory counts its calls and puts the number in the name, which tells a shared
 * object from a new one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/scene/BuiltInObjects.h"
#include "engine/tasks/CancellationToken.h"

using namespace Engine;

namespace BuiltInObjectsTesting {

class Palette : public Object {
public:
    explicit Palette(std::string name) : Object(std::move(name)) {}
};

// Registered nowhere; it only serves as a type that a Palette is not.
class Curve : public Object {};

const char* const PalettePath = "Avatar/Common/Palette";

class BuiltInObjectsTest : public ::testing::Test {
protected:
    TestClock clock;
    int made = 0;

    void SetUp() override {
        // The factory captures the fixture, so it must not stay registered after the test;
        // TearDown sees to that.
        BuiltInObjects::Register<Palette>(PalettePath, [this] {
            ++made;
            return std::make_shared<Palette>("skin " + std::to_string(made));
        });
    }
    // One test unregisters the path itself, so this call must accept a path that is already gone.
    void TearDown() override { BuiltInObjects::Unregister(PalettePath); }
};

TEST_F(BuiltInObjectsTest, TheFirstLoadMakesTheObjectAndLaterOnesShareIt) {
    auto first = BuiltInObjects::Load<Palette>(PalettePath);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "skin 1");
    EXPECT_EQ(BuiltInObjects::Load<Palette>(PalettePath), first);
    // Seen as its base type it is the same object.
    EXPECT_EQ(BuiltInObjects::Load<Object>(PalettePath), first);
    EXPECT_EQ(made, 1);
}

TEST_F(BuiltInObjectsTest, UnknownPathsAndOtherTypesLoadNothing) {
    EXPECT_EQ(BuiltInObjects::Load<Palette>("Avatar/Common/Nowhere"), nullptr);
    EXPECT_EQ(BuiltInObjects::Load<Curve>(PalettePath), nullptr);
    // Asking for the wrong type still made (and kept) the registered object.
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(BuiltInObjects::Load<Palette>(PalettePath));
    EXPECT_EQ(made, 1);
}

TEST_F(BuiltInObjectsTest, ADestroyedObjectIsMadeAgain) {
    auto first = BuiltInObjects::Load<Palette>(PalettePath);
    // The pointer in first still owns the destroyed object, so the new one cannot land at the same
    // address and the comparison below means something.
    Object::DestroyImmediate(first.get());
    auto second = BuiltInObjects::Load<Palette>(PalettePath);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->name(), "skin 2");
}

TEST_F(BuiltInObjectsTest, ALaterRegistrationReplacesTheEarlierAndItsObject) {
    auto first = BuiltInObjects::Load<Palette>(PalettePath);
    // Replacing has to drop the kept object too, or the next load would still return "skin 1".
    BuiltInObjects::Register<Palette>(PalettePath, [] { return std::make_shared<Palette>("replaced"); });
    EXPECT_EQ(BuiltInObjects::Load<Palette>(PalettePath)->name(), "replaced");
    BuiltInObjects::Unregister(PalettePath);
    EXPECT_FALSE(BuiltInObjects::IsRegistered(PalettePath));
    EXPECT_EQ(BuiltInObjects::Load<Palette>(PalettePath), nullptr);
}

TEST_F(BuiltInObjectsTest, AFactoryThatReplacesItselfDoesNotLeaveItsObjectBehind) {
    // The inner registration happens while the outer factory runs inside Load. The caller gets
    // "first", but keeping it would hide the new factory, so the next load must give "second".
    BuiltInObjects::Register<Palette>(PalettePath, [] {
        BuiltInObjects::Register<Palette>(PalettePath, [] { return std::make_shared<Palette>("second"); });
        return std::make_shared<Palette>("first");
    });
    EXPECT_EQ(BuiltInObjects::Load<Palette>(PalettePath)->name(), "first");
    EXPECT_EQ(BuiltInObjects::Load<Palette>(PalettePath)->name(), "second");
}

TEST_F(BuiltInObjectsTest, FactoryErrorsReachTheCallerAndNothingIsKept) {
    bool fail = true;
    BuiltInObjects::Register<Palette>(PalettePath, [&fail]() -> std::shared_ptr<Palette> {
        if (fail) throw InvalidOperationException("no palette");
        return std::make_shared<Palette>("late");
    });
    // A throwing factory stays registered, so the next load calls it again and can succeed.
    EXPECT_THROW(BuiltInObjects::Load<Palette>(PalettePath), InvalidOperationException);
    fail = false;
    EXPECT_EQ(BuiltInObjects::Load<Palette>(PalettePath)->name(), "late");
}

TEST_F(BuiltInObjectsTest, RegistrationNeedsAPathAndAFactory) {
    EXPECT_THROW(BuiltInObjects::Register<Palette>("", [] { return std::make_shared<Palette>("x"); }),
                 ArgumentException);
    EXPECT_THROW(BuiltInObjects::Register<Palette>("Avatar/Empty", std::function<std::shared_ptr<Palette>()>{}),
                 ArgumentNullException);
    EXPECT_FALSE(BuiltInObjects::IsRegistered("Avatar/Empty"));
}

TEST_F(BuiltInObjectsTest, LoadAsyncCompletesOnTheNextFrame) {
    Task<std::shared_ptr<Palette>> loading = BuiltInObjects::LoadAsync<Palette>(PalettePath);
    EXPECT_FALSE(loading.IsCompleted());
    // The factory runs only once the frame advances, not inside LoadAsync.
    EXPECT_EQ(made, 0);
    clock.Advance();
    ASSERT_TRUE(loading.IsCompletedSuccessfully());
    EXPECT_EQ(loading.Result()->name(), "skin 1");

    CancellationTokenSource source;
    Task<std::shared_ptr<Palette>> cancelled = BuiltInObjects::LoadAsync<Palette>(PalettePath, source.Token());
    // Cancelling before the frame wins even though the palette is already made and kept.
    source.Cancel();
    clock.Advance();
    EXPECT_TRUE(cancelled.IsCanceled());
}

}  // namespace BuiltInObjectsTesting
