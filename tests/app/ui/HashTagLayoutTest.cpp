/*
 * Checks how a caption is split into plain and hashtag pieces, and how those pieces are laid out
 * in lines under a width and a line limit. The split is tested on its own over a table of texts.
 * The other tests share a fixture that builds one layout whose characters all have the same
 * advance, so expected lines can be worked out by counting characters. They call Lay with a width,
 * a limit and a text, then compare Lines or look into the pieces themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/deco/HashTagLayout.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/FixedAdvanceTextMeasurer.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace HashTagLayoutTesting {

using Tamsine::HashTagLayout;
using Piece = HashTagLayout::HashTagString;

// A text that begins with a hashtag still yields a plain piece first, an empty one, while an empty
// text yields no pieces at all. White space stays in the plain piece next to the tag, and a '#'
// with nothing after it is plain text.
TEST(HashTagSplitTest, HashtagsStartAtTheTextOrAfterWhiteSpace) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Piece> pieces;
    } cases[] = {
        {"tags around a word", "#a b #c", {{false, ""}, {true, "#a"}, {false, " b "}, {true, "#c"}}},
        {"after a letter", "x#a", {{false, "x#a"}}},
        {"ideographic space", "#a\u3000#b", {{false, ""}, {true, "#a"}, {false, "\u3000"}, {true, "#b"}}},
        {"line break", "a\n#b c", {{false, "a\n"}, {true, "#b"}, {false, " c"}}},
        {"lone sign", "# a", {{false, "# a"}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(HashTagLayout::Split(c.text), c.pieces) << c.name;
}

// A layout whose text elements are 10 units a character (spaces at a line's end take none).
class HashTagScene : public testing::Test {
protected:
    HashTagScene() {
        Engine::Screen::SetResolution(750, 1334);
        // The flag is static, so it is cleared here and again in the destructor; a value left
        // behind by one test cannot reach the next.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        Engine::GameObject* object = Engine::GameObject::CreateUI("Caption");
        rect = static_cast<Engine::RectTransform*>(object->transform());
        layout = object->AddComponent<HashTagLayout>();
        // The advance is half the font size, so 0.5 times 20 gives the 10 units a character used
        // in the sums below. The closure holds the measurer by shared pointer, so the text
        // elements share one.
        auto measurer = std::make_shared<Engine::FixedAdvanceTextMeasurer>(0.5f, 1.0f);
        layout->textPrefab = Engine::Template<Engine::Text>([measurer](Engine::Transform* parent) {
            auto* text = Engine::GameObject::CreateUI("text", parent)->AddComponent<Engine::Text>();
            text->SetMeasurer(measurer);
            text->SetFontSize(20);
            return text;
        });
        layout->suffix = "...";
    }
    ~HashTagScene() override { Tamsine::UI::ExButton::SetAnyProcess(false); }

    void Lay(float width, int maxLines, const std::string& text) {
        rect->SetSizeDelta({width, 400});
        layout->maxLines = maxLines;
        // Setting an unchanged text does not lay it out again, so the empty text comes first.
        // Without it a new width, limit or suffix would have no effect on a repeated caption.
        layout->SetText("");
        layout->SetText(text);
    }
    // Each line as its pieces, a hashtag as #"TEXT".
    std::vector<std::vector<std::string>> Lines() const {
        std::vector<std::vector<std::string>> lines;
        for (const auto& line : layout->lines()) {
            auto& out = lines.emplace_back();
            for (std::size_t i = 0; i < line.pieces.size(); ++i)
                out.push_back(line.isHashTag[i] ? "#\"" + line.pieces[i]->text() + "\"" : line.pieces[i]->text());
        }
        return lines;
    }
    static float Width(const HashTagLayout::Line& line) {
        float sum = 0;
        for (const auto& piece : line.pieces) sum += piece->preferredWidth();
        return sum;
    }

    Engine::TestClock clock;
    Engine::RectTransform* rect = nullptr;
    HashTagLayout* layout = nullptr;
};

using LineTexts = std::vector<std::vector<std::string>>;

// At 600 units a line holds 60 characters, so nothing wraps here and only the line break starts a
// new line. The break itself appears in no piece.
TEST_F(HashTagScene, PiecesKeepTheirKindAndLineBreaksEndLines) {
    Lay(600, 0, "#a b #c");
    EXPECT_EQ(Lines(), (LineTexts{{"#\"#a\"", " b ", "#\"#c\""}}));
    Lay(600, 0, "one\ntwo #t");
    EXPECT_EQ(Lines(), (LineTexts{{"one"}, {"two ", "#\"#t\""}}));
    Lay(600, 0, "");
    EXPECT_TRUE(layout->lines().empty());
}

// Forty characters at ten a line need four lines. A limit of n keeps n / 2 + 1 of them in integer
// division, so 3 gives 1 + 1 = 2 and 4 gives 2 + 1 = 3, while 0 means no limit and no suffix.
TEST_F(HashTagScene, TheLineLimitKeepsHalfTheLimitPlusOneAndEndsWithTheSuffix) {
    const std::string text = "aaaaaaaaaabbbbbbbbbbccccccccccdddddddddd";
    struct Case {
        int maxLines;
        std::size_t lines;
    } cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxLines);
        Lay(100, c.maxLines, text);
        ASSERT_EQ(layout->lines().size(), c.lines);
        const auto& last = layout->lines().back();
        if (c.maxLines == 0) {
            EXPECT_EQ(last.pieces.back()->text(), "dddddddddd");
            continue;
        }
        EXPECT_EQ(last.pieces.back()->text(), "...");
        EXPECT_LT(Width(last), 100) << "the suffix fits";
    }
}

// A limit of 1 keeps 1 / 2 + 1 = 1 line. A line break at the very end leaves nothing to cut, so
// "one" gets no suffix.
TEST_F(HashTagScene, TheSuffixMarksOnlyACaptionThatWasCut) {
    struct Case {
        const char* text;
        LineTexts lines;
    } cases[] = {
        {"one\n", {{"one"}}},
        {"one\n#t", {{"one", "..."}}},
        {"one\ntwo", {{"one", "..."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Lay(600, 1, c.text);
        EXPECT_EQ(Lines(), c.lines);
    }
}

// The whole line must stay below 100 units. "#tag" (40), " a" (20) and "..." (30) make 90, and one
// more letter would reach 100. Six dots take 60, so only "#ta" (30) fits before them.
TEST_F(HashTagScene, TheSuffixShortensThePiecesBeforeItOneByOne) {
    Lay(100, 1, "#tag abcdefghijklmnop");
    EXPECT_EQ(Lines(), (LineTexts{{"#\"#tag\"", " a", "..."}}));

    // A longer suffix takes the plain piece away and then cuts into the hashtag.
    layout->suffix = "......";
    Lay(100, 1, "#tag abcdefghijklmnop");
    EXPECT_EQ(Lines(), (LineTexts{{"#\"#ta\"", "......"}}));
}

// A width of 5 is half a character, so a line that waited for a character to fit would never take
// one.
TEST_F(HashTagScene, ALayoutNarrowerThanOneCharacterStillLaysOutEverything) {
    // Each character stands alone on its line; the hashtag stays one (cut) tag.
    Lay(5, 0, "ab #c");
    EXPECT_EQ(Lines(), (LineTexts{{"a"}, {"b"}, {" "}, {"#\"#\""}, {"#\"c\""}}));
}

TEST_F(HashTagScene, TagButtonsReportTheWholeHashtag) {
    layout->useTagButton = true;
    std::vector<std::string> tapped;
    auto subscription = layout->OnClickTagObservable().Subscribe([&](const std::string& tag) { tapped.push_back(tag); });
    layout->suffix = "......";
    Lay(100, 1, "#tag abcdefghijklmnop");
    // As in the shortening test above, six dots cut the first piece to "#ta", so its text alone
    // could not supply the full tag that the tap must report.
    const auto& line = layout->lines().front();
    ASSERT_FALSE(line.pieces.empty());
    auto* button = line.pieces.front()->gameObject()->GetComponent<Tamsine::UI::ExButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->useAnimation);
    Engine::PointerEventData click;
    click.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(click);
    EXPECT_EQ(tapped, std::vector<std::string>{"#tag"}) << "a shortened tag still reports in full";
    EXPECT_TRUE(line.pieces.front()->raycastTarget());
    EXPECT_EQ(line.pieces.front()->color(), layout->tagColor);
    EXPECT_FALSE(line.pieces.back()->raycastTarget()) << "plain pieces take no touches";
    // The listener writes to a local vector through a reference, so the subscription ends before
    // that vector does.
    subscription.Dispose();
}

TEST_F(HashTagScene, TheSameTextIsNotLaidOutAgain) {
    Lay(600, 0, "#a b");
    // Kept only to compare addresses: the same element still standing there shows that the second
    // SetText rebuilt nothing.
    Engine::Text* first = layout->lines().front().pieces.front().Get();
    layout->SetText("#a b");
    EXPECT_EQ(layout->lines().front().pieces.front().Get(), first);
}

}  // namespace HashTagLayoutTesting
