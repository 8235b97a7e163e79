/*
 * Checks what a reactive list publishes when it is edited: the payload of its events, their order
 * relative to the count, and what stays silent. CollectionEvents subscribes to the list's streams
 * before the edits start, and the tests then compare its recordings with the list's contents. The
 * shared order log interleaves adds, removes, resets and counts, so a count published before its
 * edit would show up. The remaining tests cover rejected indexes, the optional starting count and
 * disposal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rx/Rx.h"
#include "tests/engine/rx/Recorder.h"

using namespace Engine;
using namespace Engine::Rx;
using Engine::Rx::Testing::Recorder;

namespace {

// Every stream of a collection, in one place.
struct CollectionEvents {
    Recorder<CollectionAddEvent<std::string>> added;
    Recorder<CollectionRemoveEvent<std::string>> removed;
    Recorder<CollectionMoveEvent<std::string>> moved;
    Recorder<CollectionReplaceEvent<std::string>> replaced;
    Recorder<Unit> reset;
    Recorder<int> counts;
    std::vector<std::string> order;

    // The handlers capture this, so the object must stay where it was built while the list can
    // still publish. Moves and replaces are recorded but do not write to order, so a test about
    // silence has to look at them separately.
    explicit CollectionEvents(const ReactiveCollection<std::string>& c) {
        added.SubscribeTo(c.ObserveAdd().Do([this] { order.push_back("add"); }));
        removed.SubscribeTo(c.ObserveRemove().Do([this] { order.push_back("remove"); }));
        moved.SubscribeTo(c.ObserveMove());
        replaced.SubscribeTo(c.ObserveReplace());
        reset.SubscribeTo(c.ObserveReset().Do([this] { order.push_back("reset"); }));
        counts.SubscribeTo(c.ObserveCountChanged().Do([this] { order.push_back("count"); }));
    }
};

std::vector<std::string> ItemsOf(const ReactiveCollection<std::string>& c) { return {c.begin(), c.end()}; }

}  // namespace

TEST(ReactiveCollectionTest, AddAndInsertPublishTheIndexThenTheCount) {
    ReactiveCollection<std::string> list;
    CollectionEvents events(list);
    list.Add("a");
    list.Add("c");
    list.Insert(1, "b");
    // The recorded index is the position at the time of the call: "a" was published at 0 and keeps
    // that record although this insert shifts it to 1.
    list.Insert(0, "start");
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"start", "a", "b", "c"}));
    EXPECT_EQ(events.added.values, (std::vector<CollectionAddEvent<std::string>>{
                                       {0, "a"}, {1, "c"}, {1, "b"}, {0, "start"}}));
    EXPECT_EQ(events.counts.values, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(events.order, (std::vector<std::string>{"add", "count", "add", "count", "add", "count", "add", "count"}));
}

TEST(ReactiveCollectionTest, RemoveMoveReplaceAndClear) {
    ReactiveCollection<std::string> list{"a", "b", "c", "d"};
    CollectionEvents events(list);

    list.RemoveAt(1);
    EXPECT_TRUE(list.Remove("d"));
    EXPECT_FALSE(list.Remove("zzz"));
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"a", "c"}));
    // "d" is reported at 2, not 3, because removing "b" had already shortened the list to a, c, d.
    // The failed removal of "zzz" leaves no event.
    EXPECT_EQ(events.removed.values,
              (std::vector<CollectionRemoveEvent<std::string>>{{1, "b"}, {2, "d"}}));

    list.Add("e");
    // The target index counts in the list after the item is taken out: without "a" the list is c,
    // e, and 2 is its end.
    list.Move(0, 2);  // a, c, e -> c, e, a
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"c", "e", "a"}));
    EXPECT_EQ(events.moved.values, (std::vector<CollectionMoveEvent<std::string>>{{0, 2, "a"}}));

    list.Set(1, "E");
    list.Set(1, "E");  // published even when equal
    EXPECT_EQ(list[1], "E");
    EXPECT_EQ(events.replaced.values, (std::vector<CollectionReplaceEvent<std::string>>{
                                          {1, "e", "E"}, {1, "E", "E"}}));

    list.Clear();
    list.Clear();  // an empty list's count does not change
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(events.reset.values.size(), 2u);
    // The two removals give 3 and 2, Add gives 3 and the first Clear gives 0. Move and Set keep
    // the size, so they publish no count.
    EXPECT_EQ(events.counts.values, (std::vector<int>{3, 2, 3, 0}));
}

TEST(ReactiveCollectionTest, BadIndexesThrowAndPublishNothing) {
    ReactiveCollection<std::string> list{"a"};
    CollectionEvents events(list);
    // With one item, 2 is past the end even for an insertion, while 1 is already out of range for
    // the calls that need an existing item.
    EXPECT_THROW(list.Insert(2, "x"), ArgumentOutOfRangeException);
    EXPECT_THROW(list.Insert(-1, "x"), ArgumentOutOfRangeException);
    EXPECT_THROW(list.RemoveAt(1), ArgumentOutOfRangeException);
    EXPECT_THROW(list.Move(0, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(list.Set(1, "x"), ArgumentOutOfRangeException);
    EXPECT_THROW((void)list[1], ArgumentOutOfRangeException);
    EXPECT_EQ(ItemsOf(list), std::vector<std::string>{"a"});
    EXPECT_TRUE(events.order.empty());
    EXPECT_TRUE(events.moved.values.empty() && events.replaced.values.empty());
}

TEST(ReactiveCollectionTest, CountStreamCanStartWithTheCurrentCount) {
    ReactiveCollection<std::string> list{"a", "b"};
    auto counts = list.ObserveCountChanged(true);
    list.Add("c");
    Recorder<int> out;
    // "c" was added after the stream was requested but before this subscription, so the first
    // count is 3. Removing "a" then gives 2.
    out.SubscribeTo(counts);  // the count at subscription, not at the call
    list.RemoveAt(0);
    EXPECT_EQ(out.values, (std::vector<int>{3, 2}));
    EXPECT_EQ(list.IndexOf("c"), 1);
    EXPECT_FALSE(list.Contains("a"));
}

TEST(ReactiveCollectionTest, DisposeCompletesTheStreamsAndKeepsTheList) {
    ReactiveCollection<std::string> list;
    CollectionEvents events(list);
    list.Dispose();
    EXPECT_TRUE(events.added.Completed());
    EXPECT_TRUE(events.counts.Completed());
    // Disposal ends only the notifications; the list itself can still be edited and read.
    list.Add("a");
    EXPECT_EQ(list.Count(), 1);
    Recorder<CollectionAddEvent<std::string>> late;
    late.SubscribeTo(list.ObserveAdd());
    EXPECT_TRUE(late.Completed());
}
