/*
 * Drives the sharing screen through its buttons, its flash, its shop and owned states and the
 * watermark strip it makes. A new screen is opened for each test and time moves only when the test
 * steps the clock, so the flash can be looked at midway. The flash tests wait in a small coroutine
 * that notes its steps, which shows whether the code after the wait ran.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PostSharingFixture.h"
#include "app/ui/control/TapDetector.h"
#include "app/ui/deco/RectZoom.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"

namespace PostSharingTesting {
namespace {

class PostSharingViewTest : public PostSharingFixture {
protected:
    PostSharingViewTest() { view = OpenSharing(); }

    // Press and release are at the same point with no clock step between them, so the detector
    // sees a tap and not a drag.
    void Tap() {
        Engine::PointerEventData data;
        data.SetPosition({375, 600});
        data.SetPressPosition({375, 600});
        view->tapDetector->OnPointerDown(data);
        view->tapDetector->OnPointerUp(data);
    }

    PostSharingView* view = nullptr;
};

// The flow that waits on the flash, as the still picture does; its frame records how far it came
// and what it held is released when it ends either way.
Engine::Task<void> WaitForFlash(PostSharingView* view, std::vector<std::string>& steps, std::shared_ptr<int> held) {
    // Noted before the wait, so a list holding just this word means the flow started and never got
    // past the flash.
    steps.push_back("flash");
    Engine::Task<void> flash = view->PlayFlushAnimationAsync();
    // If the screen is destroyed while the flow waits here, the flow ends at this line and the
    // next step is not noted.
    co_await flash;
    steps.push_back("after");
}

TEST_F(PostSharingViewTest, OpensWithThePictureAndTheFlashHiddenAndShowsATextureGiven) {
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Shown(view->postImage));
    // The flash's canvas starts hidden; it shows only while the flash plays, which the flash tests
    // rely on.
    EXPECT_FALSE(Shown(view->flushImageCanvas));
    EXPECT_FALSE(Shown(view->watermarkImage));
    EXPECT_FALSE(Shown(view->campaignLabel));
    EXPECT_EQ(view->WatermarkSize(), Engine::Vector2(750, 110));

    auto picture = Engine::RenderTexture::Create(750, 1084);
    view->SetPostRenderTexture(picture);
    EXPECT_TRUE(Shown(view->postImage));
    // The image refers to the very texture given, so the test compares pointers, not contents.
    EXPECT_EQ(view->postImage->texture(), picture.get());
    view->ShowCampaignLabel(true);
    EXPECT_TRUE(Shown(view->campaignLabel));
    view->ShowPostSettingButton(false);
    EXPECT_FALSE(Shown(view->postSettingButton));
}

TEST_F(PostSharingViewTest, EachButtonEmitsOnItsOwnStream) {
    std::vector<std::string> pressed;
    Engine::CompositeDisposable subscriptions;
    subscriptions.Add(view->ItemListOpenObs().Subscribe([&](Engine::Rx::Unit) { pressed.push_back("items"); }));
    subscriptions.Add(view->TakeMovieObs().Subscribe([&](Engine::Rx::Unit) { pressed.push_back("movie"); }));
    subscriptions.Add(view->TakeImageObs().Subscribe([&](Engine::Rx::Unit) { pressed.push_back("image"); }));
    subscriptions.Add(view->PostSettingObs().Subscribe([&](Engine::Rx::Unit) { pressed.push_back("setting"); }));
    // A click holds every button for a moment.
    for (auto* button : {view->takeImageButton.Get(), view->postSettingButton.Get(), view->itemListButton.Get(),
                         view->takeMovieButton.Get()}) {
        UiKitTest::Click(button);
        clock.AdvanceSeconds(1);
    }
    // The click order differs from the order of subscription, so a button wired to another's
    // stream would give a wrong word or a wrong place in the list.
    EXPECT_EQ(pressed, (std::vector<std::string>{"image", "setting", "items", "movie"}));
}

TEST_F(PostSharingViewTest, ZoomIsSwitchedByTheScreen) {
    EXPECT_FALSE(view->ZoomEnabled());
    view->SetZoomEnable(true);
    EXPECT_TRUE(view->ZoomEnabled());
    // The screen's own flag and the zoom component must agree, as the component is what acts on
    // the picture.
    EXPECT_TRUE(view->rectZoom->isEnable());
    view->SetZoomEnable(false);
    EXPECT_FALSE(view->rectZoom->isEnable());
}

TEST_F(PostSharingViewTest, TheBackKeyIsIgnoredDuringTheFlashAndClosesTheScreenAfterIt) {
    std::vector<std::string> steps;
    Engine::Task<void> flow = WaitForFlash(view, steps, std::make_shared<int>(1));
    // One frame is enough for the flash to be under way before the back key is pressed.
    clock.AdvanceFrames(1);
    EXPECT_TRUE(view->IsAnimating());
    EXPECT_TRUE(Shown(view->flushImageCanvas));
    layers->OnBack();
    clock.AdvanceSeconds(0.2);
    EXPECT_FALSE(Closed(view)) << "the back key during the flash";
    EXPECT_GT(view->flushImageCanvas->alpha(), 0.5f) << "near the peak of the flash";

    // The checks fall at about 0.2, 0.4 and 0.6 s: near the peak, in the pause after it, and past
    // the end. A change to the flash's timing must keep it ending between the last two.
    clock.AdvanceSeconds(0.2);
    EXPECT_TRUE(view->IsAnimating()) << "0.4 s in: still in its pause";
    EXPECT_FALSE(flow.IsCompleted());
    clock.AdvanceSeconds(0.2);
    // The waiting flow is resumed and run to its end within the clock step that finishes the
    // flash.
    EXPECT_TRUE(flow.IsCompletedSuccessfully());
    EXPECT_EQ(steps, (std::vector<std::string>{"flash", "after"}));
    EXPECT_FALSE(view->IsAnimating());
    EXPECT_FALSE(Shown(view->flushImageCanvas));

    // The same key now works, so it was the running flash that held it off and not a lasting lock.
    layers->OnBack();
    clock.AdvanceSeconds(0.3);
    EXPECT_TRUE(Closed(view));
}

TEST_F(PostSharingViewTest, AScreenDestroyedDuringTheFlashEndsTheWaitingFlowThere) {
    std::vector<std::string> steps;
    auto held = std::make_shared<int>(1);
    // The weak pointer watches the value without keeping it alive, so it expires as soon as the
    // flow lets go of it.
    std::weak_ptr<int> heldByTheFlow = held;
    // Moving the pointer leaves the coroutine's frame as the sole owner; a copy kept here would
    // stop the weak pointer from ever expiring.
    Engine::Task<void> flow = WaitForFlash(view, steps, std::move(held));
    clock.AdvanceSeconds(0.1);
    // The screen must go while the flow is still waiting, or the test would prove nothing.
    ASSERT_FALSE(flow.IsCompleted());
    view->Dispose();
    // Longer than the whole flash, so a flow that could still go on would have done so by now.
    clock.AdvanceSeconds(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"flash"})) << "the flow does not go on";
    EXPECT_TRUE(heldByTheFlow.expired()) << "the waiting flow's frame is gone, not left waiting for ever";
    EXPECT_FALSE(flow.IsCompletedSuccessfully());
}

TEST_F(PostSharingViewTest, ASecondFlashWhileOneRunsWaitsForTheSameEnd) {
    std::vector<std::string> first, second;
    Engine::Task<void> a = WaitForFlash(view, first, nullptr);
    clock.AdvanceSeconds(0.3);
    Engine::Task<void> b = WaitForFlash(view, second, nullptr);
    // At 0.6 s the first flash is over. A second one started afresh at 0.3 s would still be
    // running, since a flash takes more than 0.4 s, so both being done shows that they share one
    // end.
    clock.AdvanceSeconds(0.3);
    EXPECT_TRUE(a.IsCompletedSuccessfully());
    EXPECT_TRUE(b.IsCompletedSuccessfully());
    EXPECT_FALSE(view->IsAnimating());
}

TEST_F(PostSharingViewTest, AShopPostHidesTheCaptureButtonsAndKeepsTheMovieButtonUntouched) {
    view->SetupShopPost();
    EXPECT_TRUE(view->IsShopPost());
    EXPECT_FALSE(Shown(view->takeImageButton));
    EXPECT_FALSE(Shown(view->takeMovieButton));
    EXPECT_TRUE(Shown(view->itemListButton));
    // Set to false directly first: a call that got through to the button would turn it on, and the
    // check below would see it.
    view->takeMovieButton->SetInteractable(false);
    view->SetInteractableTakeMovieButton(true);
    EXPECT_FALSE(view->takeMovieButton->interactable()) << "a shop post's hidden button is left alone";
    EXPECT_FALSE(Shown(view->takeMovieButton));
}

TEST_F(PostSharingViewTest, AnOwnedPostSwitchesTheMovieButtonAndLeavesTheShopState) {
    view->SetupShopPost();
    // Setting up the watermark is what takes the screen out of the shop state, after which the
    // movie button follows its switch again.
    SetupWatermark(*view, "Mio", "mio01", std::nullopt, false, false);
    EXPECT_FALSE(view->IsShopPost());
    view->SetInteractableTakeMovieButton(false);
    EXPECT_FALSE(view->takeMovieButton->interactable());
    view->SetInteractableTakeMovieButton(true);
    EXPECT_TRUE(view->takeMovieButton->interactable());
}

TEST_F(PostSharingViewTest, TheWatermarkIsMadeOnceUnderTheSurfaceAndDestroyedWhenTheScreenCloses) {
    PostSharingWatermark* strip = SetupWatermark(*view, "Mio", "mio01", std::nullopt, false, false);
    ASSERT_NE(strip, nullptr);
    // The strip hangs under the capture's canvas root, from where it is drawn into the texture
    // that the screen's watermark image shows.
    EXPECT_EQ(strip->transform()->parent(), capture->CanvasRoot());
    EXPECT_EQ(strip->userIdText->text(), "ID:@mio01");
    EXPECT_EQ(view->watermarkImage->texture(), capture->RenderTex().get());
    EXPECT_FALSE(Shown(view->watermarkImage)) << "shown only while a still is taken";
    view->ShowWatermark(true);
    EXPECT_TRUE(Shown(view->watermarkImage));

    // The other user, the origin and the mix flag all differ, so the reused strip must take the
    // new values as well as stay single.
    view->SetupWatermark(capture->CanvasRoot(), "Sora", "sora01", "Mio", true, false, capture->RenderTex());
    EXPECT_EQ(view->Watermark(), strip) << "set up again, not made twice";
    EXPECT_EQ(capture->CanvasRoot()->childCount(), 1);
    EXPECT_EQ(strip->userIdText->text(), "ID:@sora01");

    Keep(strip);
    view->Close(false);
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(Closed(view));
    // Closing the screen destroys the strip too, although its parent is the capture's root;
    // otherwise strips would pile up there from one screen to the next.
    EXPECT_FALSE(strip->IsAlive());
}

TEST_F(PostSharingViewTest, ATapOnThePictureClosesTheScreen) {
    // No button is clicked: the tap detector alone leads to the close.
    Tap();
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(Closed(view));
}

}  // namespace
}  // namespace PostSharingTesting
