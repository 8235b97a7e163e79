/*
 * Checks how hashtags are cut into lines of limited width. A single line takes names and a start
 * position, lays out what fits and returns a Continuation telling where the next line begins; the
 * multi-line group holds as many lines as the names need. The fixture replaces text measuring with
 * fixed widths and sets the spacing to zero, so each expected break can be worked out by adding up
 * characters. Further tests cover taps on cut tags and a second layout within one frame.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/post/cell/PostHashtagMultiLineGroup.h"
#include "app/post/cell/PostHashtagSingleLineGroup.h"
#include "app/ui/control/ExButton.h"
#include "engine/core/Utf16.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "framework/ui/NativeText.h"
#include "tests/app/ui/UiKitFixture.h"

namespace PostHashtagLinesTesting {
namespace {

using Tamsine::UI::PostHashtagMultiLineGroup;
using Tamsine::UI::PostHashtagSingleLineGroup;
using Continuation = PostHashtagSingleLineGroup::Continuation;
using Lines = std::vector<std::vector<std::string>>;

// Tag texts measured 20 units a character, 40 for a character outside ASCII; tags side by side
// with no gap between them.
class HashtagLinesTest : public UiKitTest::UiKitFixture {
protected:
    HashtagLinesTest() {
        // The width limit is ignored: a text reports its full single-line width, and the line
        // breaking is left to the groups under test.
        nativeText->SetDisplaySizeResponder([](const std::string& record, float, float) -> std::optional<std::string> {
            const std::u16string text = Engine::ToUtf16(nlohmann::json::parse(record).value("text", std::string()));
            double width = 0;
            // Low surrogates are skipped, so a surrogate pair counts once, as 40, through its high
            // half. "#ab日" is 3 * 20 + 40 = 100.
            for (char16_t unit : text)
                if (!Engine::IsLowSurrogate(unit)) width += unit < 0x80 ? 20 : 40;
            return nlohmann::json{{"x", width}, {"y", 30.0}}.dump();
        });
        clock.AdvanceFrames(10);
    }

    PostHashtagSingleLineGroup* NewLine(float maxWidth) {
        Engine::GameObject* go = PostHashtagSingleLineGroup::BuildTemplate(canvasRoot->transform());
        go->GetComponent<Engine::HorizontalLayoutGroup>()->SetSpacing(0);
        auto* line = go->GetComponent<PostHashtagSingleLineGroup>();
        line->maxWidth = maxWidth;
        return line;
    }
    PostHashtagMultiLineGroup* NewGroup(float maxWidth) {
        Engine::GameObject* go = PostHashtagMultiLineGroup::BuildTemplate(canvasRoot->transform(), maxWidth);
        auto* group = go->GetComponent<PostHashtagMultiLineGroup>();
        auto builder = group->singleLineGroupTemplate;
        // The group creates its lines itself, so their spacing can only be cleared at the moment
        // each is instantiated. The lambda holds a copy of the old template; reading the member
        // instead would make it call itself.
        group->singleLineGroupTemplate = Engine::Template<PostHashtagSingleLineGroup>([builder](Engine::Transform* parent) {
            PostHashtagSingleLineGroup* line = builder.Instantiate(parent);
            line->GetComponent<Engine::HorizontalLayoutGroup>()->SetSpacing(0);
            return line->gameObject();
        });
        return group;
    }
    // Returns the texts as displayed, so a piece has its "#" only where the tag begins.
    static std::vector<std::string> Pieces(const PostHashtagSingleLineGroup& line) {
        std::vector<std::string> pieces;
        for (const auto& text : line.HashtagTexts()) pieces.push_back(text->text());
        return pieces;
    }
    static Lines PiecesOf(const PostHashtagMultiLineGroup& group) {
        Lines lines;
        for (const auto& line : group.SingleLineGroups()) lines.push_back(Pieces(*line));
        return lines;
    }
};

TEST_F(HashtagLinesTest, OneLineFillsItsWidthAndSaysWhereTheNextGoesOn) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        float width;
        // t0 is the index of the tag to start with and c0 the offset in its text, with the "#"
        // counted as character 0. Offset 5 in "#abcdefghij" is therefore "e".
        int t0, c0;
        std::vector<std::string> pieces;
        // Same form as the start: {0, 5} means go on inside tag 0, and {n, 0} with n names means
        // all are done. A start past the end comes back as the number of names, so 4 with one name
        // gives {1, 0}.
        Continuation next;
    } cases[] = {
        {"two short tags", {"a", "b"}, 200, 0, 0, {"#a", "#b"}, {2, 0}},
        {"no tags", {}, 200, 0, 0, {}, {0, 0}},
        {"empty names are skipped", {"", "a", ""}, 200, 0, 0, {"#a"}, {3, 0}},
        {"a long first tag is cut", {"abcdefghij", "x"}, 100, 0, 0, {"#abcd"}, {0, 5}},
        {"its rest goes on without \"#\"", {"abcdefghij", "x"}, 100, 0, 5, {"efghi"}, {0, 10}},
        {"a rest that fits goes on with the next tags", {"abcdef", "g"}, 120, 0, 4, {"def", "#g"}, {2, 0}},
        {"a later tag with room is cut where it falls", {"ab", "cdef"}, 100, 0, 0, {"#ab", "#c"}, {1, 2}},
        {"a later tag that only shows \"#\" moves whole", {"ab", "cdef"}, 90, 0, 0, {"#ab"}, {1, 0}},
        {"a start past the last tag", {"a"}, 200, 4, 0, {}, {1, 0}},
        {"a wide character is kept whole", {"ab日本"}, 110, 0, 0, {"#ab日"}, {0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PostHashtagSingleLineGroup* line = NewLine(c.width);
        // At width 100, "#ab" takes 60 and leaves 40, enough for "#c", so the next line starts at
        // {1, 2}. At width 90 only 30 remain, which would show a bare "#", so the tag moves whole
        // and the result is {1, 0}.
        EXPECT_EQ(line->SetHashtags(c.names, c.t0, c.c0), c.next);
        EXPECT_EQ(Pieces(*line), c.pieces);
    }
}

TEST_F(HashtagLinesTest, ALineTooNarrowForItsFirstTagStillTakesOneCharacter) {
    // Each line must take at least one character of a tag, with the "#" in front if the tag starts
    // there, even when that overflows. Otherwise the continuation would not move on and the group
    // could add lines without end.
    struct Case {
        const char* what;
        float width;
        std::vector<std::string> names;
        Lines lines;
    } cases[] = {
        {"one unit wide", 1, {"ab", "c"}, {{"#a"}, {"b"}, {"#c"}}},
        {"a wide character after a cut", 30, {"ab日本"}, {{"#a"}, {"b"}, {"日"}, {"本"}}},
        {"room for \"#\" only", 20, {"x"}, {{"#x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PostHashtagMultiLineGroup* group = NewGroup(c.width);
        group->SetHashtags(c.names);
        EXPECT_EQ(PiecesOf(*group), c.lines);
    }
}

TEST_F(HashtagLinesTest, ManyLinesHoldEveryTagOnceAndAnEmptyListMakesNoLine) {
    PostHashtagMultiLineGroup* group = NewGroup(100);
    group->SetHashtags({"ab", "cdefghij", "k"});
    // "#ab" and "#c" fill exactly 100, so an exact fit counts as fitting. "defgh" fills the second
    // line, and "ij" with "#k" needs only 80.
    EXPECT_EQ(PiecesOf(*group), (Lines{{"#ab", "#c"}, {"defgh"}, {"ij", "#k"}}));
    // Also shows that a new call replaces the earlier lines: three were there and none may remain.
    group->SetHashtags({});
    EXPECT_TRUE(group->SingleLineGroups().empty());
}

TEST_F(HashtagLinesTest, BothPiecesOfACutTagEmitTheWholeName) {
    PostHashtagMultiLineGroup* group = NewGroup(100);
    std::vector<std::string> tapped;
    // Subscribed before any tag exists, so taps on texts created later must still reach this
    // observer.
    auto subscription = group->OnTapHashtagObservable().Subscribe([&](const std::string& name) { tapped.push_back(name); });
    group->SetHashtags({"ab", "cdefghij"});
    ASSERT_EQ(PiecesOf(*group), (Lines{{"#ab", "#c"}, {"defgh"}, {"ij"}}));
    for (const auto& line : group->SingleLineGroups())
        for (const auto& text : line->HashtagTexts()) {
            // The flag is static and so shared by the buttons. It is cleared and real time moved
            // on before each click, so that no click depends on the one before.
            Tamsine::UI::ExButton::SetAnyProcess(false);
            clock.AdvanceRealTime(1);
            UiKitTest::Click(text->gameObject()->GetComponent<Tamsine::UI::ExButton>());
        }
    // "cdefghij" is cut twice, into "#c", "defgh" and "ij", so its whole name arrives three times
    // after the single "ab".
    EXPECT_EQ(tapped, (std::vector<std::string>{"ab", "cdefghij", "cdefghij", "cdefghij"}));
    subscription.Dispose();
}

TEST_F(HashtagLinesTest, ALaterLayoutReplacesTheTextsOfTheFirstInTheSameFrame) {
    PostHashtagSingleLineGroup* line = NewLine(100);
    line->SetHashtags({"abcd"}, 0, 0);
    // The first layout's texts go at once, so they take no room from the second.
    EXPECT_EQ(line->SetHashtags({"wxyz"}, 0, 0), (Continuation{1, 0}));
    EXPECT_EQ(Pieces(*line), (std::vector<std::string>{"#wxyz"}));
}

}  // namespace
}  // namespace PostHashtagLinesTesting
