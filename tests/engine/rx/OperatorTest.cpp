/*
 * Tests the stream operators, the factories that make streams and the overloads of Subscribe. Most
 * operators share one table: a row names an operator, its input and its expected output, and
 * several tests run each row for values, early ends, errors and disposal. The usual path is a
 * Subject as the source, the operator under test, and a Recorder that keeps the values and the way
 * the stream ended. HasObservers on the source then shows whether the operator let go of it.
 * Operators with two sources, re-entrant publishing and throwing handlers have tests of their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/rx/Rx.h"
#include "tests/engine/rx/Recorder.h"

using namespace Engine;
using namespace Engine::Rx;
using Engine::Rx::Testing::Recorder;

namespace {

using Apply = std::function<Observable<int>(const Observable<int>&)>;

// The tests apply each row several times to new sources, so apply must build a separate stream on
// each call and keep nothing between runs.
struct OperatorCase {
    std::string name;
    Apply apply;
    std::vector<int> input;     // published, then the source completes
    std::vector<int> expected;
    bool endsEarly = false;     // completes (and leaves the source) before the source completes
};

// Inputs often run on past the interesting point. The last 1 in the TakeWhile row would pass the
// test again, so its absence shows that the stream ended at 3. The 1 that comes back in the
// DistinctUntilChanged row is kept, because a value is compared only with the one just before it.
std::vector<OperatorCase> ValueCases() {
    auto even = [](int v) { return v % 2 == 0; };
    // Pairwise packs each pair into one number: 1 then 2 gives 2 * 10 + 1 = 21. Zip with one value
    // gives 1 + 10 = 11 and ends there, since the constant side has finished with nothing queued.
    // CombineLatest goes on instead, as the constant stays its latest value.
    return {
        {"Where", [=](auto& s) { return s.Where(even); }, {1, 2, 3, 4}, {2, 4}},
        {"Select", [](auto& s) { return s.Select([](int v) { return v * 10; }); }, {1, 2}, {10, 20}},
        {"Take", [](auto& s) { return s.Take(2); }, {1, 2, 3}, {1, 2}, true},
        {"Take more than there are", [](auto& s) { return s.Take(5); }, {1, 2}, {1, 2}},
        {"Take zero", [](auto& s) { return s.Take(0); }, {1}, {}, true},
        {"Skip", [](auto& s) { return s.Skip(2); }, {1, 2, 3, 4}, {3, 4}},
        {"Skip zero", [](auto& s) { return s.Skip(0); }, {1, 2}, {1, 2}},
        {"TakeWhile", [](auto& s) { return s.TakeWhile([](int v) { return v < 3; }); }, {1, 2, 3, 1}, {1, 2}, true},
        {"First", [](auto& s) { return s.First(); }, {5, 6}, {5}, true},
        {"First matching", [=](auto& s) { return s.First(even); }, {1, 3, 4, 6}, {4}, true},
        {"Last", [](auto& s) { return s.Last(); }, {5, 6, 7}, {7}},
        {"Last matching", [=](auto& s) { return s.Last(even); }, {2, 4, 5}, {4}},
        {"DistinctUntilChanged", [](auto& s) { return s.DistinctUntilChanged(); }, {1, 1, 2, 2, 1, 3}, {1, 2, 1, 3}},
        {"StartWith", [](auto& s) { return s.StartWith(7, 8); }, {1}, {7, 8, 1}},
        {"Do", [](auto& s) { return s.Do([](int) {}); }, {1, 2}, {1, 2}},
        {"Merge with nothing else", [](auto& s) { return s.Merge(Empty<int>()); }, {1, 2}, {1, 2}},
        {"TakeUntil silent signal", [](auto& s) { return s.TakeUntil(Never<Unit>()); }, {1, 2}, {1, 2}},
        {"Pairwise",
         [](auto& s) { return s.Pairwise().Select([](const Pair<int>& p) { return p.Current * 10 + p.Previous; }); },
         {1, 2, 3},
         {21, 32}},
        {"CombineLatest with a constant", [](auto& s) { return s.CombineLatest(Return(100), std::plus<int>()); },
         {1, 2}, {101, 102}},
        {"Zip with one value", [](auto& s) { return s.Zip(Return(10), std::plus<int>()); }, {1, 2}, {11}, true},
    };
}

}  // namespace

TEST(OperatorTest, ValuesAndCompletion) {
    for (const auto& c : ValueCases()) {
        Subject<int> source;
        Recorder<int> out;
        out.SubscribeTo(c.apply(source));
        bool endedBeforeSource = false;
        for (int v : c.input) source.OnNext(v);
        // Sampled between the last input and the completion of the source, the one point where an
        // early end can be told from an ordinary one.
        endedBeforeSource = out.Ended();
        source.OnCompleted();
        EXPECT_EQ(out.values, c.expected) << c.name;
        EXPECT_TRUE(out.Completed()) << c.name;
        EXPECT_EQ(endedBeforeSource, c.endsEarly) << c.name;
    }
}

TEST(OperatorTest, AnEarlyEndLeavesTheSource) {
    for (const auto& c : ValueCases()) {
        if (!c.endsEarly) continue;
        Subject<int> source;
        Recorder<int> out;
        out.SubscribeTo(c.apply(source));
        for (int v : c.input) source.OnNext(v);
        // The source has not completed here, so only the operator itself can have removed the
        // subscription.
        EXPECT_FALSE(source.HasObservers()) << c.name;
    }
}

TEST(OperatorTest, ErrorsPassThroughAndDisposingLeavesTheSource) {
    for (const auto& c : ValueCases()) {
        // With no subscription to the source, this row could neither pass on the error nor show an
        // observer.
        if (c.name == "Take zero") continue;  // never subscribes
        {
            Subject<int> source;
            Recorder<int> out;
            out.SubscribeTo(c.apply(source));
            // No value comes first, yet First and Last have to pass on this error and not report
            // an empty stream.
            source.OnError(InvalidOperationException("upstream broke"));
            EXPECT_EQ(out.ErrorMessage(), "upstream broke") << c.name;
            EXPECT_EQ(out.completions, 0) << c.name;
        }
        {
            Subject<int> source;
            Recorder<int> out;
            auto subscription = out.SubscribeTo(c.apply(source));
            // Without this check, the one after Dispose would also pass for an operator that never
            // subscribed.
            EXPECT_TRUE(source.HasObservers()) << c.name;
            subscription.Dispose();
            EXPECT_FALSE(source.HasObservers()) << c.name;
            // Neither a value nor a completion may reach the recorder after disposal, even from an
            // operator that gives its result only at the end, such as Last.
            source.OnNext(100);
            source.OnCompleted();
            EXPECT_FALSE(out.Ended()) << c.name;
        }
    }
}

// The message tells two failures apart: no values at all, and values of which none matched. Both
// are known only when the source completes.
TEST(OperatorTest, FirstAndLastOfAnEmptyStreamFail) {
    struct Case {
        std::string name;
        Apply apply;
        std::vector<int> input;
        std::string message;
    } cases[] = {
        {"First", [](auto& s) { return s.First(); }, {}, "Sequence contains no elements."},
        {"Last", [](auto& s) { return s.Last(); }, {}, "Sequence contains no elements."},
        {"First matching", [](auto& s) { return s.First([](int v) { return v > 9; }); }, {1, 2},
         "Sequence contains no matching element."},
        {"Last matching", [](auto& s) { return s.Last([](int v) { return v > 9; }); }, {1, 2},
         "Sequence contains no matching element."},
    };
    for (const auto& c : cases) {
        Subject<int> source;
        Recorder<int> out;
        out.SubscribeTo(c.apply(source));
        for (int v : c.input) source.OnNext(v);
        source.OnCompleted();
        EXPECT_TRUE(out.values.empty()) << c.name;
        EXPECT_TRUE(out.FailedWith<InvalidOperationException>()) << c.name;
        EXPECT_EQ(out.ErrorMessage(), c.message) << c.name;
    }
}

TEST(OperatorTest, AThrowingFunctionEndsTheStreamWithItsError) {
    // Accepts 1 and 3 and throws on 2, so each stream breaks on its second input.
    auto boom = [](int v) -> bool {
        if (v == 2) throw std::runtime_error("function failed");
        return true;
    };
    struct Case {
        std::string name;
        Apply apply;
        // Holds what got through before the failure. First has nothing here, because 1 does not
        // match and the search for a match then hits 2.
        std::vector<int> before;
    } cases[] = {
        {"Where", [=](auto& s) { return s.Where(boom); }, {1}},
        {"Select", [=](auto& s) { return s.Select([=](int v) { return boom(v) ? v : 0; }); }, {1}},
        {"TakeWhile", [=](auto& s) { return s.TakeWhile(boom); }, {1}},
        {"First", [=](auto& s) { return s.First([=](int v) { return boom(v) && v > 5; }); }, {}},
        {"Do", [=](auto& s) { return s.Do([=](int v) { boom(v); }); }, {1}},
    };
    for (const auto& c : cases) {
        Subject<int> source;
        Recorder<int> out;
        out.SubscribeTo(c.apply(source));
        // The exception must turn into an error event: if it escaped from OnNext, it would end
        // this loop and the test with it.
        for (int v : {1, 2, 3}) source.OnNext(v);
        EXPECT_EQ(out.values, c.before) << c.name;
        EXPECT_EQ(out.ErrorMessage(), "function failed") << c.name;
        EXPECT_FALSE(source.HasObservers()) << c.name;
    }
}

TEST(OperatorTest, TakeRejectsANegativeCount) {
    Subject<int> source;
    // The check happens when the operator is applied; nobody subscribes here.
    EXPECT_THROW(source.Take(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(source.Skip(-1), ArgumentOutOfRangeException);
}

TEST(OperatorTest, TakeOfASourceThatPublishesWhileSubscribingLeavesIt) {
    BehaviorSubject<int> source(5);
    Recorder<int> out;
    // The source publishes 5 from within the subscribe call, so Take is finished before it has
    // received the handle to its own subscription. It still has to release that handle once it
    // arrives.
    out.SubscribeTo(source.Take(1));
    EXPECT_EQ(out.values, std::vector<int>{5});
    EXPECT_TRUE(out.Completed());
    EXPECT_FALSE(source.HasObservers());
}

TEST(OperatorTest, TakeCountsAValuePublishedFromItsOwnHandler) {
    Subject<int> source;
    std::vector<int> seen;
    source.Take(2).Subscribe([&](int v) {
        seen.push_back(v);
        // The nested 2 arrives while 1 is still being handled. Take must count a value before
        // passing it on; if it counted afterwards, the nested one would not be seen as the last.
        if (v == 1) source.OnNext(2);
    });
    source.OnNext(1);
    source.OnNext(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(OperatorTest, TakeEndsEvenWhenTheLastValuesHandlerThrows) {
    Subject<int> source;
    bool completed = false;
    // The exception goes through to the publisher, but the completion and the release of the
    // source must happen all the same.
    source.Take(1).Subscribe([](int) { throw std::runtime_error("handler failed"); }, [&] { completed = true; });
    EXPECT_THROW(source.OnNext(1), std::runtime_error);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(source.HasObservers());
}

TEST(OperatorTest, PairwiseGivesEachValueWithTheOneBefore) {
    Subject<int> source;
    Recorder<Pair<int>> out;
    out.SubscribeTo(source.Pairwise());
    for (int v : {1, 2, 3}) source.OnNext(v);
    // The first value has no predecessor and gives no pair, so three values make two. The earlier
    // value comes first in each.
    EXPECT_EQ(out.values, (std::vector<Pair<int>>{{1, 2}, {2, 3}}));
}

TEST(OperatorTest, TakeUntilEndsAtTheFirstSignal) {
    Subject<int> source;
    Subject<Unit> stop;
    Recorder<int> out;
    out.SubscribeTo(source.TakeUntil(stop));
    source.OnNext(1);
    // Any value of the signal ends the stream, whatever its type, and both subscriptions are
    // released.
    stop.OnNext(Unit{});
    source.OnNext(2);
    EXPECT_EQ(out.values, std::vector<int>{1});
    EXPECT_TRUE(out.Completed());
    EXPECT_FALSE(source.HasObservers());
    EXPECT_FALSE(stop.HasObservers());
}

TEST(OperatorTest, TakeUntilFailsWithTheSignalsErrorAndIgnoresItsCompletion) {
    Subject<int> source;
    Subject<std::string> stop;
    Recorder<int> out;
    out.SubscribeTo(source.TakeUntil(stop));
    // A signal that completes without a value can no longer stop anything, so the source simply
    // keeps flowing.
    stop.OnCompleted();
    source.OnNext(1);
    EXPECT_EQ(out.values, std::vector<int>{1});
    EXPECT_FALSE(out.Ended());

    Subject<std::string> failing;
    Recorder<int> failed;
    failed.SubscribeTo(source.TakeUntil(failing));
    failing.OnError(InvalidOperationException("signal broke"));
    EXPECT_EQ(failed.ErrorMessage(), "signal broke");
}

TEST(OperatorTest, TakeUntilASignalThatFiresAtOnceLetsNothingThrough) {
    BehaviorSubject<int> source(1);
    BehaviorSubject<bool> stop(true);
    Recorder<int> out;
    // Both subjects publish as soon as they are subscribed to. The signal has to be subscribed
    // first, or the source's 1 would slip through before the stop.
    out.SubscribeTo(source.TakeUntil(stop));
    EXPECT_TRUE(out.values.empty());
    EXPECT_TRUE(out.Completed());
    EXPECT_FALSE(source.HasObservers());
}

TEST(OperatorTest, MergeInterleavesAndCompletesWhenAllHave) {
    Subject<int> a, b, c;
    Recorder<int> member, free, fromStatic;
    // The member, the free function and the static function are fed by the same sources and must
    // behave alike.
    member.SubscribeTo(a.Merge(b, c));
    free.SubscribeTo(Merge(std::vector<Observable<int>>{a, b, c}));
    fromStatic.SubscribeTo(Observable<int>::Merge({a, b, c}));
    a.OnNext(1);
    b.OnNext(2);
    a.OnCompleted();
    c.OnNext(3);
    b.OnCompleted();
    // Two of the three sources have completed by now; the merged stream waits for c.
    EXPECT_FALSE(member.Ended());
    c.OnCompleted();
    for (auto* out : {&member, &free, &fromStatic}) {
        EXPECT_EQ(out->values, (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(out->Completed());
    }
}

TEST(OperatorTest, MergeFailsAtTheFirstErrorAndLeavesEverySource) {
    Subject<int> a, b;
    Recorder<int> out;
    out.SubscribeTo(Merge(a, b));
    // One error ends the merged stream although b is still running, so b has to be released as
    // well.
    a.OnError(InvalidOperationException("a broke"));
    EXPECT_EQ(out.ErrorMessage(), "a broke");
    EXPECT_FALSE(b.HasObservers());

    Recorder<int> none;
    // With no source to wait for, the merged stream completes on subscribing.
    none.SubscribeTo(Merge(std::vector<Observable<int>>{}));
    EXPECT_TRUE(none.Completed());
}

TEST(OperatorTest, CombineLatestCombinesTheLatestOfBoth) {
    Subject<int> numbers;
    Subject<std::string> names;
    Recorder<std::string> out;
    // Once both sides have a value, each new one is combined with the latest of the other. The 1
    // is overwritten before a name arrives, so "a" gives "a2", "b" gives "b2" and 3 gives "b3".
    out.SubscribeTo(numbers.CombineLatest(names, [](int n, const std::string& s) { return s + std::to_string(n); }));
    numbers.OnNext(1);
    numbers.OnNext(2);  // nothing yet: no name
    names.OnNext("a");
    names.OnNext("b");
    numbers.OnNext(3);
    EXPECT_EQ(out.values, (std::vector<std::string>{"a2", "b2", "b3"}));
    // A side that ends after giving a value leaves that value in use, so the stream ends only when
    // both sides have.
    numbers.OnCompleted();
    names.OnNext("c");  // the other side still combines with the last number
    EXPECT_FALSE(out.Ended());
    names.OnCompleted();
    EXPECT_EQ(out.values.back(), "c3");
    EXPECT_TRUE(out.Completed());
}

TEST(OperatorTest, CombineLatestCompletesWhenASideEndsWithoutAValue) {
    Subject<int> left, right;
    Recorder<std::tuple<int, int>> out;
    out.SubscribeTo(left.CombineLatest(right));
    left.OnNext(1);
    // The right side ended without a value, so no pair can ever form. The stream completes at once
    // and releases the left side, though it is still open.
    right.OnCompleted();
    EXPECT_TRUE(out.Completed());
    EXPECT_FALSE(left.HasObservers());
}

TEST(OperatorTest, ZipPairsValuesInOrder) {
    Subject<int> left;
    Subject<std::string> right;
    Recorder<std::tuple<int, std::string>> out;
    out.SubscribeTo(left.Zip(right));
    // Values without a partner wait in a queue: "a" takes 1 and "b" takes 2, while 3 is still
    // waiting when the right side completes.
    left.OnNext(1);
    left.OnNext(2);
    right.OnNext("a");
    left.OnNext(3);
    right.OnNext("b");
    EXPECT_EQ(out.values, (std::vector<std::tuple<int, std::string>>{{1, "a"}, {2, "b"}}));
    right.OnCompleted();  // right has nothing queued: no further pair can come
    EXPECT_TRUE(out.Completed());
    EXPECT_FALSE(left.HasObservers());
}

TEST(OperatorTest, ZipCompletesOnceTheEndedSidesQueueIsUsedUp) {
    Subject<int> left, right;
    Recorder<int> out;
    out.SubscribeTo(left.Zip(right, [](int a, int b) { return a + b; }));
    left.OnNext(1);
    left.OnNext(2);
    // Completion alone does not end the stream, because 1 and 2 are still queued. 10 takes the 1
    // for 11, and 20 takes the 2 for 22, which empties the queue and ends it.
    left.OnCompleted();
    EXPECT_FALSE(out.Ended());
    right.OnNext(10);
    EXPECT_FALSE(out.Ended());
    right.OnNext(20);
    EXPECT_EQ(out.values, (std::vector<int>{11, 22}));
    EXPECT_TRUE(out.Completed());
}

TEST(OperatorTest, DisposingACombinationLeavesEverySource) {
    struct Case {
        std::string name;
        std::function<Observable<int>(const Subject<int>&, const Subject<int>&)> combine;
    } cases[] = {
        {"Merge", [](auto& a, auto& b) { return a.Merge(b); }},
        {"CombineLatest", [](auto& a, auto& b) { return a.CombineLatest(b, [](int x, int y) { return x + y; }); }},
        {"Zip", [](auto& a, auto& b) { return a.Zip(b, [](int x, int y) { return x + y; }); }},
        {"TakeUntil", [](auto& a, auto& b) { return a.TakeUntil(b); }},
    };
    for (const auto& c : cases) {
        Subject<int> a, b;
        Recorder<int> out;
        auto subscription = out.SubscribeTo(c.combine(a, b));
        EXPECT_TRUE(a.HasObservers() && b.HasObservers()) << c.name;
        subscription.Dispose();
        EXPECT_FALSE(a.HasObservers() || b.HasObservers()) << c.name;
        a.OnNext(1);
        // For TakeUntil this value would be the stop signal, so a subscription left behind on b
        // would show up as an ended stream.
        b.OnNext(2);
        EXPECT_TRUE(out.values.empty()) << c.name;
        EXPECT_FALSE(out.Ended()) << c.name;
    }
}

TEST(OperatorTest, DoHandlersSeeEveryEvent) {
    Subject<int> source;
    std::vector<std::string> trace;
    // The Do handlers sit between source and subscriber, so each runs just before the subscriber
    // gets the same event.
    source.DoOnNext([&](int v) { trace.push_back("next" + std::to_string(v)); })
        .DoOnCompleted([&] { trace.push_back("completed"); })
        .Subscribe([&](int v) { trace.push_back("got" + std::to_string(v)); }, [&] { trace.push_back("end"); });
    source.OnNext(1);
    source.OnCompleted();
    EXPECT_EQ(trace, (std::vector<std::string>{"next1", "got1", "completed", "end"}));

    Subject<int> failing;
    std::string seen;
    // The handler sees the error but does not use it up. The subscriber needs an error handler of
    // its own, or OnError below would throw.
    failing.DoOnError([&](std::exception_ptr e) { seen = ExceptionMessage(e); })
        .Subscribe([](int) {}, [](std::exception_ptr) {});
    failing.OnError(InvalidOperationException("x"));
    EXPECT_EQ(seen, "x");
}

TEST(FactoryTest, ReturnEmptyNeverThrow) {
    Recorder<int> ret, empty, never, thrown;
    ret.SubscribeTo(Return(4));
    empty.SubscribeTo(Empty<int>());
    never.SubscribeTo(Never<int>());
    thrown.SubscribeTo(Throw<int>(InvalidOperationException("thrown")));
    EXPECT_EQ(ret.values, std::vector<int>{4});
    EXPECT_TRUE(ret.Completed());
    EXPECT_TRUE(empty.values.empty());
    EXPECT_TRUE(empty.Completed());
    EXPECT_FALSE(never.Ended());
    EXPECT_EQ(thrown.ErrorMessage(), "thrown");
    // A null exception pointer is refused when the stream is made, before anybody subscribes.
    EXPECT_THROW(Throw<int>(std::exception_ptr()), ArgumentNullException);
}

TEST(FactoryTest, CreateRunsPerSubscriptionAndDisposesWhatItReturns) {
    int subscriptions = 0, disposals = 0;
    std::vector<Observer<int>> observers;
    // The function runs once for each subscriber. The counter also serves as the value sent, so
    // the first recorder gets 1 and the second gets 2.
    auto stream = Create<int>([&](const Observer<int>& observer) {
        ++subscriptions;
        // Keeping the observers lets the test publish after this function has returned, including
        // after a disposal or an end.
        observers.push_back(observer);
        observer.OnNext(subscriptions);
        return Disposable::Create([&] { ++disposals; });
    });
    Recorder<int> first, second;
    first.SubscribeTo(stream);
    auto secondSubscription = second.SubscribeTo(stream);
    EXPECT_EQ(first.values, std::vector<int>{1});
    EXPECT_EQ(second.values, std::vector<int>{2});

    secondSubscription.Dispose();
    EXPECT_EQ(disposals, 1);
    observers[1].OnNext(9);  // a disposed subscription hears nothing more
    EXPECT_EQ(second.values, std::vector<int>{2});

    // The first subscription is never disposed by hand; its completion runs the returned
    // Disposable and brings the count to 2.
    observers[0].OnCompleted();  // the end releases what the subscription held
    observers[0].OnNext(9);
    EXPECT_EQ(disposals, 2);
    EXPECT_TRUE(first.Completed());
    EXPECT_EQ(first.values, std::vector<int>{1});
}

TEST(FactoryTest, FromEventAddsAndRemovesHandlers) {
    struct Event {
        std::vector<std::pair<int, std::function<void(const std::string&)>>> handlers;
        int nextId = 0;
        void Raise(const std::string& text) {
            // Looping over a copy lets a handler add or remove handlers during the call without
            // invalidating the loop.
            auto copy = handlers;
            for (auto& h : copy) h.second(text);
        }
    } event;
    // The first function adds a handler and returns a token, and disposing the subscription passes
    // that token to the second. Here the token is an id, since std::function objects cannot be
    // compared with each other to find the one to erase.
    auto stream = FromEvent<std::string>(
        [&](std::function<void(const std::string&)> handler) {
            event.handlers.emplace_back(++event.nextId, std::move(handler));
            return event.nextId;
        },
        [&](int id) { std::erase_if(event.handlers, [id](auto& h) { return h.first == id; }); });

    Recorder<std::string> out;
    auto subscription = out.SubscribeTo(stream);
    EXPECT_EQ(event.handlers.size(), 1u);
    event.Raise("hello");
    // Disposing must take the handler off the event itself, not merely silence it, which is why
    // the list is checked next.
    subscription.Dispose();
    EXPECT_TRUE(event.handlers.empty());
    event.Raise("ignored");
    EXPECT_EQ(out.values, std::vector<std::string>{"hello"});
}

TEST(FactoryTest, FromEventOfAValuelessEvent) {
    std::function<void()> slot;
    // The slot holds a single handler, so the returned 0 is only a placeholder token that the
    // removal ignores.
    auto clicks = FromEvent(
        [&](std::function<void()> handler) {
            slot = std::move(handler);
            return 0;
        },
        [&](int) { slot = nullptr; });
    int count = 0;
    auto subscription = clicks.Subscribe([&] { ++count; });  // a handler may ignore the Unit
    slot();
    slot();
    subscription.Dispose();
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(slot);
}

TEST(SubscribeTest, HandlerOverloads) {
    Subject<int> source;
    std::vector<std::string> trace;
    source.Subscribe([&](int v) { trace.push_back("a" + std::to_string(v)); },
                     [&] { trace.push_back("a done"); });
    // This overload has no completion handler, and completing must not call its error handler, so
    // "b" leaves just one entry in the trace.
    source.Subscribe([&](int v) { trace.push_back("b" + std::to_string(v)); },
                     [&](std::exception_ptr) { trace.push_back("b failed"); });
    source.Subscribe([&](int) {}, [&](std::exception_ptr) {}, [&] { trace.push_back("c done"); });
    source.OnNext(1);
    source.OnCompleted();
    EXPECT_EQ(trace, (std::vector<std::string>{"a1", "b1", "a done", "c done"}));
}

TEST(SubscribeTest, ErrorsWithoutAHandlerReachThePublisherThroughOperators) {
    Subject<int> source;
    source.Select([](int v) { return v + 1; }).Where([](int) { return true; }).Subscribe([](int) {});
    // The error passes down through both operators to a subscriber that does not handle it and is
    // thrown back out of OnError. The source must still drop its observer.
    EXPECT_THROW(source.OnError(InvalidOperationException("unhandled")), InvalidOperationException);
    EXPECT_FALSE(source.HasObservers());
}

TEST(SubscribeTest, AnEmptyObservableCannotBeSubscribed) {
    // A default-constructed Observable has no stream behind it. It differs from Empty, which can
    // be subscribed to and completes.
    Observable<int> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty.Subscribe([](int) {}), NullReferenceException);
}

TEST(SubscribeTest, ASubscriptionWhoseHandleIsDroppedLivesOn) {
    Subject<int> source;
    std::vector<int> seen;
    { (void)source.Where([](int v) { return v > 0; }).Subscribe([&](int v) { seen.push_back(v); }); }
    // The handle is gone by now, but only Dispose ends a subscription, so the handler still gets
    // the value.
    source.OnNext(1);
    EXPECT_EQ(seen, std::vector<int>{1});
}
