/*
 * Checks how item rarities turn into text and back: short names, full names, and labels read as a
 * rarity. Tables of cases feed the parameterized tests, and a last test chains ShortName into
 * Convert so that the two stay in step. Unknown input ends differently on the two sides: a name
 * lookup gives an empty string, while Convert gives N.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/filter/RarityExtension.h"

namespace RarityExtensionTest {
namespace {

using Tamsine::Filter::RarityExtension;

// The rarity is a plain int so that a table can hold numbers without an enumerator, such as 9 or
// -1; the tests cast it just before the call. Short and full names share this type.
struct NameCase {
    const char* name;
    int rarity;
    const char* label;
};

class ShortNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ShortNameTest, NamesTheFourRaritiesAndNothingElse) {
    EXPECT_EQ(RarityExtension::ShortName(static_cast<pb::ItemRarity::Enum>(GetParam().rarity)), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortNameTest,
                         ::testing::Values(NameCase{"N", 1, "N"}, NameCase{"R", 2, "R"}, NameCase{"SR", 3, "SR"},
                                           NameCase{"SSR", 4, "SSR"}, NameCase{"None", 0, ""},
                                           NameCase{"OutOfRange", 9, ""}, NameCase{"Negative", -1, ""}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// The name becomes the end of the test's name, where GoogleTest takes letters, digits and
// underscores and wants no duplicates. That is why the label " SR" runs under the name Padded.
struct ConvertCase {
    const char* name;
    const char* label;
    pb::ItemRarity::Enum rarity;
};

class ConvertTest : public ::testing::TestWithParam<ConvertCase> {};

// Labels match exactly, with no trimming and no change of case: "ssr" and " SR" both end as N,
// like an empty or unknown label.
TEST_P(ConvertTest, ReadsALabelBackAndFallsBackToN) {
    EXPECT_EQ(RarityExtension::Convert(GetParam().label), GetParam().rarity);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertTest,
                         ::testing::Values(ConvertCase{"N", "N", pb::ItemRarity::N}, ConvertCase{"R", "R", pb::ItemRarity::R},
                                           ConvertCase{"SR", "SR", pb::ItemRarity::SR},
                                           ConvertCase{"SSR", "SSR", pb::ItemRarity::SSR},
                                           ConvertCase{"Empty", "", pb::ItemRarity::N},
                                           ConvertCase{"LowerCase", "ssr", pb::ItemRarity::N},
                                           ConvertCase{"Padded", " SR", pb::ItemRarity::N},
                                           ConvertCase{"Unknown", "UR", pb::ItemRarity::N}),
                         [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

class FullNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FullNameTest, NamesTheFourRaritiesAndNothingElse) {
    EXPECT_EQ(RarityExtension::FullName(static_cast<pb::ItemRarity::Enum>(GetParam().rarity)), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Cases, FullNameTest,
                         ::testing::Values(NameCase{"N", 1, "ノーマル"}, NameCase{"R", 2, "レア"},
                                           NameCase{"SR", 3, "スーパーレア"}, NameCase{"SSR", 4, "スーパーSレア"},
                                           NameCase{"None", 0, ""}, NameCase{"OutOfRange", 5, ""}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(RarityRoundTripTest, EveryShortNameReadsBackAsItsRarity) {
    // The loop keeps to the four named rarities because 0 cannot make the trip: its short name is
    // "", and Convert reads "" as N.
    for (pb::ItemRarity::Enum rarity : {pb::ItemRarity::N, pb::ItemRarity::R, pb::ItemRarity::SR, pb::ItemRarity::SSR})
        EXPECT_EQ(RarityExtension::Convert(RarityExtension::ShortName(rarity)), rarity);
}

}  // namespace
}  // namespace RarityExtensionTest
