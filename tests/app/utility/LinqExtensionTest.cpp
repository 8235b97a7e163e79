/*
 * Checks random picks from sequences, filtered views and dictionaries. The picks draw from the
 * global Engine::Random, so tests that compare exact values seed it first, and the others assert
 * only what holds for whichever element is drawn. Empty input splits two ways: a vector gives its
 * element type's default, while a dictionary or its key and value views throw.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/utility/text/LinqExtension.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "framework/core/LazyView.h"

namespace Tamsine {
namespace {

// The first number after seed 7 is noted, then the generator is reseeded. If an empty pick
// consumed a draw, the last line would read a later number of the sequence.
TEST(LinqExtensionTest, AnEmptySequenceGivesTheDefaultWithoutDrawing) {
    Engine::Random::InitState(7);
    const int first = Engine::Random::Range(0, 1000);
    Engine::Random::InitState(7);
    EXPECT_EQ(LinqExtension::RandomAt(std::vector<int>{}), 0);
    EXPECT_EQ(LinqExtension::RandomAt(std::vector<std::string>{}), "");
    EXPECT_EQ(LinqExtension::RandomAt(std::vector<bool>{}), false);
    EXPECT_EQ(Engine::Random::Range(0, 1000), first);
}

TEST(LinqExtensionTest, AOneElementSequenceAlwaysGivesThatElement) {
    const std::vector<std::string> one = {"only"};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(LinqExtension::RandomAt(one), "only");
}

TEST(LinqExtensionTest, EveryElementComesUpAboutEquallyOftenAndASeedRepeatsThePicks) {
    const std::vector<int> items = {10, 20, 30};
    std::map<int, int> seen;
    Engine::Random::InitState(42);
    std::vector<int> picks;
    for (int i = 0; i < 3000; ++i) picks.push_back(LinqExtension::RandomAt(items));
    for (int pick : picks) ++seen[pick];
    ASSERT_EQ(seen.size(), 3u);
    // With 3000 picks over three items the mean is 1000 and the standard deviation about 26, so
    // 120 leaves more than four deviations of room.
    for (const auto& [value, count] : seen) EXPECT_NEAR(count, 1000, 120) << value;

    Engine::Random::InitState(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(LinqExtension::RandomAt(items), picks[static_cast<std::size_t>(i)]);
}

// The index must range over the three values that pass, not the six in the source. In 300 picks
// the chance of missing one of them is negligible, so no seed is needed.
TEST(LinqExtensionTest, AFilteredViewPicksOnlyAmongWhatPassesTheFilter) {
    const std::vector<int> source = {1, 2, 3, 4, 5, 6};
    auto isEven = [](int v) { return v % 2 == 0; };
    const Brivel::LazyView<int, decltype(isEven), Brivel::ReadAsIs> even(source, isEven, {});
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[LinqExtension::RandomAt(even)];
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.count(1) + seen.count(3) + seen.count(5), 0u);
}

TEST(LinqExtensionTest, DictionaryPicksComeFromItsOwnEntries) {
    const std::map<std::string, int> prices = {{"a", 1}, {"b", 2}, {"c", 3}};
    for (int i = 0; i < 20; ++i) {
        // Key and value must come from one draw; two separate draws could pair "a" with 2.
        const auto [key, value] = LinqExtension::RandomAt(prices);
        EXPECT_EQ(prices.at(key), value);
        EXPECT_EQ(prices.count(LinqExtension::RandomAt(LinqExtension::Keys(prices))), 1u);
        const int price = LinqExtension::RandomAt(LinqExtension::Values(prices));
        EXPECT_TRUE(price >= 1 && price <= 3);
    }
}

TEST(LinqExtensionTest, AnEmptyDictionaryIsAnOutOfRangeError) {
    const std::unordered_map<int, std::string> empty;
    EXPECT_THROW(LinqExtension::RandomAt(empty), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(LinqExtension::RandomAt(LinqExtension::Keys(empty)), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(LinqExtension::RandomAt(LinqExtension::Values(empty)), Engine::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Tamsine
