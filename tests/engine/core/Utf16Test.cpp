/*
 * Checks helpers that keep text as UTF-8 but measure, cut, slice and search it in 16-bit units, as
 * UTF-16 would. Most tests run a table of cases through one function and print the input on
 * failure. One rule runs through them: ill-formed input counts, and is written back, as U+FFFD,
 * which is one unit. Cutting by units protects surrogate pairs, whereas cutting by text elements
 * also keeps combining marks and joined sequences whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Utf16.h"

namespace Engine::Utf16Tests {
namespace {

// U+1F600, outside the Basic Multilingual Plane: four bytes, two 16-bit units.
const std::string Emoji = "\U0001F600";
// e followed by a combining acute accent: one text element of two units.
const std::string AccentedE = "e\u0301";
const std::string Fffd = "\uFFFD";

// True when the call throws ArgumentException itself, not its out-of-range kind.
template <typename Call>
bool ThrowsPlainArgumentException(Call call) {
    // The out-of-range handler must come first, because the more general ArgumentException handler
    // would otherwise catch that type too.
    try {
        call();
    } catch (const ArgumentOutOfRangeException&) {
        return false;
    } catch (const ArgumentException&) {
        return true;
    }
    // Reached when nothing was thrown, which also counts as a failed expectation.
    return false;
}

struct LengthCase {
    std::string text;
    int units;
};

TEST(Utf16Test, LengthCountsSixteenBitUnits) {
    // The emoji row adds up as 1 + 2 + 1 = 4 units. Literals such as "a\xFF" "b" are split because
    // a hex escape would otherwise take the following letter as another digit.
    const LengthCase cases[] = {
        {"", 0},
        {"abc", 3},
        {"ひらがな", 4},           // three bytes each, one unit each
        {"漢字カナ", 4},
        {"a" + Emoji + "b", 4},  // the emoji is a pair
        {AccentedE, 2},
        {"\xE3\x81", 1},         // a truncated sequence is one U+FFFD
        {"a\xFF" "b", 3},
        {"\xC0\xAF", 2},         // an over-long form: two ill-formed bytes
        {"\xED\xA0\x80", 3},     // an encoded surrogate is ill-formed, byte by byte
    };
    for (const auto& c : cases) EXPECT_EQ(Length16(c.text), c.units) << c.text;
}

TEST(Utf16Test, ConversionsRoundTripAndReplaceInvalidInput) {
    // Mixes sequences of one, two, three and four bytes, so the round trip covers each UTF-8
    // length.
    const std::string mixed = "aあ漢" + Emoji + AccentedE + "\u3000";
    EXPECT_EQ(ToUtf16(mixed), u"aあ漢\U0001F600e\u0301\u3000");
    EXPECT_EQ(ToUtf8(ToUtf16(mixed)), mixed);

    // The truncated sequence is replaced as a whole, and the letter that interrupts it is kept.
    EXPECT_EQ(ToUtf16("\xE3\x81" "a"), u"\uFFFDa");
    EXPECT_EQ(ToUtf16("\xFF\xFE"), u"\uFFFD\uFFFD");
    EXPECT_EQ(ToUtf8(std::u16string(u"x") + char16_t(0xD83D) + u"y"), "x" + Fffd + "y");  // lone high surrogate
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xDE00))), Fffd);                       // lone low surrogate
    // The explicit length of 3 is needed, since a constructor taking just the pointer would stop
    // at the embedded zero.
    EXPECT_EQ(ToUtf8(std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
}

TEST(Utf16Test, SurrogateTests) {
    const std::u16string pair = ToUtf16(Emoji);
    // An assertion that stops the test, because the lines below index both units.
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_TRUE(IsHighSurrogate(pair[0]));
    EXPECT_FALSE(IsLowSurrogate(pair[0]));
    EXPECT_TRUE(IsLowSurrogate(pair[1]));
    EXPECT_FALSE(IsHighSurrogate(pair[1]));
    EXPECT_FALSE(IsHighSurrogate(u'あ'));
    EXPECT_FALSE(IsLowSurrogate(u'\uFFFD'));
}

struct CutCase {
    std::string text;
    // The limit is in 16-bit units, not bytes or visible characters.
    int maxUnits;
    std::string expected;
};

TEST(Utf16Test, CutAt16NeverSplitsASurrogatePair) {
    // In the last row the replaced byte makes the output longer in bytes than the input, four
    // against three, though it is only two units.
    const CutCase cases[] = {
        {"abcdef", 3, "abc"},
        {"abc", 10, "abc"},
        {"abc", 0, ""},
        {"ひらがな漢字", 5, "ひらがな漢"},
        {"a" + Emoji + "b", 1, "a"},
        {"a" + Emoji + "b", 2, "a"},  // the pair would straddle the limit
        {"a" + Emoji + "b", 3, "a" + Emoji},
        {AccentedE + "x", 1, "e"},    // units only: a mark may be cut off
        {"\xFF" "ab", 2, Fffd + "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(CutAt16(c.text, c.maxUnits), c.expected) << c.text << " / " << c.maxUnits;
    // Zero is a valid limit and gives an empty result; a negative one is an error.
    EXPECT_THROW(CutAt16("abc", -1), ArgumentOutOfRangeException);
}

TEST(Utf16Test, CutToTextElementsKeepsWholeElements) {
    const std::string flag = "\U0001F1EF\U0001F1F5";  // two regional indicators, one element of four units
    // An element that does not fit is dropped whole, so the result can be empty even with room
    // left: the flag needs four units, and a limit of 3 yields nothing.
    const CutCase cases[] = {
        {AccentedE + "x", 1, ""},
        {AccentedE + "x", 2, AccentedE},
        {"a" + AccentedE, 2, "a"},
        {"a" + Emoji + "b", 2, "a"},
        {"a" + Emoji + "b", 3, "a" + Emoji},
        {"漢字かな", 3, "漢字か"},
        {flag + "!", 3, ""},
        {flag + "!", 4, flag},
        {"か\u3099き", 1, ""},  // か with a combining voiced mark
        {"abc", 99, "abc"},
        {"", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutToTextElements16(c.text, c.maxUnits), c.expected) << c.text << " / " << c.maxUnits;
    EXPECT_THROW(CutToTextElements16("abc", -1), ArgumentOutOfRangeException);
}

struct BoundaryCase {
    std::string text;
    std::vector<int> boundaries;
};

TEST(Utf16Test, TextElementBoundariesAreSixteenBitStartsPlusTheEnd) {
    // The family is 2 + 1 + 2 + 1 + 2 = 8 units with no boundary inside it. Empty text still has
    // the single boundary 0.
    const BoundaryCase cases[] = {
        {"", {0}},
        {"abc", {0, 1, 2, 3}},
        {AccentedE + "a", {0, 2, 3}},
        {"a" + Emoji, {0, 1, 3}},
        {"\r\n" "x", {0, 2, 3}},
        {"ひら" + Emoji + "が", {0, 1, 2, 4, 5}},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", {0, 8}},  // a family joined by ZWJ
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextElementBoundaries(c.text), c.boundaries) << c.text;
        // The list includes both the start and the end, so n elements give n + 1 boundaries, and
        // empty text gives a count of 0.
        EXPECT_EQ(TextElementCount(c.text), static_cast<int>(c.boundaries.size()) - 1) << c.text;
    }
}

struct SubstringCase {
    std::string text;
    int start;
    int length;
    std::string expected;
};

TEST(Utf16Test, Substring16TakesUnitRanges) {
    // Unlike CutAt16, which drops a pair that does not fit, a range that cuts through a pair keeps
    // the half as U+FFFD, so the result still has the requested number of units.
    const SubstringCase cases[] = {
        {"abcdef", 2, 3, "cde"},
        {"ひらがな", 1, 2, "らが"},
        {"a" + Emoji + "b", 1, 2, Emoji},
        {"a" + Emoji + "b", 3, 1, "b"},
        {"abc", 3, 0, ""},
        {"a" + Emoji + "b", 2, 1, Fffd},  // the second half of the pair alone
        {"a" + Emoji + "b", 0, 2, "a" + Fffd},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Substring16(c.text, c.start, c.length), c.expected) << c.text << " " << c.start << "," << c.length;
    EXPECT_EQ(Substring16("ab" + Emoji, 2), Emoji);
    // A start equal to the length is allowed and yields empty text.
    EXPECT_EQ(Substring16("abc", 3), "");
}

struct SubstringErrorCase {
    int start;
    int length;
    std::string paramName;
};

TEST(Utf16Test, Substring16RejectsRangesOutsideTheText) {
    const std::string text = "a" + Emoji;  // three units
    // A start of 3 is the end of the text and valid, so {3, 1} blames the length, while {4, 0}
    // blames the start. {1, 3} fails because 1 + 3 exceeds three units.
    const SubstringErrorCase cases[] = {
        {-1, 1, "startIndex"},
        {0, -1, "length"},
        {4, 0, "startIndex"},
        {1, 3, "length"},
        {3, 1, "length"},
    };
    for (const auto& c : cases) {
        // Caught by hand rather than with EXPECT_THROW so that the reported parameter name can be
        // compared.
        try {
            Substring16(text, c.start, c.length);
            ADD_FAILURE() << "no exception for " << c.start << "," << c.length;
        } catch (const ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), c.paramName) << c.start << "," << c.length;
        }
    }
    EXPECT_THROW(Substring16(text, 4), ArgumentOutOfRangeException);
    EXPECT_THROW(Substring16(text, -1), ArgumentOutOfRangeException);
}

TEST(Utf16Test, OffsetsConvertBetweenBytesAndUnits) {
    const std::string text = "aあ" + Emoji + "b";  // bytes 0,1,4,8 ; units 0,1,2,4
    // The last pair is the end of the text, which is a valid offset in both directions.
    const std::pair<std::size_t, int> pairs[] = {{0, 0}, {1, 1}, {4, 2}, {8, 4}, {9, 5}};
    for (const auto& [bytes, units] : pairs) {
        EXPECT_EQ(ByteOffsetToIndex16(text, bytes), units) << bytes;
        EXPECT_EQ(Index16ToByteOffset(text, units), bytes) << units;
    }
    // An offset within the text but inside a character is a plain argument error; an offset beyond
    // the end is an out-of-range one.
    EXPECT_TRUE(ThrowsPlainArgumentException([&] { ByteOffsetToIndex16(text, 2); }));  // inside あ
    EXPECT_TRUE(ThrowsPlainArgumentException([&] { ByteOffsetToIndex16(text, 6); }));  // inside the emoji
    EXPECT_TRUE(ThrowsPlainArgumentException([&] { Index16ToByteOffset(text, 3); }));  // between the halves
    EXPECT_THROW(ByteOffsetToIndex16(text, 10), ArgumentOutOfRangeException);
    EXPECT_THROW(Index16ToByteOffset(text, 6), ArgumentOutOfRangeException);
    EXPECT_THROW(Index16ToByteOffset(text, -1), ArgumentOutOfRangeException);

    // An ill-formed byte is one unit, as everywhere else.
    EXPECT_EQ(ByteOffsetToIndex16("\xFF" "a", 1), 1);
    // The two bytes of the truncated sequence form one unit, so index 1 lies at byte 2.
    EXPECT_EQ(Index16ToByteOffset("\xE3\x81" "a", 1), 2u);
}

TEST(Utf16Test, IndexOf16IsOrdinalInUnits) {
    // In units, a is at 0, the emoji at 1 and 2, b at 3, あ at 4 and the second b at 5, for a
    // length of 6.
    const std::string text = "a" + Emoji + "bあb";
    EXPECT_EQ(IndexOf16(text, "b"), 3);
    EXPECT_EQ(IndexOf16(text, "b", 4), 5);
    EXPECT_EQ(IndexOf16(text, "あb"), 4);
    EXPECT_EQ(IndexOf16(text, Emoji), 1);
    EXPECT_EQ(IndexOf16(text, "B"), -1);
    EXPECT_EQ(IndexOf16(text, "ア"), -1);  // no kana folding
    EXPECT_EQ(IndexOf16(text, "", 2), 2);
    // Starting exactly at the end is allowed and finds nothing; one unit further throws.
    EXPECT_EQ(IndexOf16(text, "b", 6), -1);
    EXPECT_THROW(IndexOf16(text, "b", 7), ArgumentOutOfRangeException);
    EXPECT_THROW(IndexOf16(text, "b", -1), ArgumentOutOfRangeException);
}

TEST(Utf16Test, TrimRemovesUnicodeWhiteSpace) {
    // Only the ends are trimmed, so the space inside "x y" stays.
    const std::pair<std::string, std::string> cases[] = {
        {"  abc  ", "abc"},
        {"\u3000全角\u3000", "全角"},
        {"\t\r\n x y \v\f", "x y"},
        {"\u00A0\u2003z\u2028\u0085", "z"},
        {" \u3000 ", ""},
        {"", ""},
        {"\u200Bq", "\u200Bq"},  // a zero-width space is not white space
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(Trim(input), expected) << input;
}

TEST(Utf16Test, InvariantCaseMappingIsOneToOne) {
    EXPECT_EQ(ToUpperInvariant("abc äöü ｆｕｌｌ ひらがな"), "ABC ÄÖÜ ＦＵＬＬ ひらがな");
    EXPECT_EQ(ToLowerInvariant("ÀÉÎ ＡＢ Σ"), "àéî ａｂ σ");
    EXPECT_EQ(ToUpperInvariant("straße"), "STRAßE");  // no expansion to SS
    EXPECT_EQ(ToUpperInvariant("i"), "I");            // no Turkish dotted capital
    EXPECT_EQ(ToUpperInvariant("a" + Emoji), "A" + Emoji);
    // Case mapping also repairs its input: the ill-formed byte comes out as U+FFFD.
    EXPECT_EQ(ToLowerInvariant("\xFF" "A"), Fffd + "a");
}

}  // namespace
}  // namespace Engine::Utf16Tests
