/*
 * Drives the curtain, the fade layer kept under the Curtain layer type, through opening, fading,
 * closing and fades that interrupt each other, all under the test clock. Curtains come from the
 * layer manager, which hands back the open one until it closes. Fades are started as tasks and run
 * while the clock advances, so the tests stop part of the way to read the panel's alpha and only
 * then await the task. The order of starting, advancing and awaiting therefore decides what a
 * check sees.
 */
#include "UiKitFixture.h"
#include "app/ui/layer/FadeLayer.h"
#include "engine/ui/Image.h"

namespace FadeLayerTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::FadeLayer;

class CurtainTest : public UiKitTest::UiKitFixture {
protected:
    FadeLayer* Curtain() { return Keep(Await(layers->AddCurtainAsync())); }
    float Alpha(FadeLayer* curtain) { return curtain->panel->color().a; }
};

TEST_F(CurtainTest, TheCurtainOpensClearAndIsReusedWhileOpen) {
    EXPECT_FALSE(layers->ExistsCurtain());
    FadeLayer* curtain = Curtain();
    ASSERT_NE(curtain, nullptr);
    EXPECT_TRUE(layers->ExistsCurtain());
    EXPECT_FALSE(layers->ExistsCurtain(LayerType::System));
    EXPECT_FLOAT_EQ(Alpha(curtain), 0);
    EXPECT_EQ(Curtain(), curtain);
}

TEST_F(CurtainTest, FadeInReachesTheColoursAlphaHalfWayAtHalfTimeAndFadeOutClosesIt) {
    FadeLayer* curtain = Curtain();
    const Engine::Color colour = curtain->defaultFadeColor;
    Engine::Task<void> fadingIn = curtain->FadeIn(0.25f);
    // Ten steps of 1/80 s make 0.125 s, half of the 0.25 s fade. One step moves a linear fade by
    // 0.05, so the tolerance of 0.07 allows for being one step off.
    clock.AdvanceSeconds(0.125, 1.0 / 80);
    EXPECT_NEAR(Alpha(curtain), 0.5f, 0.07f);
    Await(std::move(fadingIn), 30);
    EXPECT_FLOAT_EQ(Alpha(curtain), 1);
    EXPECT_FLOAT_EQ(curtain->panel->color().r, colour.r);

    Engine::Task<void> fadingOut = curtain->FadeOut(0.25f);
    clock.AdvanceSeconds(0.1);
    EXPECT_TRUE(layers->ExistsCurtain());
    Await(std::move(fadingOut), 30);
    EXPECT_TRUE(curtain->Closed());
    EXPECT_FALSE(layers->ExistsCurtain());
    // A new request after the close gets a fresh, clear curtain.
    FadeLayer* next = Curtain();
    EXPECT_NE(next, curtain);
    EXPECT_FLOAT_EQ(Alpha(next), 0);
}

TEST_F(CurtainTest, ClosingTheCurtainStopsTheFadeUnderWay) {
    FadeLayer* curtain = Curtain();
    Engine::Task<void> fading = curtain->FadeIn({0, 0, 0, 1}, 1.0f);
    clock.AdvanceSeconds(0.2);
    Await(layers->RemoveAsync(LayerType::Curtain, {SubLayerType::Fader}));
    clock.Advance();
    EXPECT_TRUE(fading.IsCompleted());
}

TEST_F(CurtainTest, ANewFadeEndsTheEarlierOneWithoutItsEndColour) {
    FadeLayer* curtain = Curtain();
    Engine::Task<void> first = curtain->FadeIn({0, 0, 0, 1}, 1.0f);
    clock.AdvanceSeconds(0.3);
    // The arguments are the seconds, the start alpha, the end alpha and the colour, so this runs
    // from 0.5 down to 0.
    Engine::Task<void> second = curtain->Fade(0.2f, 0.5f, 0.0f, {0, 0, 0, 1});
    clock.Advance();
    EXPECT_TRUE(first.IsCompleted());
    // The first fade would have set alpha 1 on its way out.
    EXPECT_LT(Alpha(curtain), 0.6f);
    clock.Advance();
    EXPECT_LT(Alpha(curtain), 0.5f);
    Await(std::move(second), 30);
    EXPECT_FLOAT_EQ(Alpha(curtain), 0);
}

TEST_F(CurtainTest, AFadeStartedWhileTheCurtainClosesRunsOnDespiteTheCloseCancellingTheLastOne) {
    FadeLayer* curtain = Curtain();
    curtain->outTransitionType = Tamsine::TransitionType::Fade;
    Engine::Task<void> closing = curtain->CloseWait(false);
    // Started after the close has begun, so the close's cancelling must hit only the fade before
    // it. Three frames into a 1 s fade the alpha has left 0 but is still small.
    Engine::Task<void> fading = curtain->Fade(1.0f, 0, 1, {0, 0, 0, 1});
    clock.AdvanceFrames(3);
    EXPECT_FALSE(fading.IsCompleted());
    EXPECT_GT(Alpha(curtain), 0);
    EXPECT_LT(Alpha(curtain), 0.2f);
    Await(std::move(closing), 30);
    clock.Advance();
    EXPECT_TRUE(fading.IsCompleted());
}

}  // namespace
}  // namespace FadeLayerTest
