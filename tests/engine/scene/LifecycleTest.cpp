/*
 * Pins down when lifecycle hooks run and in which order, from Awake through the frame phases to
 * OnDestroy. The tests build small hierarchies of logging probes, drive time by advancing a test
 * clock frame by frame, and compare the shared log with an exact list, so a missing, extra or
 * misplaced call fails. The log is often cleared after the set-up, so that the comparison covers a
 * single step. Further groups check coroutines, tokens and streams tied to an object's
 * destruction, and which behaviours stay on the list walked in the Update phase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/input/AppLifecycle.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/ApplicationEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Tasks.h"
#include "tests/engine/scene/HookProbe.h"
#include "tests/support/LogCapture.h"

using namespace Engine;
using namespace SceneTests;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    Log log;  // declared first: destroy hooks still write to it when the clock shuts down
    TestClock clock;

    // The probe wakes inside AddComponent when the object is active, so its first entries are in
    // the log before the caller gets the pointer.
    HookProbe* Probe(GameObject* go, const std::string& label, bool logFrames = false) {
        return go->AddComponent<HookProbe>(label, log, logFrames);
    }
    // A root with a child (with a grandchild) and a second child, each with a probe.
    GameObject* Tree(bool active) {
        GameObject* root = GameObject::Create("root");
        // Set before the first probe is added; otherwise the root's probe would wake at once even
        // when an inactive tree was asked for.
        root->SetActive(active);
        Probe(root, "root");
        GameObject* a = GameObject::Create("a", root->transform());
        Probe(a, "a");
        Probe(GameObject::Create("a1", a->transform()), "a1");
        Probe(GameObject::Create("b", root->transform()), "b");
        return root;
    }
};

}  // namespace

TEST_F(LifecycleTest, AwakeAndOnEnableRunAtOnceOnAnActiveObject) {
    GameObject* go = GameObject::Create("go");
    HookProbe* first = Probe(go, "first");
    Probe(go, "second");
    // The first component finishes both hooks before the second one is even added, so the pairs do
    // not interleave.
    EXPECT_EQ(log, (Log{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
    EXPECT_TRUE(first->isActiveAndEnabled());

    // A disabled behaviour still wakes, but is not enabled.
    log.clear();
    GameObject* other = GameObject::Create("other");
    other->SetActive(false);
    HookProbe* later = Probe(other, "later");
    // The order matters: disabling it before the object becomes active lets the test see Awake
    // without OnEnable.
    later->SetEnabled(false);
    EXPECT_TRUE(log.empty());
    other->SetActive(true);
    EXPECT_EQ(log, (Log{"later.Awake"}));
    EXPECT_FALSE(later->isActiveAndEnabled());
    later->SetEnabled(true);
    EXPECT_EQ(log, (Log{"later.Awake", "later.OnEnable"}));
}

TEST_F(LifecycleTest, ActivationWalksTheHierarchyParentFirst) {
    GameObject* root = Tree(false);
    EXPECT_TRUE(log.empty());  // nothing wakes under an inactive root
    EXPECT_FALSE(root->transform()->GetChild(0)->gameObject()->activeInHierarchy());
    EXPECT_TRUE(root->transform()->GetChild(0)->gameObject()->activeSelf());

    root->SetActive(true);
    // A component gets Awake and OnEnable together before the walk goes on, and a branch is
    // finished before the next sibling: a1 comes before b.
    EXPECT_EQ(log, (Log{"root.Awake", "root.OnEnable", "a.Awake", "a.OnEnable", "a1.Awake", "a1.OnEnable", "b.Awake",
                        "b.OnEnable"}));

    log.clear();
    root->SetActive(false);
    EXPECT_EQ(log, (Log{"root.OnDisable", "a.OnDisable", "a1.OnDisable", "b.OnDisable"}));

    // Re-enabling: OnEnable again, no second Awake. A child switched off on its own stays off.
    log.clear();
    // Child 1 is b. Its root is already inactive, so switching it off changes nothing that is
    // running and calls no hook.
    root->transform()->GetChild(1)->gameObject()->SetActive(false);
    EXPECT_TRUE(log.empty());
    root->SetActive(true);
    EXPECT_EQ(log, (Log{"root.OnEnable", "a.OnEnable", "a1.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyDeactivatesTheSubtreeThenDestroysItAtTheEndOfTheFrame) {
    GameObject* root = Tree(true);
    // A behaviour that never woke (its object never became active) gets no hooks at all.
    GameObject* sleeper = GameObject::Create("sleeper", root->transform());
    // Switched off before its probe is added, so the probe never wakes. Without an Awake there is
    // no OnDestroy to match, and the sleeper is absent from the list below.
    sleeper->SetActive(false);
    Probe(sleeper, "sleeper");
    // A disabled one gets OnDestroy but no OnDisable.
    HookProbe* off = Probe(root->transform()->GetChild(1)->gameObject(), "off");
    off->SetEnabled(false);
    ObjectRef<GameObject> rootRef(root);
    ObjectRef<HookProbe> offRef(off);
    // One frame lets the pending Start calls run, so that they do not land in the part of the log
    // compared below.
    clock.Advance();
    log.clear();

    Object::Destroy(root);
    // The object is marked at once, but handles stay valid and no hook runs before the end of the
    // frame.
    EXPECT_TRUE(root->IsBeingDestroyed());
    EXPECT_TRUE(rootRef);
    EXPECT_TRUE(log.empty());
    clock.Advance();
    // Two full passes over the tree: everything is disabled before anything is destroyed, so an
    // OnDestroy never sees a sibling that is still enabled. "off" follows "b" because both sit on
    // the same object in that order.
    EXPECT_EQ(log, (Log{"root.OnDisable", "a.OnDisable", "a1.OnDisable", "b.OnDisable", "root.OnDestroy", "a.OnDestroy",
                        "a1.OnDestroy", "b.OnDestroy", "off.OnDestroy"}));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(offRef);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheRest) {
    GameObject* go = GameObject::Create("go");
    HookProbe* a = Probe(go, "a");
    Probe(go, "b");
    log.clear();
    Object::DestroyImmediate(a);
    // DestroyImmediate runs both hooks before it returns, so no frame has to pass.
    EXPECT_EQ(log, (Log{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(go->GetComponentCount(), 2u);  // the transform and b
    EXPECT_EQ(go->GetComponent<HookProbe>()->label, "b");
}

TEST_F(LifecycleTest, StartRunsBeforeTheFirstUpdateInTheNextUpdatePhase) {
    GameObject* go = GameObject::Create("go");
    HookProbe* probe = Probe(go, "p", true);
    EXPECT_EQ(log, (Log{"p.Awake", "p.OnEnable"}));
    clock.Advance();
    EXPECT_EQ(log, (Log{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
    log.clear();
    clock.Advance();
    EXPECT_EQ(log, (Log{"p.Update", "p.LateUpdate"}));

    // Disabled: no updates; enabled again: no second Start.
    log.clear();
    probe->SetEnabled(false);
    clock.Advance();
    probe->SetEnabled(true);
    clock.Advance();
    // The frame spent disabled leaves no entry between OnDisable and OnEnable, and the frame after
    // it goes directly to Update, since Start was already used up.
    EXPECT_EQ(log, (Log{"p.OnDisable", "p.OnEnable", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, StartWaitsUntilTheBehaviourIsEnabled) {
    GameObject* go = GameObject::Create("go");
    HookProbe* probe = Probe(go, "p", true);
    probe->SetEnabled(false);
    clock.AdvanceFrames(2);
    // Two frames passed without a Start: it stays pending and does not expire.
    EXPECT_EQ(log, (Log{"p.Awake", "p.OnEnable", "p.OnDisable"}));
    probe->SetEnabled(true);
    clock.Advance();
    EXPECT_EQ(log, (Log{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, BehavioursAddedDuringUpdateStartNextFrame) {
    GameObject* go = GameObject::Create("go");
    HookProbe* spawner = Probe(go, "spawner");
    clock.Advance();
    // The action removes itself, so exactly one late probe is added.
    spawner->onUpdate = [this, go, spawner] {
        Probe(go, "late", true);
        spawner->onUpdate = nullptr;
    };
    log.clear();
    clock.Advance();
    // Awake and OnEnable run on the spot, but the new probe gets neither Start, Update nor
    // LateUpdate in the frame that added it. The spawner does not log its own frames.
    EXPECT_EQ(log, (Log{"late.Awake", "late.OnEnable"}));
    clock.Advance();
    EXPECT_EQ(log, (Log{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyFromInsideUpdate) {
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    GameObject* third = GameObject::Create("third");
    HookProbe* killer = Probe(first, "first", true);
    Probe(second, "second", true);
    HookProbe* self = Probe(third, "third", true);
    clock.Advance();
    log.clear();

    // A deferred destroy: the target still updates for the rest of this frame, then ends.
    killer->onUpdate = [second, killer] {
        Object::Destroy(second);
        killer->onUpdate = nullptr;
    };
    clock.Advance();
    // All Update calls come before the first LateUpdate, and the deferred destroy comes after both
    // phases, so second still takes part in the whole frame.
    EXPECT_EQ(log, (Log{"first.Update", "second.Update", "third.Update", "first.LateUpdate", "second.LateUpdate",
                        "third.LateUpdate", "second.OnDisable", "second.OnDestroy"}));

    // An immediate destroy of itself inside its own Update: nothing after it touches freed memory,
    // and the later behaviours still update.
    log.clear();
    self->onUpdate = [third] { Object::DestroyImmediate(third); };
    killer->onUpdate = nullptr;
    clock.Advance();
    // The hooks of the destroy appear directly after third's own Update, before the LateUpdate
    // phase, in which third no longer takes part.
    EXPECT_EQ(log, (Log{"first.Update", "third.Update", "third.OnDisable", "third.OnDestroy", "first.LateUpdate"}));
    log.clear();
    clock.Advance();
    EXPECT_EQ(log, (Log{"first.Update", "first.LateUpdate"}));
}

TEST_F(LifecycleTest, ImmediateDestroyOfALaterBehaviourSkipsItsUpdate) {
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    HookProbe* killer = Probe(first, "first", true);
    Probe(second, "second", true);
    clock.Advance();
    log.clear();
    killer->onUpdate = [second, killer] {
        Object::DestroyImmediate(second);
        killer->onUpdate = nullptr;
    };
    clock.Advance();
    // Second was still due in this phase when it was destroyed. The walk has to notice that and
    // skip it, and it must do the same in LateUpdate.
    EXPECT_EQ(log, (Log{"first.Update", "second.OnDisable", "second.OnDestroy", "first.LateUpdate"}));
}

TEST_F(LifecycleTest, AThrowingHookIsLoggedWithItsComponentAndTheRestGoOn) {
    Testing::LogCapture capture;
    GameObject* go = GameObject::Create("go");
    // Inactive while the probes are set up, because onAwake has to be assigned before Awake runs.
    // On an active object AddComponent would already have called it.
    go->SetActive(false);
    HookProbe* bad = go->AddComponent<HookProbe>("bad", log, true);
    bad->onAwake = [] { throw InvalidOperationException("awake failed"); };
    bad->onUpdate = [] { throw InvalidOperationException("update failed"); };
    Probe(go, "good", true);
    go->SetActive(true);
    clock.Advance();
    // An exception ends just the one call: bad is still enabled, started and updated. "bad.Awake"
    // is present because the probe logs before it runs its action. Both Start calls come before
    // the first Update.
    EXPECT_EQ(log, (Log{"bad.Awake", "bad.OnEnable", "good.Awake", "good.OnEnable", "bad.Start", "good.Start",
                        "bad.Update", "good.Update", "bad.LateUpdate", "good.LateUpdate"}));
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, LogType::Exception);
    EXPECT_EQ(entries[0].message, "InvalidOperationException: awake failed");
    // The context names the component that threw, which is how a log entry can be traced to its
    // object.
    EXPECT_EQ(entries[0].context, bad);
    EXPECT_EQ(entries[1].message, "InvalidOperationException: update failed");
    EXPECT_EQ(entries[1].context, bad);
}

TEST_F(LifecycleTest, HooksThatChangeActivityMidWalk) {
    GameObject* root = Tree(false);
    GameObject* a = root->transform()->GetChild(0)->gameObject();
    // a's OnEnable switches the root off again: the walk stops and what was enabled is disabled.
    a->GetComponent<HookProbe>()->onEnable = [root] { root->SetActive(false); };
    root->SetActive(true);
    // The nested SetActive(false) finishes inside a's OnEnable. It disables the two that were
    // enabled, parent first, and the outer walk must then stop: a1 and b do not even wake.
    EXPECT_EQ(log, (Log{"root.Awake", "root.OnEnable", "a.Awake", "a.OnEnable", "root.OnDisable", "a.OnDisable"}));
    EXPECT_FALSE(root->activeInHierarchy());
    EXPECT_FALSE(a->activeInHierarchy());
    a->GetComponent<HookProbe>()->onEnable = nullptr;
}

TEST_F(LifecycleTest, FocusAndPauseReachEnabledBehaviours) {
    GameObject* go = GameObject::Create("go");
    Probe(go, "on");
    HookProbe* off = Probe(go, "off");
    off->SetEnabled(false);
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    Probe(hidden, "hidden");
    log.clear();
    ApplicationEvents::NotifyFocus(false);
    ApplicationEvents::NotifyPause(true);
    // One enabled probe hears the calls. Being disabled, or sitting on an inactive object, is each
    // enough to miss them.
    EXPECT_EQ(log, (Log{"on.Focus(false)", "on.Pause(true)"}));
}

namespace {

// Holds coroutines that touch their own component after a wait, the point at which it may be gone.
class Waiter : public MonoBehaviour {
public:
    // Resumes two frames later, after its object's destroy has run and every owner let go.
    Task<void> LookAfterTwoFrames(bool& sawMissing, bool& sawAlive) {
        // The handle is made before the first wait, while the object is alive, so that it can be
        // tested afterwards. The two flags are references and must outlive the task.
        ObjectRef<Waiter> self(this);
        co_await Tasks::NextFrame();
        co_await Tasks::NextFrame();
        // Four views of a destroyed object have to agree: no game object, no transform, an empty
        // handle, and IsDestroyed.
        sawMissing = gameObject() == nullptr && transform() == nullptr && !self && IsDestroyed();
        sawAlive = self && gameObject() != nullptr;
    }
    // Nothing in the test moves time far enough for the delay to end, so cancellation by the
    // destroy is what finishes it.
    Task<void> WaitForever() { co_await Tasks::Delay(100, GetCancellationTokenOnDestroy()); }
};

}  // namespace

TEST_F(LifecycleTest, CoroutineResumedAfterDestroyFindsItsObjectMissing) {
    GameObject* go = GameObject::Create("go");
    Waiter* waiter = go->AddComponent<Waiter>();
    bool sawMissing = false;
    bool sawAlive = false;
    Task<void> task = waiter->LookAfterTwoFrames(sawMissing, sawAlive);
    // Requested before the first frame. That frame resumes the coroutine once and ends with the
    // destroy; the second resumes it on the destroyed component.
    Object::Destroy(go);
    clock.Advance();  // resumed once; the destroy runs at the end of this frame
    EXPECT_FALSE(task.IsCompleted());
    clock.Advance();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(sawMissing);
    EXPECT_FALSE(sawAlive);

    // The same coroutine on a live object sees it.
    GameObject* live = GameObject::Create("live");
    Task<void> second = live->AddComponent<Waiter>()->LookAfterTwoFrames(sawMissing, sawAlive);
    // Nothing destroys this object, so the same two frames lead to the other flag.
    clock.AdvanceFrames(2);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_TRUE(sawAlive);
}

TEST_F(LifecycleTest, DestroyTokenCancelsInsideTheDestroyAfterOnDestroy) {
    GameObject* go = GameObject::Create("go");
    HookProbe* probe = Probe(go, "p");
    // Taken before the destroy, so the test sees the token change state rather than one that
    // starts out cancelled.
    CancellationToken token = probe->GetCancellationTokenOnDestroy();
    // Records the state of the token as OnDestroy sees it. "not yet" in the log proves that
    // cancellation comes after the hook.
    probe->onDestroy = [this, token] { log.push_back(token.IsCancellationRequested() ? "cancelled" : "not yet"); };
    auto registration = token.Register([this] { log.push_back("token"); });
    Waiter* waiter = go->AddComponent<Waiter>();
    Task<void> waiting = waiter->WaitForever();
    bool canceledSeen = false;
    // A second task awaits the first to show how cancellation reaches a caller: as an
    // OperationCanceledException. It is caught here, so this task ends successfully while the
    // awaited one is cancelled.
    Task<void> awaiting = Tasks::Create([&]() -> Task<void> {
        try {
            co_await waiting;
        } catch (const OperationCanceledException&) {
            canceledSeen = true;
        }
    });
    // The probe is asked for its token again after the destroy, so its memory has to be held until
    // then.
    auto keepMemory = ObjectRef<HookProbe>(probe).Weak().lock();
    clock.Advance();
    log.clear();

    Object::Destroy(go);
    clock.Advance();
    EXPECT_FALSE(token.IsCancellationRequested() && log.empty());
    // The callback writes "token" after the OnDestroy entries, within the same frame's destroy.
    EXPECT_EQ(log, (Log{"p.OnDisable", "p.OnDestroy", "not yet", "token"}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_TRUE(awaiting.IsCompletedSuccessfully());
    EXPECT_TRUE(canceledSeen);

    // Asked after the destroy: already cancelled.
    EXPECT_TRUE(probe->GetCancellationTokenOnDestroy().IsCancellationRequested());
}

TEST_F(LifecycleTest, DestroyStreamAndTakeUntilDestroy) {
    GameObject* go = GameObject::Create("go");
    HookProbe* probe = Probe(go, "p");
    Rx::Subject<int> source;
    std::vector<int> seen;
    bool completed = false;
    auto untilDestroy = TakeUntilDestroy(source, *probe).Subscribe(
        [&seen](int v) { seen.push_back(v); }, [&completed] { completed = true; });
    auto destroyed = probe->OnDestroyAsObservable().Subscribe([this](Rx::Unit) { log.push_back("destroyed"); },
                                                               [this] { log.push_back("completed"); });
    source.OnNext(1);
    log.clear();
    Object::DestroyImmediate(go);
    // Sent after the destroy: the stream has already completed, so 2 must not reach the list,
    // which keeps just the 1.
    source.OnNext(2);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_TRUE(completed);
    // The stream gives its one value after the OnDestroy hook and then completes, in that order.
    EXPECT_EQ(log, (Log{"p.OnDisable", "p.OnDestroy", "destroyed", "completed"}));

    // Late subscribers get the end at once.
    log.clear();
    auto late = probe->OnDestroyAsObservable().Subscribe([this](Rx::Unit) { log.push_back("late value"); },
                                                          [this] { log.push_back("late end"); });
    // Someone who subscribes after the destroy still gets the value and the completion, so code
    // need not check first whether it came too late.
    EXPECT_EQ(log, (Log{"late value", "late end"}));
    bool lateCompleted = false;
    // The component is already destroyed, so this subscription may only complete. A value such as
    // the 3 below would run into FAIL().
    auto after = TakeUntilDestroy(source.AsObservable(), *probe).Subscribe([](int) { FAIL(); },
                                                                           [&lateCompleted] { lateCompleted = true; });
    source.OnNext(3);
    EXPECT_TRUE(lateCompleted);
}

TEST_F(LifecycleTest, BehavioursWithoutUpdateLeaveTheUpdateList) {
    class Quiet : public MonoBehaviour {};
    // The counts are compared with this starting value, so the test does not depend on the list
    // being empty.
    std::size_t before = Detail::Lifecycle::UpdatingCount();
    GameObject* go = GameObject::Create("go");
    for (int i = 0; i < 10; ++i) go->AddComponent<Quiet>();
    Probe(go, "p");
    clock.AdvanceFrames(2);
    // The ten behaviours without an Update are off the list after two frames. The probe stays on
    // it because it overrides Update, even though it neither logs frames nor has an action.
    EXPECT_EQ(Detail::Lifecycle::UpdatingCount(), before + 1);
}

namespace {

// Keeps its own list and tells both values of each flag apart by word, so one sequence shows kind,
// value and order.
class FocusListener : public Engine::MonoBehaviour {
public:
    std::vector<std::string> heard;

protected:
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
};

}  // namespace

TEST_F(LifecycleTest, FocusAndPauseReportedByTheAppReachBehaviours) {
    auto* listener = Engine::GameObject::Create("listener")->AddComponent<FocusListener>();
    // Enters through AppLifecycle, where the earlier focus test called ApplicationEvents directly,
    // so this covers the link between the two.
    Engine::AppLifecycle::SetPause(true);
    Engine::AppLifecycle::SetFocus(false);
    Engine::AppLifecycle::SetFocus(true);
    Engine::AppLifecycle::SetPause(false);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"pause", "blur", "focus", "resume"}));
}

namespace {

// Overrides that call their base first, as C++ habit has it.
class CallsBase : public MonoBehaviour {
public:
    int updates = 0;
    int lateUpdates = 0;

protected:
    void Update() override {
        // Reaching the base version must not be taken as a sign that the type has no Update of its
        // own, or the behaviour would stop updating after its first frame.
        MonoBehaviour::Update();
        ++updates;
    }
    void LateUpdate() override {
        MonoBehaviour::LateUpdate();
        ++lateUpdates;
    }
};

class DerivedCallsBase : public CallsBase {
public:
    int ownUpdates = 0;

protected:
    void Update() override {
        // Goes down two levels, so one frame raises both counters by one; the test expects 3 in
        // each after three frames.
        CallsBase::Update();
        ++ownUpdates;
    }
};

// Has no Update but does have a LateUpdate, so it must leave the Update walk without losing its
// LateUpdate calls.
class LateOnly : public MonoBehaviour {
public:
    int lateUpdates = 0;

protected:
    void LateUpdate() override { ++lateUpdates; }
};

}  // namespace

TEST_F(LifecycleTest, OverridesThatCallTheBaseKeepUpdating) {
    const std::size_t before = Detail::Lifecycle::UpdatingCount();
    GameObject* go = GameObject::Create("go");
    auto* callsBase = go->AddComponent<CallsBase>();
    auto* derived = go->AddComponent<DerivedCallsBase>();
    auto* lateOnly = go->AddComponent<LateOnly>();
    clock.AdvanceFrames(3);
    EXPECT_EQ(callsBase->updates, 3);
    EXPECT_EQ(callsBase->lateUpdates, 3);
    EXPECT_EQ(derived->updates, 3);
    EXPECT_EQ(derived->ownUpdates, 3);
    EXPECT_EQ(derived->lateUpdates, 3);
    EXPECT_EQ(lateOnly->lateUpdates, 3);
    // Only types with an Update of their own are walked in the Update phase.
    EXPECT_EQ(Detail::Lifecycle::UpdatingCount(), before + 2);

    // Disabled and enabled again, they are still decided the same way.
    callsBase->SetEnabled(false);
    // This frame passes while it is disabled and adds nothing: 3 updates from before plus the 2
    // frames after enabling make the 5 expected at the end.
    clock.Advance();
    callsBase->SetEnabled(true);
    clock.AdvanceFrames(2);
    EXPECT_EQ(callsBase->updates, 5);
}
