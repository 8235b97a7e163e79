/*
 * Checks the lifetime rules of Object with two subclasses whose destroy hooks report back to the
 * test. A shared_ptr owns each heap object while an ObjectRef only watches it, so a test can still
 * query an object after its destruction. Destroy leaves its work to the TestClock, which carries
 * it out on advancing or at the latest when it goes out of scope; DestroyImmediate does it within
 * the call.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "tests/support/LogCapture.h"

using namespace Engine;

namespace {

class Probe : public Object {
public:
    explicit Probe(int* ends = nullptr, bool fail = false) : ends_(ends), fail_(fail) {}

protected:
    // Counts before it throws, so a failing cleanup would still be counted.
    void OnDestroyObject() override {
        if (ends_) ++*ends_;
        if (fail_) throw InvalidOperationException("cleanup failed");
    }

private:
    // Borrowed and may be null; tests declare the counter before the probe so that it outlives it.
    int* ends_;
    bool fail_;
};

}  // namespace

TEST(ObjectTest, InstanceIdsAreNonZeroAndUnique) {
    std::set<std::int32_t> ids;
    // Keeps all 100 probes alive at once, so the set compares ids of living objects; a duplicate
    // would leave it with fewer than 100 entries.
    std::vector<std::shared_ptr<Probe>> objects;
    for (int i = 0; i < 100; ++i) {
        objects.push_back(std::make_shared<Probe>());
        EXPECT_NE(objects.back()->GetInstanceID(), 0);
        ids.insert(objects.back()->GetInstanceID());
    }
    objects.clear();
    auto later = std::make_shared<Probe>();  // ids of freed objects are not given out again
    EXPECT_EQ(ids.count(later->GetInstanceID()), 0u);
    EXPECT_EQ(ids.size(), 100u);
}

TEST(ObjectTest, DestroyWaitsForTheEndOfTheFrame) {
    TestClock clock;
    int ends = 0;
    auto probe = std::make_shared<Probe>(&ends);
    ObjectRef<Probe> ref = probe.get();
    Object::Destroy(probe.get());
    EXPECT_TRUE(probe->IsBeingDestroyed());
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_EQ(ends, 0);
    Object::Destroy(probe.get());  // a second request changes nothing
    clock.Advance();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(probe->IsDestroyed());
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_THROW(ref->GetInstanceID(), NullReferenceException);
}

TEST(ObjectTest, DestroyWithDelayAndDestroyImmediate) {
    TestClock clock;
    int ends = 0;
    auto delayed = std::make_shared<Probe>(&ends);
    Object::Destroy(delayed.get(), 0.5f);
    clock.AdvanceSeconds(0.4, 0.1);
    EXPECT_FALSE(delayed->IsDestroyed());
    // 0.4 + 0.1 reaches the delay of 0.5.
    clock.AdvanceSeconds(0.1, 0.1);
    EXPECT_TRUE(delayed->IsDestroyed());

    auto now = std::make_shared<Probe>(&ends);
    Object::DestroyImmediate(now.get());
    EXPECT_TRUE(now->IsDestroyed());
    // One hook call from each of the two probes; the repeated and the null request below must
    // leave it at 2.
    EXPECT_EQ(ends, 2);
    Object::DestroyImmediate(now.get());
    Object::Destroy(nullptr);
    EXPECT_EQ(ends, 2);
}

TEST(ObjectTest, FailingCleanupIsLoggedAndStillDestroys) {
    TestClock clock;
    Testing::LogCapture logs;
    auto probe = std::make_shared<Probe>(nullptr, true);
    // The exception from the hook must not leave this call: its message goes to the log and the
    // object still ends up destroyed.
    Object::DestroyImmediate(probe.get());
    EXPECT_TRUE(probe->IsDestroyed());
    EXPECT_TRUE(logs.Contains("cleanup failed"));
}

TEST(ObjectTest, RefsOfUnsharedOrExpiredObjectsReadMissing) {
    TestClock clock;
    ObjectRef<Probe> ref;
    EXPECT_FALSE(ref);
    {
        auto probe = std::make_shared<Probe>();
        ref = probe.get();
        ObjectRef<const Object> base = ref;
        EXPECT_EQ(base.Get(), probe.get());
        EXPECT_TRUE(ref == probe.get());
    }
    EXPECT_FALSE(ref);  // the owner let go
    Probe onStack;
    // No shared_ptr owns an object on the stack, so the reference has nothing to watch.
    EXPECT_FALSE(ObjectRef<Probe>(&onStack));
}

TEST(ObjectTest, ShutdownEndsScheduledDestroys) {
    int ends = 0;
    auto probe = std::make_shared<Probe>(&ends);
    {
        TestClock clock;
        // The delay of 100 never runs out here; the hook call counted below comes from the clock's
        // end, as `probe` still owns the object.
        Object::Destroy(probe.get(), 100);
    }
    EXPECT_EQ(ends, 1);
}

namespace {

class Guarded : public Object {
public:
    bool allow = false;
    bool aliveDuringHook = false;
    // Must be set before the destroy for the hook's check to hold; it does not own, so it makes no
    // cycle.
    ObjectRef<Guarded> self;

protected:
    bool CanDestroy() const override { return allow; }
    void OnDestroyObject() override {
        aliveDuringHook = IsAlive() && self.Get() == this;
        Object::DestroyImmediate(this);  // re-entrant destroy from its own hook is ignored
    }
};

}  // namespace

TEST(ObjectTest, RefusedDestroyKeepsTheObjectAndHooksSeeItAlive) {
    TestClock clock;
    auto g = std::make_shared<Guarded>();
    g->self = g.get();
    Object::Destroy(g.get());
    // The refusal also drops the request: the object is no longer marked as being destroyed, and a
    // later destroy can succeed once `allow` is set.
    clock.Advance();
    EXPECT_TRUE(g->IsAlive());
    EXPECT_FALSE(g->IsBeingDestroyed());
    EXPECT_TRUE(g->self);

    g->allow = true;
    Object::DestroyImmediate(g.get());
    EXPECT_TRUE(g->aliveDuringHook);
    EXPECT_TRUE(g->IsDestroyed());
    EXPECT_FALSE(g->self);
}
