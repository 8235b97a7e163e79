/*
 * Table-driven checks of text helpers that shorten large counts, strip spaces, and find or mask a
 * word whatever its case, kana type or width. Each row holds one input and its expected output,
 * and the trace names the row when it fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/utility/text/StringUtility.h"

namespace Tamsine {
namespace {

TEST(StringUtilityTest, CountsAbbreviateWithJapaneseUnits) {
    // Below 10,000 the number is printed whole. Above that it is divided by its unit and rounded
    // to one decimal, and a zero decimal is dropped: 12345 / 10,000 = 1.2345 gives 1.2万, while
    // 10000 gives 1万. 兆 is the largest unit, so INT64_MIN keeps seven digits in front of it.
    struct Case {
        std::int64_t number;
        bool useSeparator;
        const char* expected;
    } cases[] = {
        {0, false, "0"},
        {9999, false, "9999"},
        {-9999, false, "-9999"},
        {1234, true, "1,234"},
        {10000, false, "1万"},
        {12345, false, "1.2万"},
        {15000, false, "1.5万"},
        {-12345, false, "-1.2万"},
        {12345678, true, "1,234.6万"},
        {99995000, false, "9999.5万"},
        {99995000, true, "9,999.5万"},
        // Its single-precision value is 100,000,000.
        {99999999, false, "1億"},
        {100000000, false, "1億"},
        // A quotient that rounds to 10,000 of a unit is one of the next.
        {99999600, false, "1億"},
        {-99999600, false, "-1億"},
        {123456789012, false, "1234.6億"},
        {123456789012, true, "1,234.6億"},
        {999950000000, false, "9999.5億"},
        {999996000000, false, "1兆"},
        {999999995904, false, "1兆"},
        {1234567890123456, false, "1234.6兆"},
        {INT64_MIN, false, "-9223372兆"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(StringUtility::ConvertLargeNumberToMinimumString(c.number, c.useSeparator), c.expected);
    }
    EXPECT_EQ(StringUtility::FormatDivisionNumberFirstDecimalSpace(20000, 10000, false), "2");
    // In single precision 123456789 becomes 123456792, and a tenth of that is stored as 12345679,
    // so no decimal is left to print.
    EXPECT_EQ(StringUtility::FormatDivisionNumberFirstDecimalSpace(123456789, 10, true), "12,345,679");
}

TEST(StringUtilityTest, RemovesBothKindsOfSpace) {
    EXPECT_EQ(StringUtility::RemoveAllSpaces(" a\u3000b c\t"), "abc\t");
}

TEST(StringUtilityTest, MatchesIgnoringCaseKanaTypeAndWidth) {
    // Voicing marks count, so ばか does not contain はか. A hyphen in the target matches a long vowel
    // mark in the word, but not a hyphen there. An empty word matches nothing, unlike
    // std::string::find.
    struct Case {
        const char* target;
        const char* word;
        bool contains;
    } cases[] = {
        {"ね こ", "ネコ", true},
        {"かわいいねこだ", "ネコ", true},
        {"ｶﾀｶﾅ", "カタカナ", true},
        {"ABC", "abc", true},
        {"ＡＢＣ", "abc", true},
        {"a\u3000b", "ab", true},
        {"ぱん-", "パンー", true},
        {"ぱん-", "パン-", false},
        {"ばか", "はか", false},
        {"", "x", false},
        {"abc", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " / " + c.word);
        EXPECT_EQ(StringUtility::ContainsSameWordNormalized(c.target, c.word), c.contains);
    }
}

TEST(StringUtilityTest, ReplacesEveryExactCopyOfTheFirstMatch) {
    struct Case {
        const char* target;
        const char* word;
        const char* expected;
    } cases[] = {
        {"バカですね", "ばか", "**ですね"},
        // Only copies of what matched first: the katakana spelling stays.
        {"ばかバカばか", "ばか", "**バカ**"},
        {"Hello hello", "HELLO", "** hello"},
        {"hello", "xyz", "hello"},
        {"", "x", ""},
        {"abc", "", "abc"},
        // The match's text is as long as the word, cut at the end of the target.
        {"xｶﾞ", "が", "x**ﾞ"},
        {"xが", "ｶﾞ", "x**"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " / " + c.word);
        // In "xｶﾞ" the half-width kana and its voicing mark are two characters but the word が is
        // one, so one is replaced and the mark stays.
        EXPECT_EQ(StringUtility::ReplaceSameWordNormalized(c.target, c.word, "**"), c.expected);
    }
}

}  // namespace
}  // namespace Tamsine
