/*
 * Checks that the two colour lists are read from JSON in order, that unusable entries are dropped
 * with a warning, and that missing or broken input gives empty lists. FromJson returns an object
 * even for broken text, while Load returns null when the record isn't found.
 */
#include <gtest/gtest.h>

#include "app/config/CoordTextColorConfiguration.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace {

using Engine::LogType;
using Engine::Testing::LogCapture;

TEST(CoordTextColorConfigurationTest, ReadsBothListsInOrder) {
    LogCapture log;
    // Of the four basic entries two survive: the second has no alpha and gets 1, while the string
    // and the object with only a red channel are dropped, which gives the two warnings.
    const auto configuration = CoordTextColorConfiguration::FromJson(R"({
        "basicColors": [{"r": 1, "g": 0, "b": 0, "a": 1}, {"r": 0, "g": 0.5, "b": 1}, "white", {"r": 1}],
        "pastelColors": [{"r": 1, "g": 0.8, "b": 0.9, "a": 0.5}]})");
    ASSERT_EQ(configuration.BasicColors().size(), 2u);
    EXPECT_EQ(configuration.BasicColors()[0], Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(configuration.BasicColors()[1], Engine::Color(0, 0.5f, 1, 1));
    ASSERT_EQ(configuration.PastelColors().size(), 1u);
    EXPECT_EQ(configuration.PastelColors()[0], Engine::Color(1, 0.8f, 0.9f, 0.5f));
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
}

TEST(CoordTextColorConfigurationTest, MissingListsAreEmpty) {
    const auto configuration = CoordTextColorConfiguration::FromJson("{}");
    EXPECT_TRUE(configuration.BasicColors().empty());
    EXPECT_TRUE(configuration.PastelColors().empty());
}

TEST(CoordTextColorConfigurationTest, TheBuiltInListsStartWithWhiteThenBlack) {
    LogCapture log;
    const auto builtIn = CoordTextColorConfiguration::Load();
    ASSERT_NE(builtIn, nullptr);
    ASSERT_EQ(builtIn->BasicColors().size(), 10u);
    EXPECT_EQ(builtIn->BasicColors()[0], Engine::Color(1, 1, 1, 1));
    EXPECT_EQ(builtIn->BasicColors()[1], Engine::Color(0, 0, 0, 1));
    EXPECT_EQ(builtIn->PastelColors().size(), 10u);
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0u);
}

TEST(CoordTextColorConfigurationTest, ABrokenRecordIsAnErrorAndGivesNoColours) {
    LogCapture log;
    for (const char* text : {"", "not json", "[1, 2]", "{\"basicColors\": 3}"}) {
        const auto configuration = CoordTextColorConfiguration::FromJson(text);
        EXPECT_TRUE(configuration.BasicColors().empty()) << text;
        EXPECT_TRUE(configuration.PastelColors().empty()) << text;
    }
    // The count is taken over the whole loop, so four texts must leave at least four messages,
    // whether warnings or errors.
    EXPECT_GE(log.Count(LogType::Error) + log.Count(LogType::Warning), 4u);
    EXPECT_EQ(CoordTextColorConfiguration::Load("Config/NoSuchColourList"), nullptr);
}

}  // namespace
}  // namespace Tamsine
