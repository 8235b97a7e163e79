/*
 * Pins down how a SubLayerList orders, finds and removes its entries. Add puts an entry on top,
 * while lookups and walks go from the top down. Probes from the fixture's Make belong to no list
 * until a test adds them, and Names turns a lookup's range into strings so that its order can be
 * compared. The later tests cover destroyed entries, changes to the list during a walk and an
 * entry of the wrong type.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LayerTestScene.h"
#include "engine/core/Exceptions.h"
#include "framework/ui/SubLayerList.h"

namespace LayerTest {
namespace {

using ::testing::ElementsAre;
using List = Brivel::UI::SubLayerList<TestLayer, Kind>;

// Shares the entry base with Probe but is not a Probe, so it can sit in the list and still fail a
// cast.
class Other : public Brivel::UI::AbstractSubLayer<TestLayer, Kind> {};

class SubLayerListTest : public ::testing::Test {
protected:
    Probe* Make(const char* name, Kind kind) {
        ProbeConfig config;
        config.name = name;
        Probe* probe = ProbeTemplate(config).Instantiate(nullptr);
        probe->SetConstParameter(TestLayer::Back, kind, nullptr, Color::clear());
        return probe;
    }
    // A template, because Find and FindCast return different range types.
    template <class Range>
    static std::vector<std::string> Names(const Range& range) {
        std::vector<std::string> names;
        for (auto* entry : range) names.push_back(entry->name());
        return names;
    }

    TestClock clock;
    List list;
};

TEST_F(SubLayerListTest, PositionsCountFromTheTop) {
    Probe* bottom = Make("bottom", Kind::Home);
    Probe* middle = Make("middle", Kind::Menu);
    Probe* top = Make("top", Kind::Dialog);
    list.Add(bottom);
    list.Add(middle);
    list.Add(top);
    Probe* elsewhere = Make("elsewhere", Kind::Home);

    EXPECT_EQ(list.FindIndex(top), 0);
    EXPECT_EQ(list.FindIndex(middle), 1);
    EXPECT_EQ(list.FindIndex(bottom), 2);
    EXPECT_EQ(list.FindIndex(elsewhere), -1);
    EXPECT_EQ(list.FirstOrDefault(), top);

    EXPECT_FALSE(list.Remove(elsewhere));
    EXPECT_EQ(list.SubLayers().size(), 3u);
    EXPECT_TRUE(list.Remove(middle));
    // Insert counts from the bottom, the opposite of FindIndex. With bottom and top left in the
    // list, index 0 puts middle under both, so FindIndex then gives 2.
    list.Insert(0, middle);
    EXPECT_EQ(list.FindIndex(middle), 2);
    // An index past the end is accepted and means the top: the list holds three entries here, not
    // 99.
    list.Insert(99, elsewhere);
    EXPECT_EQ(list.FirstOrDefault(), elsewhere);
}

TEST_F(SubLayerListTest, AnEmptyListHasNoTop) {
    EXPECT_EQ(list.FirstOrDefault(), nullptr);
    EXPECT_EQ(list.FirstOrDefault(Kind::Home), nullptr);
    EXPECT_TRUE(Names(list.Find(Kind::Home)).empty());
}

TEST_F(SubLayerListTest, LookupsByKindFindTheUpperOneFirst) {
    Probe* lower = Make("lower", Kind::Dialog);
    list.Add(lower);
    list.Add(Make("menu", Kind::Menu));
    Probe* upper = Make("upper", Kind::Dialog);
    list.Add(upper);

    EXPECT_EQ(list.FirstOrDefault(Kind::Dialog), upper);
    EXPECT_THAT(Names(list.Find(Kind::Dialog)), ElementsAre("upper", "lower"));
    EXPECT_THAT(Names(list.FindCast<Probe>(Kind::Dialog)), ElementsAre("upper", "lower"));
    EXPECT_EQ(list.FirstOrDefault(Kind::Toast), nullptr);
}

TEST_F(SubLayerListTest, ADestroyedEntryIsSkippedByKindButStillCounts) {
    Probe* lower = Make("lower", Kind::Dialog);
    Probe* upper = Make("upper", Kind::Dialog);
    list.Add(lower);
    list.Add(upper);
    // The list is not told about the destruction, so the entry keeps its slot. Lookups by kind
    // pass over it, but the size stays 2 and the plain FirstOrDefault yields null instead of
    // falling through to lower.
    Object::DestroyImmediate(upper->gameObject());

    EXPECT_EQ(list.FirstOrDefault(Kind::Dialog), lower);
    EXPECT_THAT(Names(list.Find(Kind::Dialog)), ElementsAre("lower"));
    EXPECT_EQ(list.SubLayers().size(), 2u);
    EXPECT_EQ(list.FirstOrDefault(), nullptr);
}

TEST_F(SubLayerListTest, AWalkSurvivesClosingOrRaisingTheEntryItJustReturned) {
    list.Add(Make("c", Kind::Dialog));
    list.Add(Make("b", Kind::Dialog));
    list.Add(Make("a", Kind::Dialog));
    std::vector<std::string> seen;
    // The walk must have no need of the entry it last returned. Removing a must not skip b, and
    // moving b to the top must neither hide c nor bring b round a second time.
    for (Probe* entry : list.FindCast<Probe>(Kind::Dialog)) {
        seen.push_back(entry->name());
        if (entry->name() == "a") list.Remove(entry);
        if (entry->name() == "b") {
            list.Remove(entry);
            list.Add(entry);
        }
    }
    EXPECT_THAT(seen, ElementsAre("a", "b", "c"));
    // A second walk begins afresh at the top.
    EXPECT_THAT(Names(list.Find(Kind::Dialog)), ElementsAre("b", "c"));
}

TEST_F(SubLayerListTest, AnEntryOfTheKindThatIsNotTheRequestedTypeFailsWhenTheWalkReachesIt) {
    auto* go = GameObject::CreateUI("other");
    auto* other = go->AddComponent<Other>();
    other->SetConstParameter(TestLayer::Back, Kind::Dialog, nullptr, Color::clear());
    list.Add(other);
    list.Add(Make("probe", Kind::Dialog));

    // The cast is made entry by entry. The probe is on top, so begin succeeds, and only the step
    // down to the other entry throws.
    auto range = list.FindCast<Probe>(Kind::Dialog);
    auto it = range.begin();
    EXPECT_EQ((*it)->name(), "probe");
    EXPECT_THROW(++it, InvalidCastException);
}

}  // namespace
}  // namespace LayerTest
