/*
 * Checks that the loading indicator follows a count of opens and closes and not single calls. An
 * open raises the count and shows one shared ConnectingLayer on the Curtain layer; a close lowers
 * it, and the indicator goes when it reaches 0. Scopes do the same through a disposable, and a
 * push scope hides the indicator for a while without changing the count.
 */
#include "UiKitFixture.h"
#include "app/ui/layer/ConnectingLayer.h"
#include "app/ui/layer/FadeLayer.h"

namespace LoadingIndicatorTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::ConnectingLayer;

class LoadingTest : public UiKitTest::UiKitFixture {
protected:
    bool IndicatorShown() { return layers->Exists(LayerType::Curtain, SubLayerType::Connecting); }
};

TEST_F(LoadingTest, TheIndicatorStaysUntilEveryOpenIsClosed) {
    Await(layers->OpenLoadingAsync());
    Await(layers->OpenLoadingAsync());
    EXPECT_TRUE(IndicatorShown());
    EXPECT_TRUE(layers->ExistLoading());

    // The count goes from 2 to 1 here, so the indicator has to stay; the second close brings it to
    // 0.
    layers->CloseLoading();
    EXPECT_TRUE(IndicatorShown());
    layers->CloseLoading();
    EXPECT_FALSE(IndicatorShown());
    EXPECT_FALSE(layers->ExistLoading());

    // More closes than opens: the count stays at 0 and the next open shows it again.
    layers->CloseLoading();
    EXPECT_EQ(layers->LoadingCount(), 0);
    Await(layers->OpenLoadingAsync());
    EXPECT_TRUE(IndicatorShown());
    EXPECT_EQ(layers->LoadingCount(), 1);
}

TEST_F(LoadingTest, ACloseWhileTheTemplateLoadsClosesTheIndicatorAsSoonAsItHasOpened) {
    Engine::Task<void> opening = layers->OpenLoadingAsync();
    EXPECT_FALSE(opening.IsCompleted());
    // The count is back at 0 before the indicator exists, so there is nothing to close yet. The
    // open has to look at the count again once the template is there.
    layers->CloseLoading();
    Await(std::move(opening));
    EXPECT_FALSE(IndicatorShown());
    EXPECT_FALSE(layers->ExistLoading());
}

TEST_F(LoadingTest, TwoOpensWhileTheTemplateLoadsShareOneIndicator) {
    Engine::Task<void> first = layers->OpenLoadingAsync();
    Engine::Task<void> second = layers->OpenLoadingAsync();
    Await(std::move(first));
    Await(std::move(second));
    int indicators = 0;
    for (auto* layer : layers->handler().Get<ConnectingLayer>(LayerType::Curtain, SubLayerType::Connecting)) {
        (void)layer;
        ++indicators;
    }
    EXPECT_EQ(indicators, 1);
    // The two opens share one indicator but still count as 2, so one close leaves it up.
    layers->CloseLoading();
    EXPECT_TRUE(IndicatorShown());
}

TEST_F(LoadingTest, AScopeDisposedTwiceLowersTheCountOnce) {
    Engine::Disposable outer = layers->LoadingScope();
    Engine::Disposable inner = layers->LoadingScope();
    clock.AdvanceFrames(3);
    EXPECT_EQ(layers->LoadingCount(), 2);
    inner.Dispose();
    // If this lowered the count again it would reach 0 and hide the indicator while the outer
    // scope is still open.
    inner.Dispose();
    EXPECT_EQ(layers->LoadingCount(), 1);
    EXPECT_TRUE(IndicatorShown());
    outer.Dispose();
    EXPECT_FALSE(IndicatorShown());
}

TEST_F(LoadingTest, TheIndicatorStaysAboveScreensOpenedOnItsLayerLater) {
    Await(layers->OpenLoadingAsync());
    auto* curtain = Keep(Await(layers->AddCurtainAsync()));
    ASSERT_NE(curtain, nullptr);
    auto* indicator = layers->GetFirst<ConnectingLayer>(LayerType::Curtain, SubLayerType::Connecting);
    ASSERT_NE(indicator, nullptr);
    Engine::RectTransform* content = layers->GetContentTransform(LayerType::Curtain);
    ASSERT_EQ(content->childCount(), 2u);
    // Index 1 is the last of two children and so drawn on top, although the curtain was opened
    // after the indicator.
    EXPECT_EQ(content->GetChild(1), indicator->transform());
}

}  // namespace
}  // namespace LoadingIndicatorTest

namespace LoadingIndicatorTest {
namespace {

TEST_F(LoadingTest, APushedScopeHidesTheIndicatorAndShowsItAgainOnlyIfItIsStillUp) {
    Await(layers->OpenLoadingAsync());
    auto* indicator = Keep(layers->GetFirst<ConnectingLayer>(LayerType::Curtain, SubLayerType::Connecting));
    ASSERT_NE(indicator, nullptr);
    Engine::GameObject* panel = indicator->panel.Get();
    ASSERT_NE(panel, nullptr);

    Engine::Disposable pushed = layers->LoadingPushScope();
    EXPECT_FALSE(panel->activeSelf());
    // Hiding switches off the panel alone; the count and the layer stay, so loading still counts
    // as running.
    EXPECT_EQ(layers->LoadingCount(), 1);
    EXPECT_TRUE(layers->ExistLoading());
    pushed.Dispose();
    EXPECT_TRUE(panel->activeSelf());

    Engine::Disposable outlived = layers->LoadingPushScope();
    // The count drops to 0 while the indicator is hidden, so the end of the scope must not bring
    // the panel back.
    layers->CloseLoading();
    outlived.Dispose();
    EXPECT_FALSE(panel->activeSelf());

    // Without an indicator the scope does nothing.
    Engine::Disposable idle = layers->LoadingPushScope();
    idle.Dispose();
    EXPECT_FALSE(layers->ExistLoading());
}

}  // namespace
}  // namespace LoadingIndicatorTest
