#include <gtest/gtest.h>

#include <string>

#include "engine/core/ColorUtility.h"

namespace ColorUtilityTesting {

using Engine::Color;
using Engine::ColorUtility;

TEST(ColorUtilityTest, ParsesHexDigitsAndBasicNames) {
    struct Case {
        const char* text;
        Color expected;
    };
    const Case cases[] = {
        {"#ff0000", {1, 0, 0, 1}},
        {"#FF8000", {1, 128 / 255.0f, 0, 1}},
        {"#fA0", {1, 170 / 255.0f, 0, 1}},
        {"#11223344", {0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f}},
        {"#00000000", {0, 0, 0, 0}},
        {"teal", {0, 128 / 255.0f, 128 / 255.0f, 1}},
        {"Fuchsia", {1, 0, 1, 1}},
        {"SILVER", {192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Color color;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, color));
        EXPECT_NEAR(color.r, c.expected.r, 1e-6f);
        EXPECT_NEAR(color.g, c.expected.g, 1e-6f);
        EXPECT_NEAR(color.b, c.expected.b, 1e-6f);
        EXPECT_NEAR(color.a, c.expected.a, 1e-6f);
    }
}

TEST(ColorUtilityTest, RefusesEverythingElseAndLeavesTheColourAlone) {
    const std::string cases[] = {
        "", "#", "ff0000", "#ff00", "#ff000", "#ff00000", "#ff0000000", "#ggg", "#12 456", " #ff0000",
        "#ff0000 ", "orange", "#red", "re", std::string("#ff\0" "000", 7), "blue\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        Color color{0.5f, 0.25f, 0.125f, 0.75f};
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, color));
        EXPECT_EQ(color.r, 0.5f);
        EXPECT_EQ(color.a, 0.75f);
    }
}

}  // namespace ColorUtilityTesting
