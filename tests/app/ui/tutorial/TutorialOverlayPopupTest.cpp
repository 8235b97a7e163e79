/*
 * Checks how tutorial pops are chosen, placed, followed, hidden, animated and torn down on
 * overlays opened through the layer facade. Tail pops and the shop panel are tied to an anchor in
 * the separate tree and are updated as frames pass, so a test that moves an anchor advances the
 * clock before it reads the pop. Hiding and showing an anchor takes effect at once, without a
 * frame. Fixed pops and the toast have no anchor and are reused by later calls. Expected tail
 * positions are worked out by doubling the anchor's point, except on the denser screen, where both
 * trees have the same scale.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OverlayFixture.h"
#include "engine/core/Vector3.h"
#include "engine/input/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActiveStateTrigger.h"

namespace OverlayTesting {
namespace {

using Tamsine::UI::ExImage;

class TutorialOverlayPopupTest : public OverlayFixture {};

// The pops that belong to the overlay from the start exist but are inactive, so each has to be
// checked as hidden before its setup call is shown to make it visible.
TEST_F(TutorialOverlayPopupTest, OpensAsAPartWithoutCurtainAndShowsNothingUntilSetUp) {
    TutorialOverlayPopup* overlay = Open();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->IsParts());
    EXPECT_FALSE(overlay->UseCurtainInternal());
    EXPECT_FALSE(overlay->HasCurtain());
    EXPECT_TRUE(ShownPops(overlay).empty());
    EXPECT_FALSE(Shown(overlay->shopPopObject.Get()));
    EXPECT_FALSE(overlay->coordDescriptionPop->activeSelf());
    EXPECT_FALSE(overlay->multiCoordDescriptionPop->activeSelf());
    EXPECT_FALSE(Shown(overlay->toastPop.Get()));

    overlay->SetupCoordDescriptionPop();
    overlay->SetupMultiCoordDescriptionPop();
    // Checks the whole parent chain, not just the pop's own flag: the overlay has to be active as
    // well for the description to appear.
    EXPECT_TRUE(overlay->coordDescriptionPop->activeInHierarchy());
    EXPECT_TRUE(overlay->multiCoordDescriptionPop->activeInHierarchy());
}

// Both pops start at the same point, (50, 100) doubled plus (10, -4), which is (110, 196). After
// three frames the anchor is at y = 190, so the following pop is at y = 376 while the placed one
// is still at 196.
TEST_F(TutorialOverlayPopupTest, AFollowingPopStaysOnAMovingAnchorAndAnUnfollowingOneWhereItWasPlaced) {
    TutorialOverlayPopup* overlay = Open();
    Engine::RectTransform* button = Anchor({50, 100});
    const Engine::Vector2 tailOffset{10, -4};
    TutorialPopObject* following =
        overlay->SetupTailCenterMessagePop("follow", button, true, PopColorType::Black, tailOffset, {0, 0});
    TutorialPopObject* placed =
        overlay->SetupTailCenterMessagePop("placed", button, false, PopColorType::Black, tailOffset, {0, 0});
    ASSERT_NE(following, nullptr);
    ASSERT_NE(placed, nullptr);
    ExpectAt(TailOf(following), OnOverlay({50, 100}) + tailOffset);
    ExpectAt(TailOf(placed), OnOverlay({50, 100}) + tailOffset);

    // The button scrolls a little every frame.
    for (int frame = 1; frame <= 3; ++frame) {
        button->SetAnchoredPosition({50, 100.0f + 30 * frame});
        clock.Advance();
        // The tail offset is added in overlay units after the doubling, and has to be kept on
        // every frame instead of being applied just once at setup.
        ExpectAt(TailOf(following), OnOverlay({50, 100.0f + 30 * frame}) + tailOffset);
    }
    ExpectAt(TailOf(placed), OnOverlay({50, 100}) + tailOffset);
    EXPECT_TRUE(Shown(following));
    EXPECT_TRUE(Shown(placed));
}

TEST_F(TutorialOverlayPopupTest, OnADenserScreenTheOverlayUnitsAreTwoPixelsAndThePopFollowsInThem) {
    // The resolution changes before the overlay opens, and a frame passes in between so that the
    // canvases take up the new size first.
    Engine::Screen::SetResolution(1500, 2668);
    clock.Advance();
    TutorialOverlayPopup* overlay = Open();
    // The anchor tree, too, is 750 x 1334 units now: a unit of each is two pixels.
    Engine::RectTransform* button = Anchor({50, 100});
    TutorialPopObject* pop = overlay->SetupTailCenterMessagePop("dense", button, true, PopColorType::Black, {}, {});
    // No doubling here: 50 tree units are 100 pixels, and 100 pixels are 50 overlay units. A pop
    // placed in raw pixels would land at (100, 200) and fail.
    ExpectAt(TailOf(pop), {50, 100});
    button->SetAnchoredPosition({100, 100});  // 100 pixels to the right
    clock.Advance();
    ExpectAt(TailOf(pop), {100, 100});
}

// Visibility follows the anchor's state in the hierarchy, so a hidden parent hides the pop even
// when the row's own flag is on. The checks right after each SetActive run without a frame, which
// means the pop has to react to the change itself and not to the next update.
TEST_F(TutorialOverlayPopupTest, APopHidesAndShowsWithItsAnchorAndRejoinsItWhereItIsNow) {
    TutorialOverlayPopup* overlay = Open();
    Engine::RectTransform* list = Anchor({0, 0}, nullptr, {400, 600});
    Engine::RectTransform* row = Anchor({0, -100}, list);
    row->gameObject()->SetActive(false);
    list->gameObject()->SetActive(false);

    // Set up on a hidden row: hidden until the row shows, and showing only while row and list do.
    TutorialPopObject* pop = overlay->SetupTailTopMessagePop("row", row, true, PopColorType::White, {0, 0}, {0, 0});
    EXPECT_FALSE(Shown(pop));
    row->gameObject()->SetActive(true);
    EXPECT_FALSE(Shown(pop));  // the list still hides it
    // The list moves while hidden, and the pop still has to appear in the right place the moment
    // the list shows. The row is then at 150 - 100 = 50 of the tree, so the tail belongs at (0,
    // 100).
    list->SetAnchoredPosition({0, 150});
    list->gameObject()->SetActive(true);
    EXPECT_TRUE(Shown(pop));
    ExpectAt(TailOf(pop), OnOverlay({0, 50}));
    list->gameObject()->SetActive(false);
    EXPECT_FALSE(Shown(pop));
    // Frames run while the anchor is hidden to make sure that the per-frame following does not
    // bring the pop back.
    clock.AdvanceFrames(2);
    EXPECT_FALSE(Shown(pop));
    list->gameObject()->SetActive(true);
    EXPECT_TRUE(Shown(pop));
}

// A pop answers to one anchor at a time. Moving it to another, or losing the anchor altogether,
// has to drop the old position updates and the old visibility link together.
TEST_F(TutorialOverlayPopupTest, ReanchoringOrDestroyingTheAnchorEndsWhatTheOldAnchorDid) {
    TutorialOverlayPopup* overlay = Open();
    Engine::RectTransform* first = Anchor({-100, 0});
    Engine::RectTransform* second = Anchor({100, 0});
    TutorialPopObject* pop = overlay->SetupTailCenterMessagePop("a", first, true, PopColorType::Black, {0, 0}, {0, 0});

    // Placed on the second anchor without following it: the pop goes to (200, 0), reports no
    // followed anchor, and no longer cares what happens to the first one.
    pop->SetPositionToRectTransform(second, {0, 0}, false);
    first->gameObject()->SetActive(false);
    first->SetAnchoredPosition({-300, 0});
    clock.Advance();
    EXPECT_TRUE(Shown(pop));
    ExpectAt(TailOf(pop), OnOverlay({100, 0}));
    EXPECT_EQ(pop->FollowedAnchor(), nullptr);

    // Following the second one, which then goes away: the pop stays where it last was.
    pop->SetPositionToRectTransform(second, {0, 0}, true);
    second->SetAnchoredPosition({150, 0});
    clock.Advance();
    ExpectAt(TailOf(pop), OnOverlay({150, 0}));
    // The followed anchor is destroyed under the pop. The frames after it would expose an update
    // that still reads the dead transform, and the tail has to stay at (300, 0), twice the last
    // (150, 0).
    Engine::Object::DestroyImmediate(second->gameObject());
    clock.AdvanceFrames(2);
    EXPECT_EQ(pop->FollowedAnchor(), nullptr);
    ExpectAt(TailOf(pop), OnOverlay({150, 0}));
    // Shown again by its caller, nothing hides it any more.
    pop->gameObject()->SetActive(true);
    // The first anchor is switched on and off once more, since a listener left over from the very
    // first setup would hide the pop here.
    first->gameObject()->SetActive(true);
    first->gameObject()->SetActive(false);
    EXPECT_TRUE(Shown(pop));
}

// A null anchor is accepted: the call still returns a pop, but it is hidden, and its (40, 40) tail
// offset is not applied, so the tail reads (0, 0). The shop panel stays hidden in the same way.
TEST_F(TutorialOverlayPopupTest, WithoutAnAnchorATailPopStaysHiddenAndUnplaced) {
    TutorialOverlayPopup* overlay = Open();
    TutorialPopObject* pop = overlay->SetupTailLeftMessagePop("none", nullptr, true, {40, 40}, {0, 0});
    ASSERT_NE(pop, nullptr);
    EXPECT_FALSE(Shown(pop));
    ExpectAt(TailOf(pop), {0, 0});
    overlay->SetupShopTutorialPop(nullptr);
    EXPECT_FALSE(Shown(overlay->shopPopObject.Get()));
}

// The first vector passed after the colour moves the tail, the second moves the body relative to
// the tail. The tail must not react to the second, or it would no longer point at its anchor.
TEST_F(TutorialOverlayPopupTest, ThePopOffsetMovesTheBodyAndLeavesTheTailOnTheAnchor) {
    TutorialOverlayPopup* overlay = Open();
    // Shifts that keep the body on screen; the edges have a test of their own.
    Engine::RectTransform* button = Anchor({0, -200});
    TutorialPopObject* plain =
        overlay->SetupTailCenterMessagePop("p", button, false, PopColorType::Black, {0, 0}, {0, 0});
    TutorialPopObject* shifted =
        overlay->SetupTailCenterMessagePop("s", button, false, PopColorType::Black, {0, 0}, {-60, 30});
    ExpectAt(TailOf(shifted), TailOf(plain));
    ExpectAt(BodyOf(shifted), BodyOf(plain) + Engine::Vector2{-60, 30});
    // Following keeps the shift: only the pop itself is placed each frame.
    TutorialPopObject* following =
        overlay->SetupTailCenterMessagePop("f", button, true, PopColorType::Black, {0, 0}, {-60, 0});
    button->SetAnchoredPosition({0, 0});
    clock.Advance();
    ExpectAt(TailOf(following), {0, 0});
    // Comparing body minus tail takes the pop's position out of the sum, so the pop that has moved
    // to (0, 0) can be checked against the plain one still at (0, -400).
    ExpectAt(BodyOf(following) - TailOf(following), BodyOf(plain) - TailOf(plain) + Engine::Vector2{-60, 0});
}

TEST_F(TutorialOverlayPopupTest, ABodyPastTheScreensEdgeTurnsToTheTailsOtherSideOrSlidesAlongTheEdge) {
    TutorialOverlayPopup* overlay = Open();
    // The screen reaches 375 units to each side and 667 up and down from the centre, with 0.01 of
    // slack for rounding. The rect's size ignores the scale, so the test is made against the
    // full-sized body even though the opening animation has just started at half size.
    const auto inside = [](const TutorialPopObject* pop) {
        const Engine::Vector2 centre = BodyOf(pop);
        const Engine::Vector2 half = pop->Root()->rect().size() * 0.5f;
        return centre.x - half.x >= -375.01f && centre.x + half.x <= 375.01f && centre.y - half.y >= -667.01f &&
               centre.y + half.y <= 667.01f;
    };
    // A centre tail near the top: the body hangs below the tail instead.
    Engine::RectTransform* top = Anchor({0, 320});
    TutorialPopObject* below = overlay->SetupTailCenterMessagePop("t", top, false, PopColorType::Black, {0, 0}, {0, 0});
    EXPECT_TRUE(inside(below));
    EXPECT_LT(BodyOf(below).y, TailOf(below).y);
    ExpectAt(TailOf(below), OnOverlay({0, 320}));
    // Near the right edge, pushed further right by its offset: slid left, the tail on the anchor.
    Engine::RectTransform* right = Anchor({160, -100});
    TutorialPopObject* slid =
        overlay->SetupTailCenterMessagePop("r", right, false, PopColorType::Black, {0, 0}, {100, 0});
    EXPECT_TRUE(inside(slid));
    EXPECT_GT(BodyOf(slid).y, TailOf(slid).y) << "room above: it stays above";
    ExpectAt(TailOf(slid), OnOverlay({160, -100}));
    // A left tail with no room on the right: the body on the tail's left.
    Engine::RectTransform* side = Anchor({150, 0});
    TutorialPopObject* turned = overlay->SetupTailLeftMessagePop("l", side, false, {0, 0}, {0, 0});
    EXPECT_TRUE(inside(turned));
    EXPECT_LT(BodyOf(turned).x, TailOf(turned).x);
    // Following an anchor back into the middle brings the body home.
    TutorialPopObject* following =
        overlay->SetupTailCenterMessagePop("f", top, true, PopColorType::Black, {0, 0}, {0, 0});
    EXPECT_LT(BodyOf(following).y, TailOf(following).y);
    top->SetAnchoredPosition({0, -100});
    clock.Advance();
    EXPECT_TRUE(inside(following));
    EXPECT_GT(BodyOf(following).y, TailOf(following).y);
}

TEST_F(TutorialOverlayPopupTest, ColourAndKindChooseTheTemplate) {
    TutorialOverlayPopup* overlay = Open();
    Engine::RectTransform* button = Anchor({0, 0});
    // A colour that is neither Black nor White, to show that both kinds with a choice of colour
    // fall back to their black template.
    const auto other = static_cast<PopColorType>(7);
    struct Case {
        TutorialPopObject* pop;
        std::string templateName;
    };
    // The anchor is at the centre, so each tail is at (0, 0) and the sign of a body coordinate
    // tells its side directly. The checks after the loop pick cases by index (0, 1, 4 and 5), so a
    // case added in front of those shifts what they compare.
    const Case cases[] = {
        {overlay->SetupTailCenterMessagePop("", button, false, PopColorType::Black, {}, {}), "tailCenterBlackPop"},
        {overlay->SetupTailCenterMessagePop("", button, false, PopColorType::White, {}, {}), "tailCenterWhitePop"},
        {overlay->SetupTailCenterMessagePop("", button, false, other, {}, {}), "tailCenterBlackPop"},
        {overlay->SetupTailCenterIconMessagePop("", IconType::Tap, button, false, PopColorType::White, {}, {}),
         "tailCenterWhitePop"},
        {overlay->SetupTailLeftMessagePop("", button, false, {}, {}), "tailLeftPop"},
        {overlay->SetupTailTopMessagePop("", button, false, PopColorType::White, {}, {}), "tailTopPopWhite"},
        {overlay->SetupTailTopMessagePop("", button, false, PopColorType::Black, {}, {}), "tailTopPopBlack"},
        {overlay->SetupTailTopMessagePop("", button, false, other, {}, {}), "tailTopPopBlack"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.pop, nullptr) << c.templateName;
        EXPECT_EQ(c.pop->TemplateName(), c.templateName);
        // Each new pop has to be a direct child of the overlay, which keeps its position in
        // overlay units and lets it go away with the overlay.
        EXPECT_EQ(c.pop->transform()->parent(), overlay->transform()) << c.templateName;
        EXPECT_TRUE(Shown(c.pop)) << c.templateName;
    }
    // The white and black twins differ in their paper.
    EXPECT_NE(cases[0].pop->Root()->GetComponent<ExImage>()->color(),
              cases[1].pop->Root()->GetComponent<ExImage>()->color());
    // Where each kind puts its body from the tail: above, to the right, below.
    EXPECT_GT(BodyOf(cases[0].pop).y, 0);
    EXPECT_GT(BodyOf(cases[4].pop).x, 0);
    EXPECT_LT(BodyOf(cases[5].pop).y, 0);
}

TEST_F(TutorialOverlayPopupTest, IconsComeFromTheTableAndATypeWithoutEntryHidesTheIcon) {
    TutorialOverlayPopup* overlay = Open();
    ASSERT_NE(overlay->spriteHolder, nullptr);
    Engine::RectTransform* button = Anchor({0, 0});
    // Every type used below must have a sprite first: otherwise the later comparisons could pass
    // by finding null on both sides.
    for (IconType type : {IconType::Swipe, IconType::Tap, IconType::Pinch, IconType::Notice})
        ASSERT_NE(overlay->spriteHolder->GetIcon(type), nullptr) << Engine::Enums::ToString(type);
    EXPECT_EQ(overlay->spriteHolder->GetIcon(IconType::None), nullptr);

    TutorialPopObject* withIcon =
        overlay->SetupTailCenterIconMessagePop("x", IconType::Pinch, button, false, PopColorType::Black, {}, {});
    EXPECT_TRUE(Shown(withIcon->Image()));
    EXPECT_EQ(withIcon->Image()->sprite(), overlay->spriteHolder->GetIcon(IconType::Pinch));
    TutorialPopObject* noIcon =
        overlay->SetupTailCenterIconMessagePop("x", IconType::None, button, false, PopColorType::Black, {}, {});
    EXPECT_FALSE(Shown(noIcon->Image()));
    // A message set up without an icon type hides the image too, just as None does.
    TutorialPopObject* plain = overlay->SetupTailCenterMessagePop("x", button, false, PopColorType::Black, {}, {});
    EXPECT_FALSE(Shown(plain->Image()));

    // A table without the type (an older one, say) hides the icon too.
    auto partial = std::make_shared<Tamsine::TutorialSpriteHolder>();
    // Two entries for Swipe and none for Notice: the first shows that a duplicate does not
    // override the earlier entry, the second gives the missing type used below.
    partial->iconList = {{IconType::Swipe, overlay->spriteHolder->GetIcon(IconType::Swipe)},
                         {IconType::Swipe, overlay->spriteHolder->GetIcon(IconType::Tap)}};
    EXPECT_EQ(partial->GetIcon(IconType::Swipe), overlay->spriteHolder->GetIcon(IconType::Swipe));  // the first entry
    // The table is swapped on an open overlay, so the next setup call has to look icons up in the
    // current table and not in one remembered from opening.
    overlay->spriteHolder = partial;
    overlay->SetupFixedPop("fixed", IconType::Notice, FixedPopPosType::Center);
    EXPECT_FALSE(Shown(overlay->centerPop->Image()));
}

// Each place has a single pop that is reused, so the number of shown pops stays at two however
// many calls are made, and a call for one place leaves the other's text alone.
TEST_F(TutorialOverlayPopupTest, FixedPopsHaveTwoPlacesAndASecondCallReplacesTheFirst) {
    TutorialOverlayPopup* overlay = Open();
    overlay->SetupFixedPop("上", IconType::Swipe, FixedPopPosType::Top);
    overlay->SetupFixedPop("中", IconType::Tap, FixedPopPosType::Center);
    EXPECT_EQ(ShownPops(overlay).size(), 2u);
    EXPECT_EQ(overlay->topPop->Text()->text(), "上");
    EXPECT_EQ(overlay->centerPop->Text()->text(), "中");
    // The top one sits higher on the screen, the centre one in its middle.
    EXPECT_GT(overlay->topPop->Root()->position().y, overlay->centerPop->Root()->position().y + 300);
    // World positions are in pixels from the bottom of the screen, so the middle is 667 and the
    // top pop has to be above about 967.
    EXPECT_NEAR(overlay->centerPop->Root()->position().y, 1334 / 2.0f, 1);

    overlay->SetupFixedPop("次へ", IconType::None, FixedPopPosType::Center);
    overlay->SetupFixedPop("最後", IconType::Notice, static_cast<FixedPopPosType>(5));  // any other value: centre
    EXPECT_EQ(ShownPops(overlay).size(), 2u);
    EXPECT_EQ(overlay->centerPop->Text()->text(), "最後");
    EXPECT_EQ(overlay->centerPop->Image()->sprite(), overlay->spriteHolder->GetIcon(IconType::Notice));
    // Goes from an icon back to None on the same pop: the sprite left by the previous call must
    // not remain visible.
    overlay->SetupFixedPop("次へ", IconType::None, FixedPopPosType::Center);
    EXPECT_FALSE(Shown(overlay->centerPop->Image()));
    EXPECT_EQ(overlay->topPop->Text()->text(), "上");
    // Fixed pops do not animate.
    EXPECT_FLOAT_EQ(overlay->centerPop->Root()->localScale().x, 1);
}

TEST_F(TutorialOverlayPopupTest, TheShopPanelHangsSixtyUnitsBelowTheAnchorAndFollowsIt) {
    TutorialOverlayPopup* overlay = Open();
    Engine::RectTransform* currencies = Anchor({-80, 500}, nullptr, {200, 50});
    // The anchored position places the pivot, so with a pivot of (1, 1) the point (-80, 500) is
    // the rectangle's top right corner, while its middle is at (-180, 475). The panel has to hang
    // from the corner.
    currencies->SetPivot({1, 1});  // the pivot, not the middle
    overlay->SetupShopTutorialPop(currencies);
    BaseTutorialObject* panel = overlay->shopPopObject.Get();
    EXPECT_TRUE(Shown(panel));
    // Works out to (-160, 1000) less 60, so (-160, 940). That is above the screen's edge at 667,
    // so the panel is placed from the anchor without being pulled back inside as a tail pop's body
    // is.
    ExpectAt(TailOf(panel), OnOverlay({-80, 500}) + Engine::Vector2{0, -60});
    currencies->SetAnchoredPosition({-80, 450});
    clock.Advance();
    ExpectAt(TailOf(panel), OnOverlay({-80, 450}) + Engine::Vector2{0, -60});
    currencies->gameObject()->SetActive(false);
    EXPECT_FALSE(Shown(panel));
}

TEST_F(TutorialOverlayPopupTest, TheToastShowsItsTextAndASecondCallReplacesIt) {
    TutorialOverlayPopup* overlay = Open();
    overlay->SetupToastPop("一回目");
    overlay->SetupToastPop("<b>二回目</b>");
    EXPECT_TRUE(Shown(overlay->toastPop.Get()));
    // The tags stay in the stored text, since rich text support is what turns them into styling
    // when the text is drawn.
    EXPECT_EQ(overlay->toastPop->Text()->text(), "<b>二回目</b>");
    EXPECT_TRUE(overlay->toastPop->Text()->supportRichText());
}

TEST_F(TutorialOverlayPopupTest, TheToastGrowsToHoldEveryLineOfItsTextAndBackForAShortOne) {
    TutorialOverlayPopup* overlay = Open();
    // The banner is the toast's own rectangle and the area is the one its text is laid out in. The
    // banner has to grow, and the area with it, or the lines would still spill out.
    auto* banner = static_cast<Engine::RectTransform*>(overlay->toastPop->transform());
    auto* area = static_cast<Engine::RectTransform*>(overlay->toastPop->Text()->transform());
    overlay->SetupToastPop("一行");
    const float oneLine = banner->sizeDelta().y;
    overlay->SetupToastPop("一行目\n二行目\n三行目\n四行目");
    EXPECT_GT(banner->sizeDelta().y, oneLine);
    // Half a unit of slack allows for rounding between the layout and the measured text.
    EXPECT_GE(area->rect().height() + 0.5f, overlay->toastPop->Text()->preferredHeight()) << "every line fits";
    overlay->SetupToastPop("一行");
    // An exact match: the height is worked out anew from the text on each call, so growing and
    // shrinking leaves no remainder to build up over repeated toasts.
    EXPECT_EQ(banner->sizeDelta().y, oneLine);
}

TEST_F(TutorialOverlayPopupTest, TheBodyGrowsFromHalfSizeOverAFifthOfASecondAndRestartsOnASecondCall) {
    TutorialOverlayPopup* overlay = Open();
    Engine::RectTransform* button = Anchor({0, 0});
    TutorialPopObject* pop = overlay->SetupTailCenterMessagePop("grow", button, false, PopColorType::Black, {}, {});
    Engine::RectTransform* body = pop->Root();
    // Checked before any frame has run, so the half size must be set by the setup call itself, or
    // the body would flash at full size first. The z scale stays 1 throughout.
    EXPECT_EQ(body->localScale(), (Engine::Vector3{0.5f, 0.5f, 1}));
    std::vector<float> scales;
    // Fourteen steps of 0.02 s make 0.28 s, which runs past the 0.2 s animation and shows that the
    // scale stops at 1 instead of growing on. Each step should add 0.5 x 0.02 / 0.2 = 0.05, and
    // the comparison stays within the first ten samples because later ones are flat.
    for (int frame = 0; frame < 14; ++frame) {
        clock.Advance(0.02);
        scales.push_back(body->localScale().x);
        EXPECT_FLOAT_EQ(body->localScale().z, 1);
    }
    // Linear: a tenth more every 0.02 s, then held at full size.
    for (std::size_t i = 0; i + 1 < scales.size() && i < 9; ++i)
        EXPECT_NEAR(scales[i + 1] - scales[i], 0.05f, 0.011f) << i;
    EXPECT_FLOAT_EQ(scales.back(), 1);
    EXPECT_FLOAT_EQ(body->localScale().y, 1);

    // Restarting goes back to half size at once. Half of the 0.2 s later the scale should be 0.75,
    // and the tolerance of 0.06 leaves room for about one 0.02 s step.
    pop->PlayAnim();
    EXPECT_FLOAT_EQ(body->localScale().x, 0.5f);
    clock.Advance(0.1);
    EXPECT_NEAR(body->localScale().x, 0.75f, 0.06f);
    // Destroyed half-way: the animation goes with it.
    Engine::Object::DestroyImmediate(pop->gameObject());
    // There is nothing left to compare: the frames run past the animation's end so that a tween
    // still writing to the destroyed body would fail here.
    clock.AdvanceFrames(20);
}

TEST_F(TutorialOverlayPopupTest, TwoOverlaysOnOneLayerShowTogetherAndClosingOneLeavesTheOther) {
    TutorialOverlayPopup* first = Open(LayerType::Middle);
    TutorialOverlayPopup* second = Open(LayerType::Middle);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    Engine::RectTransform* button = Anchor({0, 0});
    TutorialPopObject* secondPop = second->SetupTailCenterMessagePop("2", button, true, PopColorType::White, {}, {});
    first->SetupToastPop("1");
    std::vector<bool> closing;
    // Subscribed before Close so that the opening true is not missed. The expected pair is true
    // when closing starts and false when it has ended, which is why a full second passes before
    // the check.
    first->ClosingObservable().Subscribe([&](bool value) { closing.push_back(value); });

    first->Close(false);
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(first->Closed());
    EXPECT_EQ(closing, (std::vector<bool>{true, false}));
    EXPECT_FALSE(second->Closed());
    EXPECT_TRUE(secondPop->gameObject()->activeInHierarchy());
    // The second overlay's pop must still be following after the first has closed, so its tail has
    // to reach (20, 20) and not just remain visible.
    button->SetAnchoredPosition({10, 10});
    clock.Advance();
    ExpectAt(TailOf(secondPop), OnOverlay({10, 10}));
}

TEST_F(TutorialOverlayPopupTest, DisposingForceClosesAtOnceAndEndsEveryPopOnItsAnchor) {
    auto container = std::make_shared<Engine::CompositeDisposable>();
    // The overlay gets a copy of the shared pointer, so the test keeps the container and can
    // dispose it later. The pop is held through a reference that turns null on destruction, as a
    // raw pointer could not be tested afterwards.
    TutorialOverlayPopup* overlay = Open(LayerType::Front, container);
    Engine::RectTransform* button = Anchor({0, 0});
    Engine::ObjectRef<TutorialPopObject> pop =
        overlay->SetupTailCenterMessagePop("bye", button, true, PopColorType::Black, {}, {});
    overlay->SetupShopTutorialPop(button);
    clock.AdvanceFrames(3);  // mid-animation

    container->Dispose();
    // Read straight after Dispose, before any frame: a forced close does not wait for a closing
    // animation. The pop is checked after two frames, when its destruction has gone through.
    EXPECT_TRUE(overlay->Closed());
    clock.AdvanceFrames(2);
    EXPECT_EQ(pop.Get(), nullptr);
    // The anchor lives on and changes with nothing left listening.
    button->SetAnchoredPosition({100, 100});
    // Moves and toggles the anchor that both the pop and the shop panel were tied to, so a
    // subscription that outlived them would run against destroyed objects here.
    button->gameObject()->SetActive(false);
    button->gameObject()->SetActive(true);
    clock.AdvanceFrames(2);
    EXPECT_FALSE(layers->Exists(SubLayerType::TutorialOverlayPopup));
}

// Two pops listen to the same anchor, and one is destroyed from inside the notification that hides
// them both. The other must still receive its own change and come back when the anchor does.
TEST_F(TutorialOverlayPopupTest, DestroyingThePopWhenItsAnchorHidesLeavesTheRestWorking) {
    TutorialOverlayPopup* overlay = Open();
    Engine::RectTransform* button = Anchor({0, 0});
    TutorialPopObject* doomed = overlay->SetupTailCenterMessagePop("a", button, true, PopColorType::Black, {}, {});
    TutorialPopObject* kept = overlay->SetupTailCenterMessagePop("b", button, true, PopColorType::Black, {}, {});
    Engine::ObjectRef<TutorialPopObject> doomedRef(doomed);
    // Subscribed after both pops are set up. The callback keeps a reference and looks it up each
    // time, because it can run again after the pop is gone; Destroy puts the removal off instead
    // of tearing the object down in the middle of the notification.
    Engine::ActiveInHierarchyChangedAsObservable(button->gameObject()).Subscribe([doomedRef](bool shown) {
        if (!shown)
            if (TutorialPopObject* pop = doomedRef.Get()) Engine::Object::Destroy(pop->gameObject());
    });
    button->gameObject()->SetActive(false);
    clock.Advance();
    EXPECT_EQ(doomedRef.Get(), nullptr);
    button->gameObject()->SetActive(true);
    EXPECT_TRUE(Shown(kept));
    // Destroying the anchor has to release the pop that is left without closing the overlay it
    // stands on.
    Engine::Object::DestroyImmediate(button->gameObject());
    clock.AdvanceFrames(2);
    EXPECT_FALSE(overlay->Closed());
}

}  // namespace
}  // namespace OverlayTesting
