/*
 * Checks that JSON text is measured for nesting depth before the library parses it.
 * FindNestingPast gives the index of the first bracket beyond the limit, or nothing; Parse turns
 * such a text into a parse_error and ParseOrDiscarded into a discarded value, the same two results
 * that malformed text gives.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/OutsideJson.h"

namespace Engine {
namespace {

// `depth` arrays, each inside the one before.
std::string Arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(OutsideJsonTest, NestingPastTheLimitIsRefusedBeforeParsing) {
    struct Case {
        const char* what;
        std::string text;
        // Zero-based offset into `text`. With the default limit of 16, 17 arrays are refused at
        // 16. For `{"a":{"b":` the prefix is 10 characters and two levels, so the 15th array, at
        // 10 + 14 = 24, is the 17th level. Four stray closers only shift the offset, 4 + 16 = 20;
        // were they to lower the count, it would be 24.
        std::optional<std::size_t> refusedAt;  // the bracket that goes too deep
    };
    const Case cases[] = {
        {"16 arrays", Arrays(16), std::nullopt},
        {"17 arrays", Arrays(17), 16},
        {"objects and arrays count alike", std::string(R"({"a":)") + Arrays(15) + "}", std::nullopt},
        {"one object too many", std::string(R"({"a":{"b":)") + Arrays(15) + "}}", 24},
        {"brackets inside a text do not count", R"(["[[[[[[[[[[[[[[[[[[[[[[[[[["])", std::nullopt},
        {"an escaped quote keeps the text open", R"(["\"[[[[[[[[[[[[[[[[[[[[","x"])", std::nullopt},
        {"a backslash before the closing quote", std::string(R"(["\\",)") + Arrays(16) + "]", 21},
        {"siblings do not add up", "[" + Arrays(15) + "," + Arrays(15) + "]", std::nullopt},
        {"closers without openers do not lower the count", "]]]]" + Arrays(17), 20},
        {"16 MiB of opening brackets", std::string(16u << 20, '['), 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OutsideJson::FindNestingPast(c.text), c.refusedAt);
        if (c.refusedAt) {
            EXPECT_THROW(OutsideJson::Parse(c.text), nlohmann::json::parse_error);
            EXPECT_TRUE(OutsideJson::ParseOrDiscarded(c.text).is_discarded());
            EXPECT_TRUE(OutsideJson::ParseOrDiscarded<nlohmann::ordered_json>(c.text).is_discarded());
        }
    }
}

TEST(OutsideJsonTest, TextsWithinTheLimitParseAsTheLibraryParsesThem) {
    const std::string text = R"({"items":[{"hash":"b1","targets":["a"]}],"n":-1.5})";
    EXPECT_EQ(OutsideJson::Parse(text), nlohmann::json::parse(text));
    // dump() writes no spaces, so `text` has to stay compact for this comparison.
    EXPECT_EQ(OutsideJson::Parse<nlohmann::ordered_json>(text).dump(), text);
    EXPECT_EQ(OutsideJson::ParseOrDiscarded(text), nlohmann::json::parse(text));
    EXPECT_THROW(OutsideJson::Parse("{not json"), nlohmann::json::parse_error);
    EXPECT_TRUE(OutsideJson::ParseOrDiscarded("{not json").is_discarded());
    EXPECT_TRUE(OutsideJson::ParseOrDiscarded("").is_discarded());
    EXPECT_EQ(OutsideJson::FindNestingPast(Arrays(4), 3), 3u) << "a limit of the caller's own";
}

}  // namespace
}  // namespace Engine
