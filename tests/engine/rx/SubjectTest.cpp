/*
 * Checks how the four kinds of subject deliver values and endings, and what each hands to a late
 * subscriber. Plain subjects cover the delivery rules: subscription order, changes made by
 * handlers during a publish, exceptions, disposal and lifetime. The Behavior, Replay and Async
 * tests then cover what each kind remembers: the current value, a buffer limited by size or age,
 * or the last value before completion. Traces are used where the order between observers matters,
 * and recorders where one observer's values and ending do.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/rx/Rx.h"
#include "tests/engine/rx/Recorder.h"

using namespace Engine;
using namespace Engine::Rx;
using Engine::Rx::Testing::Recorder;

namespace {

// Observers that log "<name><value>" into one trace, to check the order of delivery.
struct Trace {
    std::vector<std::string> entries;
    // The returned handler keeps its own copy of the name but writes through this, so the Trace
    // must outlive its use.
    std::function<void(int)> Log(std::string name) {
        return [this, name](int v) { entries.push_back(name + std::to_string(v)); };
    }
};

}  // namespace

TEST(SubjectTest, PublishesToEveryObserverInSubscriptionOrderUntilCompleted) {
    Subject<int> subject;
    Trace trace;
    subject.Subscribe(trace.Log("a"));
    subject.Subscribe(trace.Log("b"));
    EXPECT_TRUE(subject.HasObservers());
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(trace.entries, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));

    subject.OnCompleted();
    EXPECT_FALSE(subject.HasObservers());
    // After completion, OnNext and a second OnCompleted do nothing. They throw only once the
    // subject has been disposed.
    subject.OnNext(3);  // ignored after the end
    subject.OnCompleted();
    EXPECT_EQ(trace.entries.size(), 4u);
}

TEST(SubjectTest, LateSubscribersOfEndedSubjectsHearTheEndAtOnce) {
    struct Case {
        std::string name;
        std::function<void(Recorder<int>&, bool fail)> run;  // ends the subject, then subscribes late
        std::vector<int> lateValues;
    };
    // Takes the subject as auto so that one helper can end all four subject types.
    auto end = [](auto& subject, bool fail) {
        if (fail)
            subject.OnError(InvalidOperationException("broken"));
        else
            subject.OnCompleted();
    };
    std::vector<Case> cases = {
        {"Subject",
         [&](Recorder<int>& late, bool fail) {
             Subject<int> s;
             s.OnNext(1);
             end(s, fail);
             late.SubscribeTo(s);
         },
         {}},
        {"BehaviorSubject",
         [&](Recorder<int>& late, bool fail) {
             BehaviorSubject<int> s(0);
             // The late list below is empty although the value 1 was current: once ended, this
             // subject hands over only the ending.
             s.OnNext(1);
             end(s, fail);
             late.SubscribeTo(s);
         },
         {}},
        {"ReplaySubject",
         [&](Recorder<int>& late, bool fail) {
             ReplaySubject<int> s;
             s.OnNext(1);
             s.OnNext(2);
             end(s, fail);
             late.SubscribeTo(s);
         },
         {1, 2}},
        {"AsyncSubject",
         [&](Recorder<int>& late, bool fail) {
             AsyncSubject<int> s;
             // Only the 2 can come out of this subject, and only if it completes. The loop below
             // expects nothing when it fails.
             s.OnNext(1);
             s.OnNext(2);
             end(s, fail);
             late.SubscribeTo(s);
         },
         {2}},
    };
    for (const auto& c : cases) {
        for (bool fail : {false, true}) {
            // A fresh recorder for each run, so values and endings from one case do not count in
            // the next.
            Recorder<int> late;
            c.run(late, fail);
            std::vector<int> expected = c.lateValues;
            if (fail && c.name == "AsyncSubject") expected.clear();  // an error leaves no result
            EXPECT_EQ(late.values, expected) << c.name << (fail ? " error" : " completed");
            EXPECT_EQ(late.completions, fail ? 0 : 1) << c.name;
            EXPECT_EQ(late.errors, fail ? 1 : 0) << c.name;
            if (fail) {
                EXPECT_EQ(late.ErrorMessage(), "broken") << c.name;
            }
        }
    }
}

TEST(SubjectTest, DisposingASubscriptionStopsDeliveryAtOnce) {
    Subject<int> subject;
    Recorder<int> kept, dropped;
    kept.SubscribeTo(subject);
    auto subscription = dropped.SubscribeTo(subject);
    subject.OnNext(1);
    subscription.Dispose();
    subject.OnNext(2);
    subject.OnCompleted();
    EXPECT_EQ(kept.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(dropped.values, std::vector<int>{1});
    // The completion came after the disposal, so the dropped observer hears neither the 2 nor the
    // end.
    EXPECT_FALSE(dropped.Ended());
}

TEST(SubjectTest, HandlersMaySubscribeDuringAPublish) {
    Subject<int> subject;
    Trace trace;
    bool added = false;
    subject.Subscribe([&](int v) {
        trace.Log("a")(v);
        // Without this flag, each value would add one more late observer and the trace would grow
        // with every publish.
        if (!added) {
            added = true;
            subject.Subscribe(trace.Log("late"));
        }
    });
    subject.OnNext(1);  // the new observer does not get the value being published
    subject.OnNext(2);
    EXPECT_EQ(trace.entries, (std::vector<std::string>{"a1", "a2", "late2"}));
}

TEST(SubjectTest, HandlersMayDisposeThemselvesAndLaterObserversDuringAPublish) {
    Subject<int> subject;
    Trace trace;
    // Both handles exist before the handler that captures them. They are filled before the first
    // OnNext, and a plain subject publishes nothing on subscription, so the handler does not run
    // with empty handles.
    Disposable self, later;
    self = subject.Subscribe([&](int v) {
        trace.Log("self")(v);
        self.Dispose();
        later.Dispose();
    });
    later = subject.Subscribe(trace.Log("later"));
    subject.Subscribe(trace.Log("last"));
    subject.OnNext(1);
    subject.OnNext(2);
    // "later" is disposed before its turn in the same publish and gets nothing, not even the 1.
    // "last" must not be skipped when the two entries before it go away.
    EXPECT_EQ(trace.entries, (std::vector<std::string>{"self1", "last1", "last2"}));
}

TEST(SubjectTest, APublishFromAHandlerIsDeliveredDepthFirst) {
    Subject<int> subject;
    Trace trace;
    subject.Subscribe([&](int v) {
        trace.Log("a")(v);
        if (v == 1) subject.OnNext(2);
    });
    subject.Subscribe(trace.Log("b"));
    subject.OnNext(1);
    // The nested publish of 2 runs to its end inside a's handler, giving a2, b2, before the outer
    // one resumes with b1. So b sees 2 before 1, and observers that depend on order must allow for
    // this.
    EXPECT_EQ(trace.entries, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
}

TEST(SubjectTest, CompletingFromAHandlerEndsTheRestOfThePublish) {
    Subject<int> subject;
    Recorder<int> first, second;
    // Subscribed first, so it ends the subject before either recorder has been given the 1. Both
    // then hear the completion and no value.
    subject.Subscribe([&](int) { subject.OnCompleted(); });
    first.SubscribeTo(subject);
    second.SubscribeTo(subject);
    subject.OnNext(1);
    EXPECT_TRUE(first.values.empty());  // completed before the value reached them
    EXPECT_TRUE(first.Completed());
    EXPECT_TRUE(second.Completed());
}

TEST(SubjectTest, AnErrorWithoutHandlerGoesBackToThePublisherAfterEveryoneHeardIt) {
    Subject<int> subject;
    Recorder<int> handled;
    subject.Subscribe([](int) {});  // no error handler
    handled.SubscribeTo(subject);
    // The observer without an error handler makes OnError throw, but only after the recorder
    // behind it was told and the subject had ended.
    EXPECT_THROW(subject.OnError(InvalidOperationException("boom")), InvalidOperationException);
    EXPECT_EQ(handled.ErrorMessage(), "boom");
    EXPECT_FALSE(subject.HasObservers());
}

TEST(SubjectTest, AThrowingHandlerDoesNotKeepTheValueFromTheOthers) {
    Subject<int> subject;
    Recorder<int> after;
    subject.Subscribe([](int) { throw std::runtime_error("handler failed"); });
    after.SubscribeTo(subject);
    // The exception reaches the publisher after the rest of the observers have received the value,
    // so a throw from OnNext does not mean that delivery stopped.
    EXPECT_THROW(subject.OnNext(1), std::runtime_error);
    EXPECT_EQ(after.values, std::vector<int>{1});
    EXPECT_THROW(subject.OnNext(2), std::runtime_error);  // both stay subscribed
    EXPECT_EQ(after.values, (std::vector<int>{1, 2}));
}

TEST(SubjectTest, DisposeDropsObserversAndLaterUseThrows) {
    Subject<int> subject;
    Recorder<int> observer;
    observer.SubscribeTo(subject);
    subject.Dispose();
    EXPECT_TRUE(subject.IsDisposed());
    EXPECT_FALSE(subject.HasObservers());
    EXPECT_FALSE(observer.Ended());  // dropped, not told
    // A disposed subject refuses further use, unlike a completed one, which ignores late values.
    EXPECT_THROW(subject.OnNext(1), ObjectDisposedException);
    EXPECT_THROW(subject.OnCompleted(), ObjectDisposedException);
    EXPECT_THROW(subject.Subscribe([](int) {}), ObjectDisposedException);
    subject.Dispose();  // twice is fine
}

TEST(SubjectTest, OnErrorNeedsAnError) {
    Subject<int> subject;
    // An empty exception_ptr holds nothing to rethrow, so it is rejected at the call and not
    // passed to observers.
    EXPECT_THROW(subject.OnError(std::exception_ptr()), ArgumentNullException);
}

TEST(SubjectTest, CopiesAreTheSameSubjectAndItCanObserveAnotherStream) {
    Subject<int> subject;
    // Copying a Subject copies a handle to shared state: the recorder subscribes through copy and
    // hears what goes through subject.
    Subject<int> copy = subject;
    Recorder<int> recorder;
    recorder.SubscribeTo(copy);

    Subject<int> upstream;
    // Passing the subject as the observer forwards the completion as well as the values, so the
    // end of upstream also ends subject.
    upstream.Subscribe(subject);  // a subject is an observer too
    upstream.OnNext(5);
    upstream.OnCompleted();
    EXPECT_EQ(recorder.values, std::vector<int>{5});
    EXPECT_TRUE(recorder.Completed());
}

TEST(SubjectTest, AHandlerMayDestroyTheSubjectsOwner) {
    auto owner = std::make_unique<Subject<int>>();
    Recorder<int> after;
    // The handler destroys the Subject while its OnNext is still on the stack. Delivery must run
    // on state that it keeps alive itself, since the recorder comes after this handler and still
    // has to get the 1.
    owner->Subscribe([&](int) { owner.reset(); });
    after.SubscribeTo(*owner);
    owner->OnNext(1);  // must not touch the freed handle
    EXPECT_FALSE(owner);
    EXPECT_EQ(after.values, std::vector<int>{1});
}

TEST(SubjectTest, ASubjectDroppedWithoutEndingReleasesItsSubscribers) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    {
        Subject<int> subject;
        // An operator chain and a merge of the subject with itself both store handlers behind the
        // subject. Any reference cycle between the subject and these subscriptions would keep
        // token alive after the scope.
        subject.Where([](int v) { return v > 0; })
            .Select([](int v) { return v * 2; })
            .DistinctUntilChanged()
            .Subscribe([token](int) {});
        subject.Merge(subject).Subscribe([token](int) {});
        // From here on, only the copies captured by the handlers keep the integer alive, so watch
        // reports whether those handlers still exist.
        token.reset();
        EXPECT_FALSE(watch.expired());  // held by the live subscriptions
    }
    EXPECT_TRUE(watch.expired());
}

TEST(BehaviorSubjectTest, NewSubscribersGetTheCurrentValueFirst) {
    BehaviorSubject<std::string> subject("initial");
    Recorder<std::string> early;
    early.SubscribeTo(subject);
    subject.OnNext("next");
    Recorder<std::string> late;
    late.SubscribeTo(subject);
    EXPECT_EQ(subject.Value(), "next");
    EXPECT_EQ(early.values, (std::vector<std::string>{"initial", "next"}));
    EXPECT_EQ(late.values, std::vector<std::string>{"next"});

    subject.OnError(InvalidOperationException("gone"));
    // After an error there is no current value to read; Value() throws an exception of the error's
    // type instead of returning "next".
    EXPECT_THROW(subject.Value(), InvalidOperationException);
}

TEST(BehaviorSubjectTest, ASubscriberThatThrowsOnTheCurrentValueIsNotKept) {
    BehaviorSubject<int> subject(1);
    EXPECT_THROW(subject.Subscribe([](int) { throw std::runtime_error("no"); }), std::runtime_error);
    // The exception leaves Subscribe, so the caller never gets a handle to dispose. The half-made
    // subscription must therefore be removed by the subject itself.
    EXPECT_FALSE(subject.HasObservers());
}

TEST(ReplaySubjectTest, ReplaysTheLatestValuesUpToTheBufferSize) {
    // With room for two values, publishing 3 pushes out 1. The late subscriber gets 2 and 3 from
    // the buffer and then 4 live.
    ReplaySubject<int> subject(2);
    for (int v : {1, 2, 3}) subject.OnNext(v);
    Recorder<int> late;
    late.SubscribeTo(subject);
    subject.OnNext(4);
    EXPECT_EQ(late.values, (std::vector<int>{2, 3, 4}));
}

TEST(ReplaySubjectTest, ForgetsValuesOlderThanTheWindow) {
    TestClock clock;
    ReplaySubject<int> subject(ReplaySubject<int>::Unbounded, 0.25);
    subject.OnNext(1);        // t = 0
    clock.Advance(0.1);
    subject.OnNext(2);        // t = 0.1
    clock.AdvanceFrames(2, 0.1);  // t = 0.3: 1 is older than the window, 2 is not
    Recorder<int> late;
    late.SubscribeTo(subject);
    // At subscription the values are 0.3 and 0.2 old, against a window of 0.25. The age is
    // measured when the subscriber arrives, so 1 is dropped although nothing was published after
    // 2.
    EXPECT_EQ(late.values, std::vector<int>{2});
}

TEST(ReplaySubjectTest, WindowOnTheUnscaledClockIgnoresTheTimeScale) {
    TestClock clock;
    Time::SetTimeScale(0);
    ReplaySubject<int> game(ReplaySubject<int>::Unbounded, 0.25);
    ReplaySubject<int> unscaled(ReplaySubject<int>::Unbounded, 0.25, Clock::Unscaled);
    game.OnNext(1);
    unscaled.OnNext(1);
    // Five frames of 0.1 add 0.5 to the unscaled clock, well past the 0.25 window, while a time
    // scale of 0 adds nothing to game time.
    clock.AdvanceFrames(5, 0.1);
    Recorder<int> fromGame, fromUnscaled;
    fromGame.SubscribeTo(game);
    fromUnscaled.SubscribeTo(unscaled);
    EXPECT_EQ(fromGame.values, std::vector<int>{1});  // game time stood still
    EXPECT_TRUE(fromUnscaled.values.empty());
}

TEST(ReplaySubjectTest, ValuesPublishedDuringAReplayFollowIt) {
    ReplaySubject<int> subject;
    subject.OnNext(1);
    subject.OnNext(2);
    std::vector<int> seen;
    subject.Subscribe([&](int v) {
        seen.push_back(v);
        // The 3 is published while the replay is still at 1. It has to wait behind the buffered 2,
        // or the subscriber would see 1, 3, 2.
        if (v == 1) subject.OnNext(3);
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(AsyncSubjectTest, PublishesOnlyTheLastValueAtCompletion) {
    AsyncSubject<int> subject;
    Recorder<int> recorder;
    recorder.SubscribeTo(subject);
    subject.OnNext(1);
    subject.OnNext(2);
    // Values only overwrite the pending result, so even an observer that was there from the start
    // hears nothing before completion.
    EXPECT_TRUE(recorder.values.empty());
    subject.OnCompleted();
    EXPECT_EQ(recorder.values, std::vector<int>{2});
    EXPECT_TRUE(recorder.Completed());
}
