/*
 * Checks how the crop frame sizes, moves and scales a picture, and what it reports at the end.
 * Most tests call the drag and pinch handlers directly with made-up events, then read position and
 * scale from the image's rect. The last one sends touches through the screen input instead.
 * Position limits follow from the scale, so each pinch also decides how far a drag may go.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ProfileLinkDialogsFixture.h"
#include "app/ui/control/ExButton.h"
#include "app/utility/input/PinchProcessor.h"
#include "app/utility/input/ScreenInput.h"
#include "app/utility/input/SwipeProcessor.h"
#include "engine/input/EnhancedTouch.h"
#include "engine/scene/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RawImage.h"

namespace ProfileLinkDialogsTesting {
namespace {

using Tamsine::Input::PinchEventData;
using Tamsine::Input::PinchStatus;
using Tamsine::Input::SwipeEventData;
using Tamsine::Input::SwipeStatus;

class ProfileThumbEditTest : public ProfileLinkDialogsFixture {
protected:
    // The crop frame over a picture of that size.
    ProfileThumbEditView* OpenCrop(int width, int height) {
        auto* crop = Open<ProfileThumbEditView>(Tamsine::SubLayerType::ProfileIconEditView);
        // Null is returned untouched when the layer did not open, and the tests assert on it.
        if (crop) crop->Setup(Engine::Texture2D::Create(width, height));
        return crop;
    }
    static void Drag(ProfileThumbEditView& crop, float dx, float dy) {
        // Only the movement matters here; it fills both of the last two vectors and the one before
        // them stays zero.
        crop.OnDrag(SwipeEventData(SwipeStatus::Running, 1, {}, {dx, dy}, {dx, dy}));
    }
    static void Pinch(ProfileThumbEditView& crop, float delta) { crop.OnPinch(PinchEventData(PinchStatus::Running, {}, delta)); }
    static Engine::Vector2 Position(const ProfileThumbEditView& crop) { return crop.thumbImageRect->anchoredPosition(); }
    static float Scale(const ProfileThumbEditView& crop) { return crop.thumbImageRect->localScale().x; }
};

TEST_F(ProfileThumbEditTest, ThePicturesShorterSideFillsTheFrame) {
    // The factor is 700 divided by the shorter side. For 1000 x 1500 it is 0.7, giving 700 x 1050;
    // for 1 x 4000 it is 700, giving 700 x 2800000.
    struct Case {
        int width, height;
        Engine::Vector2 shown;
    } cases[] = {
        {1000, 1500, {700, 1050}},
        {1500, 1000, {1050, 700}},
        {256, 256, {700, 700}},
        {1, 4000, {700, 2800000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        auto* crop = OpenCrop(c.width, c.height);
        ASSERT_NE(crop, nullptr);
        EXPECT_EQ(crop->thumbImageRect->sizeDelta(), c.shown);
        EXPECT_EQ(Position(*crop), Engine::Vector2(0, 0));
        EXPECT_FLOAT_EQ(Scale(*crop), 1);
        EXPECT_NE(crop->thumbImage->texture(), nullptr);
        crop->Dispose();
        clock.Advance();
    }
}

TEST_F(ProfileThumbEditTest, NoPictureClosesTheFrame) {
    auto* crop = Open<ProfileThumbEditView>(Tamsine::SubLayerType::ProfileIconEditView);
    ASSERT_NE(crop, nullptr);
    crop->Setup(nullptr);
    // The closing takes time, so Closed is read only after half a second.
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(crop->Closed());
}

TEST_F(ProfileThumbEditTest, DragsStopWhereAnEdgeWouldEnterTheFrame) {
    auto* crop = OpenCrop(1000, 1500);
    ASSERT_NE(crop, nullptr);
    // 700 x 1050 under a 700 frame: no room sideways, 175 up and down.
    struct Step {
        float dx, dy;
        Engine::Vector2 after;
    } steps[] = {
        {0, 100, {0, 100}}, {0, 100, {0, 175}}, {40, 0, {0, 175}}, {-40, -1000, {0, -175}}, {0, 25, {0, -150}},
    };
    // The steps build on each other. 100 + 100 stops at 175, and 175 - 1000 stops at -175. The
    // last step of 25 then lands on -150, which shows that movement beyond the edge is not
    // remembered.
    for (const auto& s : steps) {
        Drag(*crop, s.dx, s.dy);
        EXPECT_EQ(Position(*crop), s.after) << s.dx << ", " << s.dy;
    }
}

TEST_F(ProfileThumbEditTest, PinchesKeepTheScaleBetweenCoveringTheFrameAndFiveTimes) {
    auto* crop = OpenCrop(1000, 1500);
    ASSERT_NE(crop, nullptr);
    // Already at the smallest scale, so nothing changes.
    Pinch(*crop, -50);
    EXPECT_FLOAT_EQ(Scale(*crop), 1);
    // A delta of 100 adds 1 to the scale. Reaching 2 and not 1.5 shows that the refused -50 was
    // not carried over.
    Pinch(*crop, 100);
    EXPECT_FLOAT_EQ(Scale(*crop), 2);
    // At twice the size the picture is 1400 wide: 350 of room on each side.
    Drag(*crop, 1000, 0);
    EXPECT_FLOAT_EQ(Position(*crop).x, 350);
    Pinch(*crop, 10000);
    EXPECT_FLOAT_EQ(Scale(*crop), 5);
    EXPECT_FLOAT_EQ(crop->thumbImageRect->localScale().y, 5);
    // Shrinking again pulls the picture back over the frame.
    Pinch(*crop, -10000);
    EXPECT_FLOAT_EQ(Scale(*crop), 1);
    // At scale 1 there is no room sideways, so the offset of 350 has to go back to 0 together with
    // the scale.
    EXPECT_EQ(Position(*crop), Engine::Vector2(0, 0));
    EXPECT_FLOAT_EQ(crop->thumbImageRect->localScale().z, 1);
}

TEST_F(ProfileThumbEditTest, DoneReportsTheFrameAtTheScaleOfTheCroppedSquare) {
    auto* crop = OpenCrop(1000, 1500);
    ASSERT_NE(crop, nullptr);
    std::vector<ProfileThumbEditView::EditData> ends;
    auto subscription = crop->OnEditEndObservable().Subscribe([&](const auto& data) { ends.push_back(data); });
    Tap(crop->editEndButton.Get());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].CenterPos, Engine::Vector2(0, 0));
    // Screen units are multiplied by 256 / 700: the 700 x 1050 picture becomes 256 x 384, and the
    // 700 frame becomes 256.
    EXPECT_EQ(ends[0].TotalSize, Engine::Vector2(256, 384));
    EXPECT_EQ(ends[0].TrimSize, Engine::Vector2(256, 256));

    Pinch(*crop, 100);
    // At scale 2 the picture is 1400 x 2100, which leaves 350 sideways and 700 up and down. The
    // drag is cut to (350, -700), and 350 x 256 / 700 gives 128.
    Drag(*crop, 1000, -1000);
    Tap(crop->editEndButton.Get());
    ASSERT_EQ(ends.size(), 2u);
    // Twice 700 x 1050 at the right edge and the bottom: 350 and -700 screen units off centre.
    EXPECT_FLOAT_EQ(ends[1].CenterPos.x, 128);
    EXPECT_FLOAT_EQ(ends[1].CenterPos.y, -256);
    EXPECT_FLOAT_EQ(ends[1].TotalSize.x, 512);
    EXPECT_FLOAT_EQ(ends[1].TotalSize.y, 768);
    // The frame itself doesn't scale with the picture, so the trimmed size stays the same after
    // the pinch.
    EXPECT_EQ(ends[1].TrimSize, Engine::Vector2(256, 256));
    subscription.Dispose();
}

TEST_F(ProfileThumbEditTest, AScreenSwipeMovesThePicture) {
    Engine::GameObject* screenInput = Engine::GameObject::Create("Screen Input");
    screenInput->AddComponent<Tamsine::Input::ScreenInput>();
    auto* crop = OpenCrop(1000, 1500);
    ASSERT_NE(crop, nullptr);
    // One finger up the screen in steps of 40, well past the 175 of room.
    const auto swipe = [&] {
        Engine::Vector2 at{375, 400};
        // The first frame only puts the finger down; the other 11 move it by 40 each, 440 in all,
        // against 175 of room.
        for (int frame = 0; frame < 12; ++frame) {
            Engine::Touch touch;
            touch.fingerId = 1;
            touch.phase = frame == 0 ? Engine::TouchPhase::Began : Engine::TouchPhase::Moved;
            touch.startPosition = {375, 400};
            const Engine::Vector2 next = frame == 0 ? at : at + Engine::Vector2(0, 40);
            touch.deltaPosition = next - at;
            touch.position = at = next;
            Engine::EnhancedTouch::ReplaceActiveTouches(std::vector<Engine::Touch>{touch});
            // Each touch state gets a frame of its own, otherwise the next one would replace it
            // before the input was read.
            clock.Advance();
        }
        // The finger lifts where it last was and under the same id, so it ends the same swipe. The
        // empty list after it is a frame without touches.
        Engine::Touch up;
        up.fingerId = 1;
        up.phase = Engine::TouchPhase::Ended;
        up.position = at;
        up.startPosition = {375, 400};
        Engine::EnhancedTouch::ReplaceActiveTouches(std::vector<Engine::Touch>{up});
        clock.Advance();
        Engine::EnhancedTouch::ReplaceActiveTouches(std::vector<Engine::Touch>{});
        clock.Advance();
    };
    swipe();
    EXPECT_FLOAT_EQ(Position(*crop).y, 175);
    EXPECT_FLOAT_EQ(Position(*crop).x, 0);
    // The replacement is made through a static call and so reaches beyond this test; nullopt is
    // passed at the end to withdraw it.
    Engine::EnhancedTouch::ReplaceActiveTouches(std::nullopt);
    Engine::Object::Destroy(screenInput);
    clock.Advance();
}

}  // namespace
}  // namespace ProfileLinkDialogsTesting
