/*
 * Opens tutorial overlays above an ordinary screen and checks that taps on the bubbles pass
 * through to it, that its canvas stays enabled, and that the bubble texts can be read in a
 * rendered picture. The tap test fills two overlays from one shared helper and counts the clicks
 * that arrive underneath. The picture tests each fill a single overlay, take a shot and look for
 * the expected words in it. In both kinds the screen below is opened first, then the overlays, and
 * then the anchors that the bubbles point at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OverlayFixture.h"
#include "engine/ui/Canvas.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace OverlayTesting {
namespace {

class TutorialOverlayScreenTest : public OverlayFixture {};

// Everything an overlay can show, over the middle of the screen and over an anchor there.
void SetUpEverything(TutorialOverlayPopup* overlay, Engine::RectTransform* anchor) {
    overlay->SetupFixedPop("中央", IconType::Tap, FixedPopPosType::Center);
    overlay->SetupFixedPop("上", IconType::Swipe, FixedPopPosType::Top);
    overlay->SetupTailCenterMessagePop("吹き出し", anchor, true, PopColorType::Black, {0, 0}, {-100, 0});
    overlay->SetupTailTopMessagePop("下向き", anchor, true, PopColorType::White, {0, 0}, {0, 0});
    overlay->SetupShopTutorialPop(anchor);
    overlay->SetupCoordDescriptionPop();
    overlay->SetupToastPop("トースト");
}

TEST_F(TutorialOverlayScreenTest, TouchesOnTheBubblesReachTheScreenBelowWhichKeepsDrawing) {
    BelowScreen* below = OpenBelow();
    ASSERT_NE(below, nullptr);
    Engine::Canvas* belowCanvas = below->GetCanvas();
    ASSERT_NE(belowCanvas, nullptr);
    TutorialOverlayPopup* overlay = Open(LayerType::Middle);
    // The same bubbles on the Middle and the Front layer mean that a tap has to get through two
    // overlays at one spot before it reaches the screen below.
    TutorialOverlayPopup* front = Open(LayerType::Front);
    Engine::RectTransform* anchor = Anchor({0, -150});
    SetUpEverything(overlay, anchor);
    SetUpEverything(front, anchor);
    // Time passes before the canvas is checked, so an overlay that switched it off only after
    // opening would still be caught.
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(belowCanvas->enabled());

    // The centre pop, the tail pop's body, the shop panel below the anchor, the top pop, the toast.
    const std::vector<Engine::Vector2> points = {
        {375, 667}, {275, 667 - 300 + 120}, {375, 667 - 300 - 150}, {375, 1334 - 230}, {375, 260}};
    for (std::size_t i = 0; i < points.size(); ++i) {
        input.Tap(points[i]);
        // The count has to be exactly i + 1, so a tap that is swallowed or delivered twice fails
        // at its own point; after the fifth tap it is 5.
        EXPECT_EQ(below->clicks, static_cast<int>(i + 1)) << "tap at " << points[i];
    }

    // A full screen over it, for contrast, does tell it that it can stop drawing.
    Keep(Await(layers->AddOverlappingAsync<BelowScreen>(LayerType::Middle, BelowKind)));
    // The wait is as long as the one after the overlays, so the two canvas checks differ only in
    // what was opened.
    clock.AdvanceSeconds(0.5);
    EXPECT_FALSE(belowCanvas->enabled());
}

class TutorialOverlayPictureTest : public ScreenText::ViewPictures<OverlayFixture> {
protected:
    TutorialOverlayPictureTest() : ViewPictures("tutorial_") {}
};

TEST_F(TutorialOverlayPictureTest, TheBubblesTheirBoldTitlesAndTheToastAreDrawnOverTheScreen) {
    ASSERT_NE(OpenBelow(), nullptr);
    TutorialOverlayPopup* overlay = Open(LayerType::Middle);
    ASSERT_NE(overlay, nullptr);
    Engine::RectTransform* gauge = Anchor({60, 200});
    overlay->SetupFixedPop("スワイプして次の投稿を見よう", IconType::Swipe, FixedPopPosType::Center);
    overlay->SetupTailTopMessagePop("<b>プレゼントゲージ</b>\nガチャの回数に応じて増加します", gauge, true,
                                    PopColorType::Black, {0, 0}, {-50, 0});
    overlay->SetupToastPop("ショップへようこそ");
    const auto png = Shot("overlay");
    const std::string read = ScreenText::Read(png);
    EXPECT_TRUE(ScreenText::Shows(png, {"スワイプして次の投稿を見よう", "プレゼントゲージ",
                                        "ガチャの回数に応じて増加します", "ショップへようこそ"}));
    // The title is matched above without its tags; this makes sure the tags were taken as markup
    // and not drawn as letters.
    EXPECT_EQ(read.find("<b>"), std::string::npos) << read;
}

TEST_F(TutorialOverlayPictureTest, TheReadyMadePanelsAndTheWhiteBubblesCarryTheirTexts) {
    ASSERT_NE(OpenBelow(), nullptr);
    TutorialOverlayPopup* overlay = Open(LayerType::Middle);
    ASSERT_NE(overlay, nullptr);
    Engine::RectTransform* currencies = Anchor({50, 280});
    overlay->SetupShopTutorialPop(currencies);
    overlay->SetupCoordDescriptionPop();
    overlay->SetupTailLeftMessagePop("ここをタップ", Anchor({-170, -150}), false, {0, 0}, {0, 0});
    overlay->SetupTailCenterIconMessagePop("ピンチで拡大", IconType::Pinch, Anchor({0, -290}), false,
                                           PopColorType::White, {0, 0}, {0, 0});
    EXPECT_TRUE(
        ScreenText::Shows(Shot("panels"), {"ダイヤとチケット", "コーデを投稿しよう", "ここをタップ", "ピンチで拡大"}));
}

}  // namespace
}  // namespace OverlayTesting
