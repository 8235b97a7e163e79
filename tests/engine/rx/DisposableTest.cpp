/*
 * Covers the handles that release a resource: a single action, a group of them and a slot that
 * holds one at a time. Each test hands in actions that count or record their runs, then checks how
 * often and in what order they ran. Copies of a handle share one state, so an action runs at most
 * once however many copies are disposed. The group and the slot dispose what they hold when
 * destroyed, unlike a plain handle, and once disposed they dispose newcomers straight away.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/rx/Disposable.h"

using namespace Engine;

TEST(DisposableTest, CreateRunsOnceAcrossCopiesAndDroppingAHandleDoesNothing) {
    int runs = 0;
    {
        auto d = Disposable::Create([&] { ++runs; });
        Disposable copy = d;
        EXPECT_EQ(copy, d);
    }
    EXPECT_EQ(runs, 0);  // dropping every handle leaves the resource alone

    auto d = Disposable::Create([&] { ++runs; });
    Disposable copy = d;
    // Disposing the copy uses up the action for the original as well, so the next call does
    // nothing.
    copy.Dispose();
    d.Dispose();
    EXPECT_EQ(runs, 1);

    Disposable::Empty().Dispose();
    EXPECT_TRUE(Disposable::Empty().IsEmpty());
}

TEST(DisposableTest, ActionMayDisposeItsOwnHandleAgain) {
    int runs = 0;
    Disposable self;
    // The action captures the variable by reference and so sees the handle assigned here. The
    // handle has to count as disposed before its action runs, or the inner call would start the
    // action again without end.
    self = Disposable::Create([&] {
        ++runs;
        self.Dispose();
    });
    self.Dispose();
    EXPECT_EQ(runs, 1);
}

TEST(CompositeDisposableTest, AddRemoveClearAndCount) {
    std::vector<std::string> disposed;
    auto make = [&](std::string name) { return Disposable::Create([&disposed, name] { disposed.push_back(name); }); };

    CompositeDisposable group;
    auto a = make("a");
    auto b = make("b");
    EXPECT_EQ(a.AddTo(group), a);
    group.Add(b);
    group.Add(make("c"));
    EXPECT_EQ(group.Count(), 3u);
    EXPECT_TRUE(group.Contains(b));

    EXPECT_TRUE(group.Remove(b));  // taken out and disposed
    EXPECT_EQ(disposed, std::vector<std::string>{"b"});
    EXPECT_FALSE(group.Contains(b));
    EXPECT_FALSE(group.Remove(b));
    // A handle that was never a member is refused without being disposed: its name does not turn
    // up in the list checked after Clear.
    EXPECT_FALSE(group.Remove(make("never added")));
    EXPECT_EQ(group.Count(), 2u);

    // Items go in the order they were added, and the group stays open, unlike after Dispose.
    group.Clear();
    EXPECT_EQ(disposed, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(group.Count(), 0u);
    EXPECT_FALSE(group.IsDisposed());

    group.Add(make("after clear"));  // still usable
    EXPECT_EQ(group.Count(), 1u);
    EXPECT_EQ(disposed.size(), 3u);
}

TEST(CompositeDisposableTest, AfterDisposeNewItemsAreDisposedAtOnce) {
    int disposed = 0;
    CompositeDisposable group;
    group.Add(Disposable::Create([&] { ++disposed; }));
    group.Dispose();
    EXPECT_TRUE(group.IsDisposed());
    EXPECT_EQ(disposed, 1);

    // The closed group runs the action inside Add and keeps nothing, so the count stays at zero.
    group.Add(Disposable::Create([&] { ++disposed; }));
    EXPECT_EQ(disposed, 2);
    EXPECT_EQ(group.Count(), 0u);
    group.Dispose();
    EXPECT_EQ(disposed, 2);
}

TEST(CompositeDisposableTest, DestroyingDisposesAndMovingHandsItemsOver) {
    int disposed = 0;
    {
        CompositeDisposable moved;
        {
            CompositeDisposable group{Disposable::Create([&] { ++disposed; })};
            // The move has to empty the source; otherwise the end of this inner scope would
            // dispose the item that the target now holds.
            moved = std::move(group);
        }
        EXPECT_EQ(disposed, 0);
        EXPECT_EQ(moved.Count(), 1u);
    }
    EXPECT_EQ(disposed, 1);
}

TEST(CompositeDisposableTest, ItemsMayChangeTheGroupWhileItIsCleared) {
    CompositeDisposable group;
    int lateDisposed = 0;
    // The item adds to the group while Clear is working through it, so Clear must detach its items
    // before running them. The newcomer then belongs to the next round.
    group.Add(Disposable::Create([&] { group.Add(Disposable::Create([&] { ++lateDisposed; })); }));
    group.Clear();
    EXPECT_EQ(group.Count(), 1u);  // added during Clear: kept
    EXPECT_EQ(lateDisposed, 0);

    group.Add(Disposable::Create([&] { group.Add(Disposable::Create([&] { ++lateDisposed; })); }));
    group.Dispose();  // the one added during Dispose is disposed at once
    // One run comes from the item kept since Clear, the other from the one added while Dispose was
    // running.
    EXPECT_EQ(lateDisposed, 2);
}

TEST(CompositeDisposableTest, AThrowingItemDoesNotKeepTheOthersFromBeingDisposed) {
    int disposed = 0;
    CompositeDisposable group;
    group.Add(Disposable::Create([&] { ++disposed; }));
    group.Add(Disposable::Create([] { throw std::runtime_error("dispose failed"); }));
    group.Add(Disposable::Create([&] { ++disposed; }));
    // The exception reaches the caller only after the remaining items have had their turn, so the
    // third action still counts.
    EXPECT_THROW(group.Dispose(), std::runtime_error);
    EXPECT_EQ(disposed, 2);
}

TEST(SerialDisposableTest, ReplacingDisposesTheOldOne) {
    std::vector<std::string> disposed;
    auto make = [&](std::string name) { return Disposable::Create([&disposed, name] { disposed.push_back(name); }); };
    {
        SerialDisposable serial;
        auto first = make("first");
        serial.SetDisposable(first);
        EXPECT_EQ(serial.Disposable(), first);
        // Treating this as a replacement would dispose the very handle that stays in the slot.
        serial.SetDisposable(first);  // the same one again stays
        EXPECT_TRUE(disposed.empty());
        serial.SetDisposable(make("second"));
        EXPECT_EQ(disposed, std::vector<std::string>{"first"});
    }
    EXPECT_EQ(disposed, (std::vector<std::string>{"first", "second"}));  // destroying disposes
}

TEST(SerialDisposableTest, AfterDisposeANewOneIsDisposedAtOnce) {
    int disposed = 0;
    SerialDisposable serial;
    serial.SetDisposable(Disposable::Create([&] { ++disposed; }));
    serial.Dispose();
    EXPECT_TRUE(serial.IsDisposed());
    EXPECT_EQ(disposed, 1);
    serial.SetDisposable(Disposable::Create([&] { ++disposed; }));
    EXPECT_EQ(disposed, 2);
    EXPECT_TRUE(serial.Disposable().IsEmpty());
}
