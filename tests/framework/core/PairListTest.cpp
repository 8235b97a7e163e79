/*
 * Checks a list of key and value pairs that keeps insertion order and holds one entry per key
 * added through Add. Lookup goes by key, while indexing and removal go by position. Removing from
 * the front therefore drops the keys that arrived first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "framework/core/PairList.h"

namespace Brivel {
namespace {

using Names = PairList<std::string, int>;

// Collects the keys in list order, so tests can compare order and content together.
std::vector<std::string> Keys(const Names& list) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : list) keys.push_back(key);
    return keys;
}

// Builds the shared starting list, a=1 to e=5, whose positions run from 0 to 4.
Names Abcde() {
    Names list;
    int value = 1;
    for (const char* key : {"a", "b", "c", "d", "e"}) list.Add(key, value++);
    return list;
}

TEST(PairListTest, AddOfAnExistingKeyReplacesItsValueInPlace) {
    Names list = Abcde();
    list.Add("b", 20);
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(list[1].second, 20);
    EXPECT_EQ(list.Get("b"), 20);

    list.Add("f", 6);
    EXPECT_EQ(Keys(list).back(), "f");
}

TEST(PairListTest, KeysAreComparedExactly) {
    Names list;
    list.Add("Asset", 1);
    list.Add("asset", 2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get("Asset"), 1);
    EXPECT_EQ(list.Get("asset"), 2);
    EXPECT_EQ(list.Get("ASSET"), 0);
}

TEST(PairListTest, AbsentKeysGiveTheDefaultValue) {
    PairList<std::string, std::shared_ptr<int>> list;
    list.Add("one", std::make_shared<int>(1));
    EXPECT_EQ(list.Get("two"), nullptr);

    auto value = std::make_shared<int>(9);
    // A failed lookup still writes the output, replacing the 9 with the default value.
    EXPECT_FALSE(list.TryGetValue("two", value));
    EXPECT_EQ(value, nullptr);
    ASSERT_TRUE(list.TryGetValue("one", value));
    EXPECT_EQ(*value, 1);
}

TEST(PairListTest, RemoveAtDropsTheExistingPositionsOfTheRange) {
    struct Case {
        int start;
        int count;
        std::vector<std::string> left;
    };
    // The range is clipped to the list: {-2, 3} covers -2, -1 and 0, so just "a" goes. With
    // INT_MAX, start plus count does not fit an int, and the clipping must still come out right.
    const Case cases[] = {
        {0, 2, {"c", "d", "e"}},
        {0, 10, {}},
        {3, 5, {"a", "b", "c"}},
        {0, 0, {"a", "b", "c", "d", "e"}},
        {1, -3, {"a", "b", "c", "d", "e"}},
        {-2, 3, {"b", "c", "d", "e"}},
        {5, 1, {"a", "b", "c", "d", "e"}},
        {2, INT_MAX, {"a", "b"}},
        {INT_MAX, INT_MAX, {"a", "b", "c", "d", "e"}},
    };
    for (const auto& c : cases) {
        Names list = Abcde();
        // The result is true even when nothing was removed.
        EXPECT_TRUE(list.RemoveAt(c.start, c.count));
        EXPECT_EQ(Keys(list), c.left) << "RemoveAt(" << c.start << ", " << c.count << ")";
    }
}

TEST(PairListTest, AgeFollowsTheFirstArrivalOfAKey) {
    // A cache trims from the old end: refreshing a value does not make its key young again.
    Names list = Abcde();
    list.Add("a", 100);
    list.RemoveAt(0, 1);
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"b", "c", "d", "e"}));
}

TEST(PairListTest, ListOperationsByPosition) {
    Names list = Abcde();
    // Writing through the index replaces the key as well as the value.
    list[0] = {"z", 26};
    EXPECT_EQ(list.Get("z"), 26);
    list.RemoveAt(1);
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"z", "c", "d", "e"}));
    EXPECT_THROW(list[4], Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(list[-1], Engine::ArgumentOutOfRangeException);
    // Four entries remain, so 4 is out of range. Unlike the range form, the single-position form
    // throws instead of clipping.
    EXPECT_THROW(list.RemoveAt(4), Engine::ArgumentOutOfRangeException);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace Brivel
