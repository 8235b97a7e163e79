/*
 * Feeds short tagged strings to the rich-text parser and reads back what it made of them: visible
 * text, styles, spans, index maps and the closing tags a cut needs. Most tests go through Parse,
 * which fixes the base style, so a style that differs from kBase must come from a tag. Two index
 * spaces are in play: StyleAt and SourceIndexOf take positions in the visible text, while
 * VisibleIndexOf and ClosingTagsAt take positions in the tagged source. Both count 16-bit units.
 * Table rows add their name or source to the failure message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Utf16.h"
#include "engine/text/RichText.h"
#include "tests/app/config/ScopedEnvironment.h"

namespace Engine {
namespace {

// The relative sizes expected below are worked from this 20: +5 gives 25 and 150% gives 30.
// Changing it means recalculating those rows.
const RichTextStyle kBase(Color::black(), 20, false, false);

RichText Parse(const std::string& source, bool enabled = true) {
    return RichText::Parse(ToUtf16(source), kBase, enabled);
}

std::string Visible(const RichText& text) { return ToUtf8(text.visibleText()); }

// A row whose visible text equals its source says that the tags were rejected and kept as plain
// characters.
struct TagCase {
    const char* name;
    std::string source;
    std::string visible;
};

TEST(RichTextTest, ValidTagsAreTakenOutAndBrokenOnesStayText) {
    // Pairing decides what is removed. In "<b><i>x</b>" the closing tag pairs with <b> across the
    // <i> that never closes, so <i> stays as text and "<i>x" is left. In "a<<b>c</b>" the first
    // '<' starts no tag, yet the <b> right after it is still recognised.
    const TagCase cases[] = {
        {"bold", "<b>ab</b>c", "abc"},
        {"italic, upper-case name", "<I>ab</I>", "ab"},
        {"nested", "<b><i>x</i></b>", "x"},
        {"hex colour", "<color=#FF0000>red</color>", "red"},
        {"hex colour with alpha", "<color=#FF000080>red</color>", "red"},
        {"named colour, quoted", "<color=\"blue\">b</color>", "b"},
        {"absolute size", "<size=30>big</size>", "big"},
        {"relative sizes", "<size=+4>a</size><size=-4>b</size><size=50%>c</size>", "abc"},
        {"unknown tag", "<u>x</u>", "<u>x</u>"},
        {"opening tag without its end", "<b>bold", "<b>bold"},
        {"closing tag alone", "x</b>", "x</b>"},
        {"short hex colour", "<color=#F00>x</color>", "<color=#F00>x</color>"},
        {"bad hex digit", "<color=#GG0000>x</color>", "<color=#GG0000>x</color>"},
        {"unknown colour name", "<color=blurple>x</color>", "<color=blurple>x</color>"},
        {"size without a number", "<size=big>x</size>", "<size=big>x</size>"},
        {"size zero", "<size=0>x</size>", "<size=0>x</size>"},
        {"signed percentage", "<size=+50%>x</size>", "<size=+50%>x</size>"},
        {"value on a closing tag", "<b>x</b=1>", "<b>x</b=1>"},
        {"unterminated", "<b x", "<b x"},
        {"a '<' before a tag", "a<<b>c</b>", "a<c"},
        {"an unclosed tag inside a closed one stays text", "<b><i>x</b>", "<i>x"},
        {"japanese", "<color=red>こんにちは</color>世界", "こんにちは世界"},
    };
    for (const auto& c : cases) EXPECT_EQ(Visible(Parse(c.source)), c.visible) << c.name;
}

TEST(RichTextTest, DisabledRichTextKeepsEveryTag) {
    const RichText text = Parse("<b>x</b>", false);
    EXPECT_EQ(Visible(text), "<b>x</b>");
    // Must be an ASSERT: the next line indexes the first span, which needs the list not to be
    // empty.
    ASSERT_EQ(text.spans().size(), 1u);
    EXPECT_FALSE(text.spans()[0].style.bold);
}

TEST(RichTextTest, SpansCarryTheStyleOfTheirTags) {
    // Styles nest: "c" gets its colour from the inner tag and stays bold from the outer one, while
    // "d" comes after </b> and is no longer bold. The alpha byte 80 is hexadecimal for 128, hence
    // 128 / 255.
    const RichText text = Parse("a<b>b<color=#00FF0080>c</color></b><i>d</i>");
    ASSERT_EQ(Visible(text), "abcd");
    const RichTextStyle& a = text.StyleAt(0);
    const RichTextStyle& b = text.StyleAt(1);
    const RichTextStyle& c = text.StyleAt(2);
    const RichTextStyle& d = text.StyleAt(3);
    EXPECT_FALSE(a.bold);
    EXPECT_TRUE(b.bold);
    EXPECT_TRUE(c.bold);
    EXPECT_TRUE(c.color.Equals(Color(0, 1, 0, 128 / 255.0f)));
    EXPECT_TRUE(b.color.Equals(Color::black()));
    EXPECT_TRUE(d.italic);
    EXPECT_FALSE(d.bold);
}

TEST(RichTextTest, NamedColoursAndSizes) {
    struct Case {
        std::string source;
        Color color;
        float size;
    };
    // A relative size works on the size of the enclosing tag, not on the base: 200% of 20 is 40,
    // and -10 inside it gives 30. Results out of range are clamped and the tag is still accepted:
    // 20 - 50 is -30 and becomes MinSize. The upper limit expected here is the default, so
    // PLUMETTA_RICHTEXTMAXSIZE must not set another one when this test runs.
    const Case cases[] = {
        {"<color=red>x</color>", Color(1, 0, 0, 1), 20},
        {"<color=Orange>x</color>", Color(1, 165 / 255.0f, 0, 1), 20},
        {"<size=30>x</size>", Color::black(), 30},
        {"<size=+5>x</size>", Color::black(), 25},
        {"<size=-5>x</size>", Color::black(), 15},
        {"<size=150%>x</size>", Color::black(), 30},
        {"<size=2.5>x</size>", Color::black(), 2.5f},
        {"<size=200%><size=-10>x</size></size>", Color::black(), 30},
        {"<size=-50>x</size>", Color::black(), RichText::MinSize},
        {"<size=99999>x</size>", Color::black(), RichText::DefaultMaxSize},
        {"<size=1000>x</size>", Color::black(), RichText::DefaultMaxSize},
        {"<size=5000%>x</size>", Color::black(), RichText::DefaultMaxSize},
    };
    for (const auto& c : cases) {
        const RichText text = Parse(c.source);
        // Stops the test if the tag was kept as text, because index 0 would then be the '<' and
        // not the "x" whose style is checked.
        ASSERT_EQ(Visible(text), "x") << c.source;
        EXPECT_TRUE(text.StyleAt(0).color.Equals(c.color)) << c.source;
        EXPECT_FLOAT_EQ(text.StyleAt(0).size, c.size) << c.source;
    }
}

TEST(RichTextTest, MarkTagsGiveTheirRunABandColour) {
    struct Case {
        const char* name;
        std::string source;
        std::string visible;
        bool marked;  // the style of the visible "x"
        // Compared only when marked is true; the rejected rows leave it empty.
        Color mark;
    };
    const Case cases[] = {
        {"rgba", "<mark=#FF000080>x</mark>", "x", true, Color(1, 0, 0, 128 / 255.0f)},
        {"rgb is opaque", "<mark=#00FF00>x</mark>", "x", true, Color(0, 1, 0, 1)},
        {"named, quoted, upper-case tag", "<MARK=\"yellow\">x</MARK>", "x", true, Color(1, 1, 0, 1)},
        {"the inner mark wins", "<mark=#FF0000FF><mark=#0000FFFF>x</mark></mark>", "x", true, Color(0, 0, 1, 1)},
        {"bad hex digit stays text", "<mark=#GG000080>x</mark>", "<mark=#GG000080>x</mark>", false, {}},
        {"short code stays text", "<mark=#F00>x</mark>", "<mark=#F00>x</mark>", false, {}},
        {"no colour stays text", "<mark>x</mark>", "<mark>x</mark>", false, {}},
        {"empty colour stays text", "<mark=>x</mark>", "<mark=>x</mark>", false, {}},
        {"without its end", "<mark=#FF0000FF>x", "<mark=#FF0000FF>x", false, {}},
    };
    for (const auto& c : cases) {
        const RichText text = Parse(c.source);
        ASSERT_EQ(Visible(text), c.visible) << c.name;
        // A rejected tag is visible itself, so "x" is not always at 0: in "<mark>x</mark>" it is
        // at 6. The byte offset from find serves as a unit index only because these texts are
        // ASCII up to the "x".
        const RichTextStyle& style = text.StyleAt(static_cast<int>(Visible(text).find('x')));
        EXPECT_EQ(style.marked, c.marked) << c.name;
        if (c.marked) {
            EXPECT_TRUE(style.mark.Equals(c.mark)) << c.name;
        }
        EXPECT_TRUE(style.color.Equals(Color::black())) << c.name << ": a mark leaves the text colour";
    }
}

TEST(RichTextTest, MarkedAndUnmarkedRunsAreSeparateSpansAndCutsCloseTheMark) {
    const std::string source = "a<mark=#FF0000FF>bc</mark>d";
    const RichText text = Parse(source);
    ASSERT_EQ(text.spans().size(), 3u);
    EXPECT_FALSE(text.spans()[0].style.marked);
    EXPECT_TRUE(text.spans()[1].style.marked);
    // The end is exclusive, so the span over "bc" has length 2.
    EXPECT_EQ(text.spans()[1].end - text.spans()[1].start, 2);
    EXPECT_FALSE(text.spans()[2].style.marked);
    // The cut falls between "b" and "c", at source index 18, where the mark is still open.
    EXPECT_EQ(ToUtf8(text.ClosingTagsAt(static_cast<int>(source.find('c')))), "</mark>");
}

TEST(RichTextTest, TagSizesStayWithinTheConfiguredBound) {
    struct Case {
        const char* setting;  // null: unset
        std::string source;
        float baseSize;
        float size;
    };
    // The effective limit is the larger of the setting and the base size. With 64 and base 20,
    // +100 asks for 120 and gets 64; with base 100, +10 asks for 110 and gets 100. A setting of
    // "0" is raised to 1, the base of 20 is larger, and so a request for 30 ends at 20.
    const Case cases[] = {
        {"64", "<size=1000>x</size>", 20, 64},
        {"64", "<size=+100>x</size>", 20, 64},
        {"64", "<size=50>x</size>", 20, 50},
        // A base size above the bound is the author's own: tags may keep it, never exceed it.
        {"64", "<size=+10>x</size>", 100, 100},
        {"64", "<size=-10>x</size>", 100, 90},
        // The setting itself is held to 1 .. 1000.
        {"5000", "<size=99999>x</size>", 20, RichText::HardMaxSize},
        {"0", "<size=30>x</size>", 20, 20},
        {"not a number", "<size=99999>x</size>", 20, RichText::DefaultMaxSize},
        {nullptr, "<size=99999>x</size>", 20, RichText::DefaultMaxSize},
    };
    for (const auto& c : cases) {
        // Has to be constructed before the parse, so that the row's value is in place when the tag
        // sizes are limited.
        ConfigTest::ScopedEnvironment setting("PLUMETTA_RICHTEXTMAXSIZE", c.setting);
        // Calls the parser directly because the base size varies by row, which the Parse helper
        // does not allow.
        const RichText text = RichText::Parse(ToUtf16(c.source), RichTextStyle(Color::black(), c.baseSize, false, false));
        EXPECT_FLOAT_EQ(text.StyleAt(0).size, c.size) << (c.setting ? c.setting : "unset") << " " << c.source;
    }
}
TEST(RichTextTest, IndicesMapBetweenSourceAndVisibleText) {
    //                          0123456789...
    const RichText text = Parse("a<b>bc</b>d");
    ASSERT_EQ(Visible(text), "abcd");
    EXPECT_EQ(text.SourceIndexOf(0), 0);
    // Visible "b" maps past the opening tag, to 4 and not to 1. In the same way "d" maps past
    // </b>, to 10.
    EXPECT_EQ(text.SourceIndexOf(1), 4);
    EXPECT_EQ(text.SourceIndexOf(3), 10);
    // The end position is valid in both directions: 4 visible units map to source length 11 and
    // back. One step further, 5 or 12, throws.
    EXPECT_EQ(text.SourceIndexOf(4), 11);
    EXPECT_EQ(text.VisibleIndexOf(1), 1) << "inside the tag: the character after it";
    EXPECT_EQ(text.VisibleIndexOf(3), 1);
    EXPECT_EQ(text.VisibleIndexOf(6), 3);
    EXPECT_EQ(text.VisibleIndexOf(11), 4);
    EXPECT_THROW(text.SourceIndexOf(5), ArgumentOutOfRangeException);
    EXPECT_THROW(text.VisibleIndexOf(12), ArgumentOutOfRangeException);
}

TEST(RichTextTest, ClosingTagsAtACutCloseWhatIsStillOpen) {
    const std::u16string source = u"<color=red>ab<b>cd</b>ef</color>gh";
    const RichText text = RichText::Parse(source, kBase);
    // A cut at 0 comes before the colour tag, so nothing is open yet.
    EXPECT_EQ(text.ClosingTagsAt(0), u"");
    EXPECT_EQ(text.ClosingTagsAt(13), u"</color>");  // after "ab"
    // Tags close from the innermost outwards, which keeps the cut text properly nested.
    EXPECT_EQ(text.ClosingTagsAt(17), u"</b></color>");  // after "c"
    EXPECT_EQ(text.ClosingTagsAt(22), u"</color>");  // after "</b>"
    EXPECT_EQ(text.ClosingTagsAt(static_cast<int>(source.size())), u"");
}

}  // namespace
}  // namespace Engine
