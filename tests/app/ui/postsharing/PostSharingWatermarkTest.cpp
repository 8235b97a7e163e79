/*
 * Checks the watermark strip by itself, made from its template under the canvas with no sharing
 * screen. A table of cases sets it up for each kind of post and compares the marks shown, the
 * names and where they are cut. Single tests then cover a repeated setup, mark-up in names and the
 * strip's size.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PostSharingFixture.h"
#include "engine/scene/Template.h"

namespace PostSharingTesting {
namespace {

class PostSharingWatermarkTest : public PostSharingFixture {
protected:
    PostSharingWatermarkTest() {
        strip = Engine::Template<PostSharingWatermark>::Load(PostSharingWatermark::TemplatePath)
                    .Instantiate(canvasRoot->transform());
    }

    PostSharingWatermark* strip = nullptr;
};

// 20 units a character: 26 characters fit in 520, 11 in 220.
const std::string LongName = "ながいながいながいながいながいながいながいながいながい";  // 27
const std::string ShortName = "みお";
// Exactly 26 x 20 = 520 units, which still counts as fitting; one character more, as in LongName
// with 540, is cut.
const std::string FittingName = "みおみおみおみおみおみおみおみおみおみおみおみおみお";  // 26

// The fields after the name up to isSwitch are handed to Setup; the rest say what must be seen
// afterwards.
struct WatermarkCase {
    const char* name;
    std::string userName;
    // No value and an empty string both mean there is no origin to name: a mix or mash-up then
    // shows the deleted label instead.
    std::optional<std::string> opponentName;
    bool isMix;
    bool isSwitch;
    // What shows.
    bool mix;
    bool switched;
    bool line;
    bool opponent;
    bool deleted;
    // The width in units that the name is cut to: 520 for a solo post, 220 beside an origin.
    float cutAt;  // 0: the name stays whole
};

// Googletest finds this by the argument's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const WatermarkCase& c, std::ostream* os) { *os << c.name; }

class PostSharingWatermarkCases : public PostSharingWatermarkTest, public ::testing::WithParamInterface<WatermarkCase> {};

TEST_P(PostSharingWatermarkCases, ShowsTheMarksAndNamesOfItsKindCutToTheirWidths) {
    const WatermarkCase& c = GetParam();
    strip->Setup(c.userName, "owner01", c.opponentName, c.isMix, c.isSwitch);

    EXPECT_EQ(strip->userIdText->text(), "ID:@owner01");
    EXPECT_EQ(Shown(strip->mixObject), c.mix);
    EXPECT_EQ(Shown(strip->switchObject), c.switched);
    EXPECT_EQ(Shown(strip->lineIgame), c.line);
    EXPECT_EQ(Shown(strip->opponentNameText), c.opponent);
    EXPECT_EQ(Shown(strip->deleteOpponentText), c.deleted);

    const std::string& shown = strip->userNameText->text();
    if (c.cutAt == 0) {
        EXPECT_EQ(shown, c.userName);
    } else {
        // Guards the substr below, whose start would wrap round for a text shorter than the three
        // dots.
        ASSERT_GT(shown.size(), 3u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "...");
        // A search that may only match at position 0, so it asks whether the text begins with
        // these characters.
        EXPECT_EQ(shown.rfind("ながい", 0), 0u);
        EXPECT_LE(strip->userNameText->preferredWidth(), c.cutAt);
        // Cut as late as the width allows: one more character would not fit.
        EXPECT_GT(strip->userNameText->preferredWidth() + UnitsPerCharacter, c.cutAt);
    }
    if (c.opponent) {
        const std::string& opponent = strip->opponentNameText->text();
        // A kana takes 3 bytes in UTF-8, so 33 bytes are 11 characters or 220 units, the most that
        // stays whole; LongName has 81 bytes.
        if (c.opponentName->size() > 3 * 11) {
            EXPECT_EQ(opponent.substr(opponent.size() - 3), "...");
            EXPECT_LE(strip->opponentNameText->preferredWidth(), 220);
        } else {
            EXPECT_EQ(opponent, *c.opponentName);
        }
    }
}

// LongName is cut in both layouts, ShortName with its 40 units in neither. The lambda's result
// becomes part of the test's name, so the case names must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PostSharingWatermarkCases,
    ::testing::Values(
        WatermarkCase{"SoloCutAtTheWideWidth", LongName, std::nullopt, false, false, false, false, false, false, false, 520},
        WatermarkCase{"SoloWithAnOriginKeepsItHidden", ShortName, "そら", false, false, false, false, false, false, false, 0},
        WatermarkCase{"MixWithItsOriginCutAtTheNarrowWidth", LongName, LongName, true, false, true, false, true, true, false, 220},
        WatermarkCase{"MashUpWithItsOriginGone", LongName, "", false, true, false, true, true, false, true, 220},
        WatermarkCase{"MixWithoutAnOrigin", ShortName, std::nullopt, true, false, true, false, true, false, true, 0},
        WatermarkCase{"ANameOfExactlyTheWidthStaysWhole", FittingName, std::nullopt, false, false, false,
                      false, false, false, false, 0}),
    [](const ::testing::TestParamInfo<WatermarkCase>& info) { return std::string(info.param.name); });

TEST_F(PostSharingWatermarkTest, ASecondSetupOfAnotherKindUndoesTheFirst) {
    strip->Setup(LongName, "a", "そら", true, false);
    // The first setup turned on the mix mark, the line and the origin's name and cut the user's
    // name; the second must take back each of these, not just set its own.
    strip->Setup(ShortName, "b", std::nullopt, false, false);
    EXPECT_EQ(strip->userNameText->text(), ShortName);
    EXPECT_EQ(strip->userIdText->text(), "ID:@b");
    EXPECT_FALSE(Shown(strip->mixObject));
    EXPECT_FALSE(Shown(strip->lineIgame));
    EXPECT_FALSE(Shown(strip->opponentNameText));
    EXPECT_FALSE(Shown(strip->deleteOpponentText));
}

TEST_F(PostSharingWatermarkTest, ANameIsPlainTextNotMarkUp) {
    // The tags count as characters: the name has 22, or 440 units, so it stays under the 520 of a
    // solo post and is not cut.
    strip->Setup("<color=red>Mio</color>", "<b>id</b>", std::nullopt, false, false);
    EXPECT_EQ(strip->userNameText->text(), "<color=red>Mio</color>");
    EXPECT_FALSE(strip->userIdText->supportRichText());
}

TEST_F(PostSharingWatermarkTest, ItsSizeIsTheTemplatesStrip) {
    EXPECT_EQ(strip->Size(), Engine::Vector2(750, 110));
}

}  // namespace
}  // namespace PostSharingTesting
