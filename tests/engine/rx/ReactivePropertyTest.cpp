/*
 * Checks properties that hold a value and publish its changes, both writable ones and read-only
 * ones fed by a stream. The tests subscribe, change the value and compare what was heard with what
 * Value() returns, since a value can be stored without being published. Several cases call back
 * into the property from a handler or a destructor, where the order of storing, notifying and
 * releasing matters. The read-only tests follow the link to the source: how its end is passed on,
 * and what keeps the property and its handlers alive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/Rx.h"
#include "tests/engine/rx/Recorder.h"

using namespace Engine;
using namespace Engine::Rx;
using Engine::Rx::Testing::Recorder;

TEST(ReactivePropertyTest, SubscribersGetTheCurrentValueThenEachChange) {
    ReactiveProperty<int> property(1);
    Recorder<int> out;
    out.SubscribeTo(property);
    property.SetValue(2);
    property.SetValue(2);  // no change: nothing published
    property.SetValue(3);
    EXPECT_EQ(out.values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(property.Value(), 3);

    // Forcing skips the comparison with the current value, so an equal 3 is published a second
    // time.
    property.SetValueAndForceNotify(3);
    EXPECT_EQ(out.values, (std::vector<int>{1, 2, 3, 3}));
}

TEST(ReactivePropertyTest, TheReadOnlySideSharesTheValue) {
    ReactiveProperty<std::string> property("off");
    // The view reads the same state as the property rather than a snapshot, so the later "on" is
    // visible through it. An observer added through the view also counts for HasObservers.
    ReadOnlyReactiveProperty<std::string> view = property;
    Recorder<std::string> out;
    out.SubscribeTo(view.Select([](const std::string& s) { return s + "!"; }));
    property.SetValue("on");
    EXPECT_EQ(view.Value(), "on");
    EXPECT_TRUE(view.HasObservers());
    EXPECT_EQ(out.values, (std::vector<std::string>{"off!", "on!"}));
}

TEST(ReactivePropertyTest, DisposeCompletesAndLaterValuesAreKeptQuietly) {
    ReactiveProperty<int> property(1);
    Recorder<int> before;
    before.SubscribeTo(property);
    property.Dispose();
    EXPECT_TRUE(before.Completed());
    EXPECT_FALSE(property.HasObservers());

    property.SetValue(5);
    EXPECT_EQ(property.Value(), 5);
    EXPECT_EQ(before.values, std::vector<int>{1});

    Recorder<int> after;
    after.SubscribeTo(property);
    // The stored 5 is still readable through Value(), but a subscriber arriving after disposal
    // gets the completion without a value.
    EXPECT_TRUE(after.values.empty());
    EXPECT_TRUE(after.Completed());
}

TEST(ReactivePropertyTest, AValueSetFromAHandlerWinsOverTheOneBeingPublished) {
    ReactiveProperty<int> property(0);
    std::vector<std::string> trace;
    property.Subscribe([&](int v) {
        trace.push_back("a" + std::to_string(v));
        if (v == 1) property.SetValue(2);
    });
    property.Subscribe([&](int v) { trace.push_back("b" + std::to_string(v)); });
    property.SetValue(1);
    // b never sees the stale 1 after 2.
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "b0", "a1", "a2", "b2"}));
    EXPECT_EQ(property.Value(), 2);
}

TEST(ReactivePropertyTest, AHandlerMayDestroyThePropertyItIsToldAbout) {
    // Both setters, and for each the last handle: the property must outlive the walk.
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force ? "forced" : "on change");
        auto owner = std::make_unique<ReactiveProperty<int>>(0);
        Recorder<int> after;
        // This observer is subscribed before the recorder, so the property's handle is already
        // gone when the recorder's turn comes. The recorder must still receive the 1, which
        // requires the walk to keep the shared state alive by itself.
        owner->Subscribe([&](int v) {
            if (v == 1) owner.reset();
        });
        after.SubscribeTo(*owner);
        if (force)
            owner->SetValueAndForceNotify(1);
        else
            owner->SetValue(1);
        EXPECT_FALSE(owner);
        EXPECT_EQ(after.values, (std::vector<int>{0, 1}));
    }
}

TEST(ReactivePropertyTest, TheReplacedValueMayDestroyThePropertyWhileNobodyListens) {
    // The old value's destructor drops the last handle, as a value that owns its owner would; the
    // property must be done with its state by then. Checked under the sanitizer build.
    struct Dropper {
        std::function<void()> onDestroy;
        ~Dropper() {
            if (onDestroy) onDestroy();
        }
    };
    using Value = std::shared_ptr<Dropper>;
    for (const bool force : {false, true}) {
        for (const bool disposed : {false, true}) {
            SCOPED_TRACE(std::string(force ? "forced" : "on change") + (disposed ? ", disposed" : ""));
            std::unique_ptr<ReactiveProperty<Value>> owner;
            bool dropped = false;
            auto first = std::make_shared<Dropper>();
            first->onDestroy = [&] {
                owner.reset();
                dropped = true;
            };
            // Moving first leaves the property with the only reference. A copy kept here would
            // hold the old value alive past the setter, and its destructor would not run at the
            // point under test.
            owner = std::make_unique<ReactiveProperty<Value>>(std::move(first));
            // Nobody listens, or the property is disposed: both keep the value without publishing.
            if (disposed) owner->Dispose();
            const Value next = std::make_shared<Dropper>();
            if (force)
                owner->SetValueAndForceNotify(next);
            else
                owner->SetValue(next);
            EXPECT_TRUE(dropped);
            EXPECT_FALSE(owner);
            // Only the local handle is left, so the reference stored by the setter was released
            // along with the property.
            EXPECT_EQ(next.use_count(), 1);  // the property that held it is gone
        }
    }
}

TEST(ReactivePropertyTest, ForcingItsOwnValueKeepsIt) {
    ReactiveProperty<std::string> property("kept");
    // The argument comes from the property itself, so the stored text must survive being replaced
    // by its own value. The first call has no observer and the second has one, which covers both
    // ways through the setter.
    property.SetValueAndForceNotify(property.Value());
    EXPECT_EQ(property.Value(), "kept");
    Recorder<std::string> out;
    out.SubscribeTo(property);
    property.SetValueAndForceNotify(property.Value());
    EXPECT_EQ(out.values, (std::vector<std::string>{"kept", "kept"}));
}

TEST(ReactivePropertyTest, ValuesSetWhileNobodyListensAreKeptAndLaterOnesPublished) {
    ReactiveProperty<int> property(0);
    property.SetValue(1);
    property.SetValueAndForceNotify(2);
    Recorder<int> first;
    first.SubscribeTo(property);
    // Neither 1 nor 2 was heard by anyone; the subscriber starts from the latest stored value and
    // gets no history.
    EXPECT_EQ(first.values, std::vector<int>{2});

    // The only observer leaves and then sets from its handler: nobody is told, the value is kept,
    // and the next subscriber starts from it and hears what follows.
    ReactiveProperty<int> leaving(0);
    std::vector<int> heard;
    // Declared before the subscription because the handler captures it. The handler already runs
    // for the initial 0 while Subscribe has not yet returned, so own is still empty then; it is
    // used only for 1, after the assignment.
    Disposable own;
    own = leaving.Subscribe([&](int v) {
        heard.push_back(v);
        if (v == 1) {
            own.Dispose();
            leaving.SetValue(5);
        }
    });
    leaving.SetValue(1);
    EXPECT_EQ(heard, (std::vector<int>{0, 1}));
    Recorder<int> next;
    next.SubscribeTo(leaving);
    leaving.SetValue(6);
    // The 5 was stored with no observer left and arrives as the starting value; the 6 arrives as a
    // normal change.
    EXPECT_EQ(next.values, (std::vector<int>{5, 6}));
}

TEST(ReactivePropertyTest, OperatorsSeeTheCurrentValueFirst) {
    ReactiveProperty<bool> isOn(false);
    Recorder<bool> first;
    // Skip(1) swallows the current false, so only a later change counts. Take(1) then completes on
    // true and drops the subscription, leaving the property without observers.
    first.SubscribeTo(isOn.Skip(1).Take(1));
    isOn.SetValue(true);
    EXPECT_EQ(first.values, std::vector<bool>{true});
    EXPECT_TRUE(first.Completed());
    EXPECT_FALSE(isOn.HasObservers());
}

TEST(ReadOnlyReactivePropertyTest, FollowsAStreamWithoutRepeats) {
    Subject<int> source;
    // Without an initial value the property stays empty until the source publishes, which HasValue
    // tells apart from a stored default.
    auto property = source.ToReadOnlyReactiveProperty();
    EXPECT_FALSE(property.HasValue());
    Recorder<int> out;
    out.SubscribeTo(property);
    EXPECT_TRUE(out.values.empty());  // nothing to show yet

    source.OnNext(4);
    source.OnNext(4);
    source.OnNext(5);
    EXPECT_TRUE(property.HasValue());
    EXPECT_EQ(property.Value(), 5);
    EXPECT_EQ(out.values, (std::vector<int>{4, 5}));

    auto withInitial = source.ToReadOnlyReactiveProperty(9);
    Recorder<int> initial;
    initial.SubscribeTo(withInitial);
    source.OnNext(6);
    // The second property starts from its own 9, not from the 5 that the source published before
    // it was created.
    EXPECT_EQ(initial.values, (std::vector<int>{9, 6}));
}

TEST(ReadOnlyReactivePropertyTest, TheEndOfItsStreamEndsIt) {
    Subject<int> completing;
    auto done = completing.ToReadOnlyReactiveProperty();
    Recorder<int> watcher;
    watcher.SubscribeTo(done);
    completing.OnNext(1);
    completing.OnCompleted();
    EXPECT_TRUE(watcher.Completed());
    Recorder<int> late;
    late.SubscribeTo(done);
    EXPECT_EQ(late.values, std::vector<int>{1});  // the last value, then the end
    EXPECT_TRUE(late.Completed());

    Subject<int> failing;
    auto failed = failing.ToReadOnlyReactiveProperty(0);
    Recorder<int> errorWatcher;
    errorWatcher.SubscribeTo(failed);
    failing.OnError(InvalidOperationException("source broke"));
    EXPECT_EQ(errorWatcher.ErrorMessage(), "source broke");
    Recorder<int> lateError;
    lateError.SubscribeTo(failed);
    // Unlike completion, an error is not preceded by the last value: the initial 0 is withheld and
    // only the error arrives.
    EXPECT_TRUE(lateError.values.empty());
    EXPECT_EQ(lateError.ErrorMessage(), "source broke");
}

TEST(ReadOnlyReactivePropertyTest, DisposeLeavesTheStream) {
    Subject<int> source;
    auto property = source.ToReadOnlyReactiveProperty(0);
    EXPECT_TRUE(source.HasObservers());
    // Disposing the property also removes its subscription to the source, so the later 3 cannot
    // reach it and the value stays 0.
    property.Dispose();
    EXPECT_FALSE(source.HasObservers());
    source.OnNext(3);
    EXPECT_EQ(property.Value(), 0);
}

TEST(ReadOnlyReactivePropertyTest, KeepsFollowingWhileItsStreamHoldsIt) {
    Subject<int> source;
    std::vector<int> seen;
    // The temporary property is destroyed at the end of this statement, so the subscription to the
    // source has to keep its state alive. Repeats are still filtered: 1, 1, 2 is heard as 1, 2.
    source.ToReadOnlyReactiveProperty().Subscribe([&](int v) { seen.push_back(v); });  // the handle is gone
    source.OnNext(1);
    source.OnNext(1);
    source.OnNext(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(ReadOnlyReactivePropertyTest, ReleasedWhenItsStreamGoes) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    {
        Subject<int> source;
        // The handler's copy of token stands for whatever a subscriber captures. Once the local
        // token is reset, watch expires only when the handler itself is destroyed, which must
        // happen when the source leaves its scope.
        source.ToReadOnlyReactiveProperty(0).Subscribe([token](int) {});
        token.reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}
