/*
 * Checks the stream that tells when an object becomes shown or hidden in the hierarchy, through
 * its own flag or a parent's, and that ends when the object is destroyed. Seen turns the callbacks
 * into words, so a test can compare the whole order of events, the end included. Events arrive
 * inside SetActive and DestroyImmediate, with no frame advanced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/scene/ActiveStateTrigger.h"
#include "engine/scene/GameObject.h"

using namespace Engine;

namespace {

// What a subscriber saw: "shown", "hidden", "end".
struct Seen {
    std::vector<std::string> events;
    // The callbacks keep this pointer, so a Seen must stay in place while they can still be
    // called. Dropping the returned Disposable does not unsubscribe: several tests ignore it and
    // still get events.
    Disposable Watch(GameObject* go) {
        return ActiveInHierarchyChangedAsObservable(go).Subscribe(
            [this](bool shown) { events.push_back(shown ? "shown" : "hidden"); }, [this] { events.push_back("end"); });
    }
};

TEST(ActiveStateTriggerTest, TellsShownAndHiddenThroughItselfAndItsParentsAndEndsAtTheDestroy) {
    TestClock clock;
    GameObject* screen = GameObject::Create("screen");
    GameObject* row = GameObject::Create("row", screen->transform());
    GameObject* button = GameObject::Create("button", row->transform());
    Seen seen;
    seen.Watch(button);
    EXPECT_TRUE(seen.events.empty());  // subscribing tells nothing

    row->SetActive(false);
    row->SetActive(true);
    screen->SetActive(false);
    button->SetActive(false);  // still hidden: nothing changes in the hierarchy
    // The button's own flag is still off, so showing the screen tells nothing; the next call gives
    // the "shown".
    screen->SetActive(true);
    button->SetActive(true);
    Object::DestroyImmediate(screen);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"hidden", "shown", "hidden", "shown", "hidden", "end"}));
}

TEST(ActiveStateTriggerTest, AnObjectNeverShownStillEndsItsStreamWhenDestroyed) {
    TestClock clock;
    GameObject* parent = GameObject::Create("parent");
    // Hidden before the child is made, so the anchor is never shown and its destroy gives "end"
    // without a "hidden".
    parent->SetActive(false);
    GameObject* anchor = GameObject::Create("anchor", parent->transform());
    Seen seen;
    seen.Watch(anchor);
    Object::DestroyImmediate(parent);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"end"}));
}

TEST(ActiveStateTriggerTest, ObserversShareOneTriggerAndDisposingOneKeepsTheOther) {
    TestClock clock;
    GameObject* go = GameObject::Create("go");
    Seen first;
    Seen second;
    Disposable firstWatch = first.Watch(go);
    second.Watch(go);
    EXPECT_EQ(go->GetComponents<ActiveStateTrigger>().size(), 1u);
    go->SetActive(false);
    firstWatch.Dispose();
    go->SetActive(true);
    EXPECT_EQ(first.events, (std::vector<std::string>{"hidden"}));
    EXPECT_EQ(second.events, (std::vector<std::string>{"hidden", "shown"}));
    Object::DestroyImmediate(go);
}

TEST(ActiveStateTriggerTest, NullOrDestroyedObjectsGiveAStreamThatEndsAtOnce) {
    TestClock clock;
    Seen none;
    none.Watch(nullptr);
    EXPECT_EQ(none.events, (std::vector<std::string>{"end"}));

    GameObject* go = GameObject::Create("go");
    ActiveStateTrigger* trigger = ActiveStateTrigger::On(go);
    // Keeps the trigger's memory alive past the destroy, so the raw pointer can still be used
    // below.
    auto kept = trigger->shared_from_this();
    Object::DestroyImmediate(go);
    std::vector<std::string> late;
    trigger->ActiveChangedAsObservable().Subscribe([&](bool) { late.push_back("value"); },
                                                   [&] { late.push_back("end"); });
    EXPECT_EQ(late, (std::vector<std::string>{"end"}));
}

}  // namespace
