/*
 * Opens the avatar view on a real camera rig and checks where drags, pinches and category changes
 * leave the cameras, the picture and its render texture. Drags go straight to the mover, while
 * pinches pass through the global stream it listens to, and the results are read back from the
 * rig. Tweens run on the fixture's clock, so a test must advance it before it reads a framing. A
 * pinch has an effect only after a first drag, which is why several tests begin with a drag of
 * zero.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/define/LayerDefine.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/post/PostCameraManager.h"
#include "app/ui/coord/CoordAvatar.h"
#include "app/ui/coord/CoordAvatarMover.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/utility/input/PinchProcessor.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/render/Camera.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/Image.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RawImage.h"
#include "tests/app/ui/UiKitFixture.h"

namespace CoordAvatarTesting {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Input::PinchEventData;
using Tamsine::Input::PinchStatus;
using Tamsine::UI::CoordAvatar;
using Tamsine::UI::CoordAvatarMover;

// The rig's position before a view opens. The body framing stays at this height, and the face
// framing is 2 higher, at y 1007.
constexpr Engine::Vector3 RigStart{0, 1005, -5};

class CoordAvatarTest : public UiKitTest::UiKitFixture {
protected:
    // Builds the rig that the views draw with. The 8 x 8 textures serve only until a view is set
    // up, and their size is far from any that the tests expect, so a leftover one would be
    // noticed.
    CoordAvatarTest() {
        Tamsine::LayerDefine::RegisterLayers();
        Tamsine::UI::CoordScreenTemplates::Register();
        rigObject = Engine::GameObject::Create("Rig");
        rig = rigObject->AddComponent<Tamsine::Post::PostCameraManager>();
        rig->Init(rigObject->transform(), [] { return Engine::RenderTexture::GetTemporary(8, 8, 32); });
        rigObject->transform()->SetLocalPosition(RigStart);
    }
    ~CoordAvatarTest() override {
        if (rigObject) Engine::Object::DestroyImmediate(rigObject.Get());
    }

    // Leaves the view in the state that the tests count from: the body framing of DRESS, at size 8
    // with the camera at RigStart. Setup has to come first, since it gives the view the rig that
    // SetCategory then moves.
    CoordAvatar* OpenView(Engine::Vector2 canvas = {750, 1334}, float list = CoordAvatar::ReferenceListHeight) {
        CoordAvatar* view = Keep(Await(layers->AddAsync<CoordAvatar>(LayerType::Back, SubLayerType::CoordAvatar)));
        view->Setup(rig, canvas, list);
        view->SetCategory(pb::DRESS, false);
        Settle();
        return view;
    }
    // Longer than the 0.3 s of a framing tween, so the camera is at rest afterwards.
    void Settle() { clock.AdvanceSeconds(0.4); }
    CoordAvatarMover& Mover(CoordAvatar* view) { return *view->coordAvatarMover.Get(); }
    static void Drag(CoordAvatarMover& mover, float dx, float dy) {
        Engine::PointerEventData data;
        data.SetDelta({dx, dy});
        mover.OnDrag(data);
    }
    // One event of the global pinch stream the mover listens to, as the gesture recogniser gives it.
    static void Pinch(float delta, PinchStatus status) {
        // Also checks that the hub took the event. With the hub switched off Feed returns false,
        // so that case has to call Feed itself.
        EXPECT_TRUE(Tamsine::Input::ScreenInput::Pinch().Feed(PinchEventData(status, {0, 0}, delta)));
    }
    Engine::Vector3 Camera() const { return rig->transform()->localPosition(); }
    float Size() const { return rig->MainCamera()->orthographicSize(); }
    // Every camera of the rig draws the one picture, so all four must read the same size.
    void ExpectAllCamerasAt(float size, const char* when) const {
        const auto cameras = rig->GetCameras();
        for (std::size_t i = 0; i < cameras.size(); ++i) {
            // A failed ASSERT leaves only this helper; the calling test goes on.
            ASSERT_NE(cameras[i], nullptr) << i;
            EXPECT_NEAR(cameras[i]->orthographicSize(), size, 1e-4) << "camera " << i << " " << when;
        }
    }

    Engine::ObjectRef<Engine::GameObject> rigObject;
    Tamsine::Post::PostCameraManager* rig = nullptr;
};

TEST_F(CoordAvatarTest, EachKindOfCategoryHasItsFramingAndKeepsTheUsersOwnWithinTheKind) {
    CoordAvatar* view = OpenView();
    CoordAvatarMover& mover = Mover(view);
    // The steps build on each other, because the mover remembers the framing between them.
    // Changing their order changes the expected values.
    struct Step {
        pb::ItemCategory category;
        bool faceOption;
        // A drag before choosing, in screen pixels.
        float dragX;
        float x, y, size;
    };
    // The face framing is 2 units above the start at size 3 (100 - 6.25 * 3 = 131.25 px a unit).
    const Step steps[] = {
        {pb::EYE, false, 0, 0, 1007, 3},
        {pb::LIP, false, -131.25f, 1, 1007, 3},  // same kind: the pan is kept
        {pb::DRESS, false, 0, 0, 1005, 8},
        {pb::EYE, false, 0, 0, 1007, 3},         // back to the face: its default again
        {pb::FACELINE, false, 0, 0, 1007, 3},
        {pb::FACELINE, true, 0, 0, 1005, 8},     // the adjust panel judges the whole body
        {pb::SPACE, false, 0, 0, 1005, 8},
        {pb::PLACE, false, -300, 0, 1005, 8},     // rooms always start over
        {pb::THEME_ALL, false, 0, 0, 1005, 8},
    };
    for (const Step& step : steps) {
        // The drag is made in the framing left by the step before. For LIP, -131.25 px at size 3
        // moves the camera by 1, which stays since EYE and LIP are the same kind. For PLACE, -300
        // px at size 8 would be 3 units, and the expected x of 0 shows that they are dropped.
        if (step.dragX != 0) Drag(mover, step.dragX, 0);
        view->SetCategory(step.category, step.faceOption);
        Settle();
        const std::string label = std::to_string(step.category) + (step.faceOption ? " adjust" : "");
        EXPECT_NEAR(Camera().x, step.x, 1e-3) << label;
        EXPECT_NEAR(Camera().y, step.y, 1e-3) << label;
        EXPECT_NEAR(Size(), step.size, 1e-3) << label;
    }
    EXPECT_EQ(mover.GetIndex(), CoordAvatarMover::ThemeIndex);
}

TEST_F(CoordAvatarTest, PanningStopsAtLimitsThatNarrowAsTheCameraZoomsIn) {
    CoordAvatarMover& mover = Mover(OpenView());
    // Moves nothing, but enables the pinches below.
    Drag(mover, 0, 0);
    struct Case {
        const char* name;
        float pinch;  // the pinch before the pans, in pixels
        // The size after the pinch, and how far from the start the camera may then be moved to
        // either side and up or down.
        float size, reachX, reachY;
    };
    // At size 8 a unit is 100 px; the pinch of 1e6 px runs into the closest zoom of the body.
    for (const Case& c : {Case{"default", 0, 8, 8, 8}, Case{"zoomed in", 1e6f, 2.5f, 2.5f, 5}}) {
        // A single End event applies its zoom and leaves no pinch running, so the drags that
        // follow are not blocked.
        if (c.pinch != 0) Pinch(c.pinch, PinchStatus::End);
        EXPECT_NEAR(Size(), c.size, 1e-4) << c.name;
        // The first drag asks for 10000 units at size 8 and is held at the limit. The second is
        // twice as long, so it reaches the opposite limit even if the mover had counted the first
        // in full.
        for (const auto& [dx, dy, x, y] : {std::tuple{-1e6f, -1e6f, c.reachX, RigStart.y + c.reachY},
                                          std::tuple{2e6f, 2e6f, -c.reachX, RigStart.y - c.reachY}}) {
            Drag(mover, dx, dy);
            EXPECT_NEAR(Camera().x, x, 1e-4) << c.name;
            EXPECT_NEAR(Camera().y, y, 1e-4) << c.name;
        }
    }
    // The face zooms closer, to 1.5, where the pan reaches as far as the body's closest zoom.
    mover.SetCategory(pb::EYE, false);
    Settle();
    Pinch(1e6f, PinchStatus::End);
    EXPECT_NEAR(Size(), 1.5f, 1e-4);
    Drag(mover, -1e6f, -1e6f);
    EXPECT_NEAR(Camera().x, 2.5f, 1e-4);
    EXPECT_NEAR(Camera().y, RigStart.y + 5, 1e-4);
}

TEST_F(CoordAvatarTest, ACameraNearTheCentreShowsCentredWhileTheNextDragGoesOnFromWhereItWas) {
    CoordAvatarMover& mover = Mover(OpenView());
    // 10 px at size 8 is 0.1 unit; the camera moves against the finger.
    Drag(mover, -10, -10);
    // The shown camera stays centred while ActualPos keeps the 0.1. Without that memory a slow
    // drag made of small steps would never leave the centre.
    EXPECT_FLOAT_EQ(Camera().x, 0);
    EXPECT_FLOAT_EQ(Camera().y, RigStart.y);
    EXPECT_NEAR(mover.ActualPos().x, 0.1f, 1e-5);
    EXPECT_NEAR(mover.ActualPos().y, RigStart.y + 0.1f, 1e-3);
    // Adds 0.15 to the remembered 0.1, which makes 0.25 and is far enough out to be shown. Counted
    // from the shown centre it would be 0.15.
    Drag(mover, -15, 0);
    EXPECT_NEAR(Camera().x, 0.25f, 1e-5);
    // The remembered framing is what was shown.
    EXPECT_NEAR(mover.LastSizeAndPos(CoordAvatarMover::FashionIndex)->Pos.x, 0.25f, 1e-5);
}

TEST_F(CoordAvatarTest, PinchesZoomOnlyOnceADragHasEnabledThemAndBlockDragsUntilTheyEnd) {
    CoordAvatar* view = OpenView();
    CoordAvatarMover& mover = Mover(view);
    // This pinch is ignored as a whole: the size stays and no scaling starts, so it cannot block
    // the drag that follows.
    Pinch(200, PinchStatus::Begin);
    EXPECT_FLOAT_EQ(Size(), 8) << "before the first drag";
    EXPECT_FALSE(mover.IsScaling());

    Drag(mover, 0, 0);
    // 100 px are one unit at size 8, so the size goes from 8 to 7. The pinch stays open until the
    // End below.
    Pinch(100, PinchStatus::Begin);  // 100 px at 100 px a unit
    ExpectAllCamerasAt(7, "after zooming in");
    EXPECT_NEAR(mover.LastSizeAndPos(CoordAvatarMover::FashionIndex)->Size, 7, 1e-4);
    Drag(mover, -300, 0);
    EXPECT_FLOAT_EQ(Camera().x, 0) << "drags wait for the pinch's end";
    // Far more than is needed to zoom out; the size stops at the 8 that it started with.
    Pinch(-1e7f, PinchStatus::Running);
    ExpectAllCamerasAt(8, "never wider than the default");
    Pinch(0, PinchStatus::End);
    Drag(mover, -100, 0);
    // Exactly 1, from the last 100 px. The 300 px dragged during the pinch are lost and not made
    // up for later, which would have given 4.
    EXPECT_NEAR(Camera().x, 1, 1e-4);

    // A screen over the editor switches the gesture hub off: no pinch starts, so none zooms.
    Tamsine::Input::ScreenInput::Enable = false;
    EXPECT_FALSE(Tamsine::Input::ScreenInput::Pinch().Feed(PinchEventData(PinchStatus::Begin, {0, 0}, 300)));
    ExpectAllCamerasAt(8, "with the hub off");
    // The switch is static, so it has to be turned on again for the pinches after it.
    Tamsine::Input::ScreenInput::Enable = true;

    // The finish screen switches pinching off.
    view->SetAvatarMoverEnable(false);
    // The hub still takes this event, as the helper checks, but the mover no longer reacts to it.
    Pinch(300, PinchStatus::Begin);
    ExpectAllCamerasAt(8, "with the mover off");
}

// Uses pinches with a delta of 0, so the size stays at 8 and each drag of 100 px is worth one
// unit.
TEST_F(CoordAvatarTest, APinchCutShortNoLongerBlocksDrags) {
    CoordAvatar* view = OpenView();
    CoordAvatarMover& mover = Mover(view);
    Drag(mover, 0, 0);
    Pinch(0, PinchStatus::Begin);
    Pinch(0, PinchStatus::Abort);
    Drag(mover, -100, 0);
    EXPECT_NEAR(Camera().x, 1, 1e-3) << "after Abort";

    // The view goes away mid-pinch and comes back: drags work again.
    Pinch(0, PinchStatus::Running);
    ASSERT_TRUE(mover.IsScaling());
    // Hiding the view has to end the running pinch, because its End event never comes here. The
    // drag then adds one unit to the one before.
    view->gameObject()->SetActive(false);
    view->gameObject()->SetActive(true);
    Drag(mover, -100, 0);
    EXPECT_NEAR(Camera().x, 2, 1e-3) << "after the view was shown again";
}

TEST_F(CoordAvatarTest, AFramingTweensOverThreeTenthsOfASecondAndANewOneStopsTheOldOne) {
    CoordAvatar* view = OpenView();
    view->SetCategory(pb::EYE, false);
    // Half of the tween's time: size and height must both lie strictly between the body framing
    // and the face framing, which shows that the camera neither jumps nor waits.
    clock.AdvanceSeconds(0.15);
    EXPECT_GT(Size(), 3.01f);
    EXPECT_LT(Size(), 7.99f);
    EXPECT_GT(Camera().y, RigStart.y);
    EXPECT_LT(Camera().y, RigStart.y + 2);
    view->SetCategory(pb::DRESS, false);
    // Counted from the second change. A first tween still at work would pull the cameras towards
    // size 3 and the raised height.
    clock.AdvanceSeconds(0.31);
    ExpectAllCamerasAt(8, "after the framing");
    EXPECT_NEAR(Camera().y, RigStart.y, 1e-4);
    EXPECT_FALSE(Mover(view).Animation().IsActive());
}

TEST_F(CoordAvatarTest, ThePictureGrowsToTheRoomAboveTheListNeverShrinksAndStretchesKeepingItsAspect) {
    CoordAvatar* sizing = OpenView();
    struct Case {
        Engine::Vector2 canvas;
        float top;
        Engine::Vector2 size;
    };
    // The list takes 414, so a canvas of 1624 leaves 1210 and the width grows with it to about
    // 986.4. At 1334 just the template's 920 is left, and a top inset of 44 does not make the
    // picture smaller.
    for (const Case& c : {Case{{750, 1334}, 0, {750, 920}}, Case{{750, 1334}, 44, {750, 920}},
                          Case{{750, 1624}, 0, {750.0f * 1210 / 920, 1210}}}) {
        Tamsine::AbstractSubLayer::SetStaticMethod(nullptr, {c.top, 0, 0, 0});
        // A new box for each case, so that no case starts from the size of the one before.
        Engine::GameObject* box = Engine::GameObject::CreateUI("box", sizing->transform());
        auto* rect = static_cast<Engine::RectTransform*>(box->transform());
        rect->SetSizeDelta({750, 920});
        sizing->CalcTextureSize(rect, c.canvas, CoordAvatar::ReferenceListHeight);
        EXPECT_NEAR(rect->sizeDelta().x, c.size.x, 1e-2) << c.canvas.y << " " << c.top;
        EXPECT_NEAR(rect->sizeDelta().y, c.size.y, 1e-2) << c.canvas.y << " " << c.top;
    }
    // The insets are static and would otherwise carry over into the rest of this test and into
    // others.
    Tamsine::AbstractSubLayer::SetStaticMethod(nullptr, {});

    CoordAvatar* view = sizing;
    view->CalcTextureSize(static_cast<Engine::RectTransform*>(view->rawAvatarRender->transform()), {750, 1334}, 414);
    auto* picture = static_cast<Engine::RectTransform*>(view->rawAvatarRender->transform());
    const Engine::Vector3 home = view->avatarRenderParent->localPosition();
    // Stretching by height: 920 + 62 = 982, and the width follows to about 800.5. The parent moves
    // down by half of the growth, 31.
    view->StretchRenderTexture(62, false);
    EXPECT_NEAR(picture->sizeDelta().x, 750.0f * 982 / 920, 1e-2);
    EXPECT_FLOAT_EQ(picture->sizeDelta().y, 982);
    EXPECT_FLOAT_EQ(view->avatarRenderParent->localPosition().y, home.y - 31);
    view->ResetStretch();
    EXPECT_FLOAT_EQ(picture->sizeDelta().y, 920);
    EXPECT_FLOAT_EQ(view->avatarRenderParent->localPosition().y, home.y);
    // Stretching by width: 750 + 50 = 800, and the height follows to about 981.3. Here the parent
    // stays in place.
    view->StretchRenderTexture(50, true);
    EXPECT_FLOAT_EQ(picture->sizeDelta().x, 800);
    EXPECT_NEAR(picture->sizeDelta().y, 920.0f * 800 / 750, 1e-2);
    EXPECT_FLOAT_EQ(view->avatarRenderParent->localPosition().y, home.y);
    view->ResetStretch();
    EXPECT_FLOAT_EQ(picture->sizeDelta().x, 750);
}

TEST_F(CoordAvatarTest, TheRigDrawsAtThePicturesSizeWhileOpenAndGetsThePostFactoryBackOnClose) {
    CoordAvatar* view = OpenView();
    ASSERT_NE(rig->MainRenderTexture(), nullptr);
    EXPECT_EQ(rig->MainRenderTexture()->width(), 750);
    EXPECT_EQ(rig->MainRenderTexture()->height(), 920);
    EXPECT_EQ(view->rawAvatarRender->texture(), rig->MainRenderTexture().get());
    view->Close(false);
    clock.AdvanceSeconds(0.5);
    // After closing, the rig draws at 750 x 1084, which is neither the picture's 920 nor the 8 x 8
    // given to Init.
    EXPECT_EQ(rig->MainRenderTexture()->width(), 750);
    EXPECT_EQ(rig->MainRenderTexture()->height(), 1084);
}

TEST_F(CoordAvatarTest, ANewCanvasSizeGivesTheRigANewTextureOfTheNewPictureSizeAndKeepsTheFraming) {
    CoordAvatar* view = OpenView();
    CoordAvatarMover& mover = Mover(view);
    // Moves away from the default first, x to 1.5 and then the size to 7, so that a resize which
    // resets the framing would show.
    Drag(mover, -150, 40);
    Pinch(100, PinchStatus::End);
    const Engine::Vector3 camera = Camera();
    const float size = Size();
    const Engine::Vector3 actual = mover.ActualPos();
    auto* picture = static_cast<Engine::RectTransform*>(view->rawAvatarRender->transform());
    struct Case {
        const char* name;
        int width, height;
        // The picture grows into the height above the list, keeping the template's aspect.
        float pictureWidth, pictureHeight;
    };
    const Case cases[] = {
        {"taller window", 750, 1624, 750.0f * 1210 / 920, 1210},
        // Too low to grow: the template size.
        {"turned to landscape", 1624, 750, 750, 920},
        {"taller again", 750, 1624, 750.0f * 1210 / 920, 1210},
        {"back to the reference", 750, 1334, 750, 920},
    };
    // The cases run on the same view, so growing, returning to the template size and growing again
    // are all covered. The texture is fetched anew each time, since every resize has to replace
    // it.
    for (const Case& c : cases) {
        Engine::Screen::SetResolution(c.width, c.height);
        clock.Advance();
        clock.Advance();
        EXPECT_NEAR(picture->sizeDelta().x, c.pictureWidth, 1e-2) << c.name;
        EXPECT_NEAR(picture->sizeDelta().y, c.pictureHeight, 1e-2) << c.name;
        const auto texture = rig->MainRenderTexture();
        ASSERT_NE(texture, nullptr) << c.name;
        // Texture sizes are whole pixels, with the fraction cut off: 986.4 becomes 986.
        EXPECT_EQ(texture->width(), static_cast<int>(c.pictureWidth)) << c.name;
        EXPECT_EQ(texture->height(), static_cast<int>(c.pictureHeight)) << c.name;
        EXPECT_EQ(view->rawAvatarRender->texture(), texture.get()) << c.name;
        EXPECT_EQ(Camera(), camera) << c.name;
        ExpectAllCamerasAt(size, c.name);
        EXPECT_EQ(mover.ActualPos(), actual) << c.name;
    }
}

TEST_F(CoordAvatarTest, TheBackdropTakesThePalettesWhiteOrBlack) {
    CoordAvatar* view = OpenView();
    struct Case {
        const char* name;
        std::function<void()> palette;
        Engine::Color white, black;
    };
    const Case cases[] = {
        {"the app's palette",
         [] {
             ASSERT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
             // Its own entries, not the fallbacks of a palette without them.
             EXPECT_TRUE(Engine::ColorPaletteStore::GetColor("White").has_value());
             EXPECT_TRUE(Engine::ColorPaletteStore::GetColor("Black").has_value());
         },
         Engine::Color::white(), Engine::Color::black()},
        {"a tinted palette",
         [] {
             // Both colours are slightly off pure white and black, so a fallback used by mistake
             // would fail the comparison.
             auto palette = std::make_shared<Engine::ColorPalette>("Tinted");
             palette->SetColor("White", {0.96f, 0.94f, 0.9f, 1});
             palette->SetColor("Black", {0.1f, 0.1f, 0.15f, 1});
             Engine::ColorPaletteStore::SetActivePalette(palette);
         },
         {0.96f, 0.94f, 0.9f, 1}, {0.1f, 0.1f, 0.15f, 1}},
        {"no palette", [] { Engine::ColorPaletteStore::SetActivePalette(std::shared_ptr<Engine::ColorPalette>()); }, Engine::Color::white(),
         Engine::Color::black()},
    };
    for (const Case& c : cases) {
        c.palette();
        // Black is set twice, so that the change back from white is checked too. The view was
        // opened before the palettes changed, so the colour has to be looked up at each call.
        for (const bool white : {false, true, false}) {
            view->SetBackgroundColor(white);
            EXPECT_EQ(view->background->color(), white ? c.white : c.black) << c.name << (white ? " white" : " black");
        }
    }
}

}  // namespace
}  // namespace CoordAvatarTesting
