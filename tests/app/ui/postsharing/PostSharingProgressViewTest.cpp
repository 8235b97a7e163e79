/*
 * Runs the progress dialog against a hand-driven clock: the fixture opens a new dialog for each
 * test and counts what its back stream emits. The bar tests start a tween with UpdateProgress,
 * step the clock and compare the bar's width with the frame's. The closing tests give time after
 * the press for the dialog to go.
 */
#include <gtest/gtest.h>

#include "PostSharingFixture.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/RectTransform.h"

namespace PostSharingTesting {
namespace {

class PostSharingProgressViewTest : public PostSharingFixture {
protected:
    PostSharingProgressViewTest() {
        progress = OpenProgress();
        subscription = progress->BackObservable().Subscribe([this](Engine::Rx::Unit) { ++backs; });
    }
    // The callback writes to backs through this, so it is cut off before the members go.
    ~PostSharingProgressViewTest() override { subscription.Dispose(); }

    float FrameWidth() const { return progress->barFrame->rect().size().x; }

    PostSharingProgressView* progress = nullptr;
    Engine::Disposable subscription;
    int backs = 0;
};

TEST_F(PostSharingProgressViewTest, OpensWithAnEmptyBarOfTheFramesHeight) {
    ASSERT_NE(progress, nullptr);
    EXPECT_GT(FrameWidth(), 0);
    EXPECT_EQ(progress->MaxGaugeSize(), progress->barFrame->rect().size());
    EXPECT_EQ(progress->BarWidth(), 0);
    EXPECT_EQ(static_cast<Engine::RectTransform*>(progress->barImage->transform())->sizeDelta().y,
              progress->MaxGaugeSize().y);
}

TEST_F(PostSharingProgressViewTest, TheBarRunsToItsValueInATenthOfASecondAndIsNotClamped) {
    progress->UpdateProgress(0.5f, 1.0086f);
    // One frame into the tween the width lies between its start, half the frame, and its end,
    // 1.0086 times the frame.
    clock.AdvanceFrames(1);
    const float early = progress->BarWidth();
    EXPECT_GE(early, FrameWidth() * 0.5f);
    EXPECT_LT(early, FrameWidth() * 1.0086f);
    clock.AdvanceSeconds(0.1);
    EXPECT_FLOAT_EQ(progress->BarWidth(), FrameWidth() * 1.0086f);
    EXPECT_GT(progress->BarWidth(), FrameWidth()) << "slightly wider than its frame";
}

TEST_F(PostSharingProgressViewTest, ANewValueReplacesTheRunningTween) {
    progress->UpdateProgress(0, 0.8f);
    clock.AdvanceFrames(1);
    progress->UpdateProgress(0.1f, 0.2f);
    // Long enough for both tweens to have ended, so a first one left running could have put the
    // bar at 0.8.
    clock.AdvanceSeconds(0.2);
    EXPECT_FLOAT_EQ(progress->BarWidth(), FrameWidth() * 0.2f);
}

TEST_F(PostSharingProgressViewTest, TheBackKeyEmitsAndClosesTheDialog) {
    layers->OnBack();
    EXPECT_EQ(backs, 1);
    clock.AdvanceSeconds(0.3);
    EXPECT_TRUE(Closed(progress));
}

TEST_F(PostSharingProgressViewTest, TheCancelButtonEmitsAndClosesTheDialog) {
    UiKitTest::Click(progress->cancelButton.Get());
    EXPECT_EQ(backs, 1);
    clock.AdvanceSeconds(0.3);
    EXPECT_TRUE(Closed(progress));
}

TEST_F(PostSharingProgressViewTest, AProgressAfterTheDialogIsGoneIsHarmless) {
    progress->UpdateProgress(0, 0.5f);
    progress->Dispose();
    // Lets the tween's whole time pass with the dialog already disposed.
    clock.AdvanceSeconds(0.3);
    EXPECT_FALSE(progress->IsAlive());
}

}  // namespace
}  // namespace PostSharingTesting
