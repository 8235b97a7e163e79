/*
 * Checks that main-thread streams end the process when another thread uses them. Each row of the
 * table creates its stream on the calling thread and then runs one operation on a second thread.
 * The rows run as death tests, so the process that ends is a child and the loop can go on to the
 * next row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"

using namespace Engine;
using namespace Engine::Rx;

namespace {

// Joining before returning keeps the stream, captured by reference, alive for as long as the
// thread uses it.
void OffMainThread(const std::function<void()>& action) { std::thread(action).join(); }

struct OffThreadCase {
    const char* name;
    std::function<void()> run;
};

}  // namespace

// Publishing into or subscribing to a main-thread stream from another thread stops the process.
TEST(MainThreadCheckDeathTest, SubjectsAndProperties) {
    // This style runs the test binary afresh for each death test instead of carrying on from a
    // bare fork, which suits code that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const OffThreadCase cases[] = {
        {"Subject::OnNext", [] {
             Subject<int> subject;
             OffMainThread([&] { subject.OnNext(1); });
         }},
        {"Subject::OnCompleted", [] {
             Subject<int> subject;
             OffMainThread([&] { subject.OnCompleted(); });
         }},
        {"Subject::Subscribe", [] {
             Subject<int> subject;
             OffMainThread([&] { subject.Subscribe([](int) {}).Dispose(); });
         }},
        {"BehaviorSubject::OnNext", [] {
             BehaviorSubject<int> subject(0);
             OffMainThread([&] { subject.OnNext(1); });
         }},
        {"ReplaySubject::OnError", [] {
             ReplaySubject<int> subject;
             OffMainThread([&] { subject.OnError(InvalidOperationException("late")); });
         }},
        {"AsyncSubject::OnCompleted", [] {
             AsyncSubject<int> subject;
             OffMainThread([&] { subject.OnCompleted(); });
         }},
        {"ReactiveProperty::SetValue", [] {
             ReactiveProperty<int> property(0);
             OffMainThread([&] { property.SetValue(1); });
         }},
        {"ReactiveCollection::Add", [] {
             ReactiveCollection<int> collection;
             OffMainThread([&] { collection.Add(1); });
         }},
    };
    // The text is matched against what the child wrote to stderr; a child that returns normally
    // fails the check too.
    for (const auto& c : cases) EXPECT_DEATH(c.run(), "used off the main thread") << c.name;
}
