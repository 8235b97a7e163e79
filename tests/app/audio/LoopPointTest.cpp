/*
 * Reads loop points from JSON text and judges them, first directly and then through the BgmAsset
 * that carries one. Two outcomes are kept apart: text that cannot be read gives no loop point,
 * while readable text may give one that IsValid rejects. The table drives one parameterised test,
 * each row holding the text and what is expected of it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/audio/BgmAsset.h"
#include "app/audio/LoopPoint.h"
#include "tests/support/CaseName.h"

namespace Tamsine {
namespace LoopPointTesting {

struct LoopCase {
    std::string name;
    std::string json;
    bool read;
    float start;
    float end;
    bool valid;
};

class LoopPointJsonTest : public testing::TestWithParam<LoopCase> {};

TEST_P(LoopPointJsonTest, ReadAndJudged) {
    const LoopCase& c = GetParam();
    const std::optional<LoopPoint> point = LoopPoint::FromJson(c.json);
    ASSERT_EQ(point.has_value(), c.read);
    // Rows that are not read hold fillers in start, end and valid, and an empty optional must not
    // be dereferenced.
    if (!point) return;
    EXPECT_EQ(point->start, c.start);
    EXPECT_EQ(point->end, c.end);
    EXPECT_EQ(point->IsValid(), c.valid);
}

// The valid rows have an end above 0 and a start no later than the end, so 5 to 5 passes and 0 to
// 0 does not. 1e300 is a good double but exceeds the largest float, about 3.4e38, and is refused
// instead of becoming infinity. The last row is well-formed JSON, refused for its 16 nested arrays
// inside the object.
INSTANTIATE_TEST_SUITE_P(
    Texts, LoopPointJsonTest,
    testing::Values(LoopCase{"Valid", R"({"start": 2.5, "end": 60})", true, 2.5f, 60, true},
                    LoopCase{"EndZero", R"({"start": 0, "end": 0})", true, 0, 0, false},
                    LoopCase{"StartAboveEnd", R"({"start": 61, "end": 60})", true, 61, 60, false},
                    LoopCase{"StartEqualsEnd", R"({"start": 5, "end": 5})", true, 5, 5, true},
                    LoopCase{"NegativeEnd", R"({"start": -1, "end": -0.5})", true, -1, -0.5f, false},
                    LoopCase{"MissingStartIsZero", R"({"end": 12})", true, 0, 12, true},
                    LoopCase{"OtherMembersIgnored", R"({"start": 1, "end": 2, "bpm": 120})", true, 1, 2, true},
                    LoopCase{"StringMember", R"({"start": "1", "end": 2})", false, 0, 0, false},
                    LoopCase{"BeyondFloat", R"({"start": 0, "end": 1e300})", false, 0, 0, false},
                    LoopCase{"NotAnObject", "[1, 2]", false, 0, 0, false},
                    LoopCase{"NotJson", "start=1 end=2", false, 0, 0, false},
                    LoopCase{"Truncated", R"({"start": 1, "end")", false, 0, 0, false},
                    LoopCase{"NestedTooDeep", R"({"start": 1, "end": 2, "x": )" + std::string(16, '[') + std::string(16, ']') + "}",
                             false, 0, 0, false}),
    [](const auto& info) { return Engine::Testing::CaseName(info.param.name); });

TEST(BgmAssetTest, AnEmptyOrUnreadableLoopTextGivesNoLoopPoint) {
    EXPECT_FALSE(BgmAsset::Create(nullptr, "").LoopPoint.has_value());
    EXPECT_FALSE(BgmAsset::Create(nullptr, "{").LoopPoint.has_value());
    const BgmAsset looped = BgmAsset::Create(nullptr, R"({"start": 1, "end": 3})");
    // Stops the test here on failure, because the next line dereferences the loop point.
    ASSERT_TRUE(looped.LoopPoint.has_value());
    EXPECT_EQ(looped.LoopPoint->end, 3.0f);
}

}  // namespace LoopPointTesting
}  // namespace Tamsine
