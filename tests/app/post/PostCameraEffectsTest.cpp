/*
 * Builds the PostCameraManager camera set on a small pooled texture and checks its blur, filter
 * and capture work, partly through object state and partly by drawing coloured squares and reading
 * pixels back. A test picks a filter and a blur type, which wires the materials and may take a
 * blur capture at once; Shoot then draws the picture and At reads it. The fixture makes a fresh
 * rig for every test and destroys it afterwards. Pool counts are compared with the number noted
 * before Init, so a texture that is not given back shows up as a difference.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/define/LayerDefine.h"
#include "app/post/PostCameraManager.h"
#include "app/post/rendering/PostBlurBlendFrontCamera.h"
#include "app/post/rendering/PostEffectCamera.h"
#include "engine/core/TestClock.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/ColorMatrixPass.h"
#include "engine/render/GaussianBlurPass.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "tests/engine/render/DrawTestSupport.h"

namespace PostCameraEffectsTesting {

using Engine::Color32;
using Engine::LayerMask;
using Tamsine::Post::PostCameraManager;
using Tamsine::Post::Rendering::PostBlurBlendFrontCamera;
using Tamsine::Post::Rendering::PostEffectCamera;
constexpr auto None = pb::BlurOption_BlurTypeEnum_NONE;
constexpr auto BackBlur = pb::BlurOption_BlurTypeEnum_BACK_BLUR;
constexpr auto FrontBlur = pb::BlurOption_BlurTypeEnum_FRONT_BLUR;

// 64 pixels for 16 units: 4 pixels a unit, the camera at the origin (column and row 32).
constexpr int Side = 64;
// Passed to the manager as a factory: Init calls it for the main and the back texture, and
// ChangeRenderTexture for their replacements. Since it draws on the temporary pool,
// temporariesInUse() can count them.
std::shared_ptr<Engine::RenderTexture> PictureTexture() { return Engine::RenderTexture::GetTemporary(Side, Side, 32); }

// Red and blue swapped: a filtered pixel is told from an unfiltered one at a glance.
std::shared_ptr<Engine::Material> SwapFilter() {
    auto filter = Engine::Material::Create(Engine::Shader::Find(Engine::Shader::ColorMatrixName));
    // Three rows of four, one row for each output channel. Row 0 picks input blue (index 2), row 2
    // picks input red (2 * 4 + 0 = index 8), and the zeros in the last column add no constant, so
    // transparent black stays as it is.
    const float swap[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            filter->SetFloat(Engine::ColorMatrixPass::PropertyName(row, column), swap[row * 4 + column]);
    return filter;
}

// Its own inverse, so the same call turns an expected colour into its filtered form and a filtered
// pixel back into the plain one. Alpha is left alone, as in the filter.
Color32 Swapped(Color32 c) { return {c.b, c.g, c.r, c.a}; }

class PostCameraEffectsTest : public ::testing::Test {
protected:
    // The layers are registered before Init and before any square is added, because both work with
    // layers that are looked up by name.
    void SetUp() override {
        Tamsine::LayerDefine::RegisterLayers();
        Engine::CameraRenderer::Install(false);
        // Must be read before Init, which takes two pooled textures; the tests then expect
        // pooledBefore + 2.
        pooledBefore = Engine::RenderTexture::temporariesInUse();
        root = Engine::GameObject::Create("Rig");
        manager = root->AddComponent<PostCameraManager>();
        manager->Init(root->transform(), &PictureTexture);
        manager->SetCameraPosition({0, 0, 0});
        // One pixel at this width: a soft edge reaches three pixels out.
        manager->BlurEffectEffectMaterial()->SetFloat(Engine::GaussianBlurPass::SigmaProperty, 1);
        manager->BlurEffectEffectMaterial()->SetFloat(Engine::GaussianBlurPass::ReferenceWidthProperty, Side);
    }
    // A test that destroys the rig itself sets root to null, which keeps the rig from being
    // destroyed a second time here.
    void TearDown() override {
        if (root) Engine::Object::DestroyImmediate(root);
    }
    // A square `units` wide centred at (x, y).
    Engine::SpriteRenderer* AddSquare(const char* name, Color32 color, float x, float y, const char* layer, int order,
                                      int units = 4) {
        // Parented to the rig so that the squares go away with it in TearDown.
        auto* go = Engine::GameObject::Create(name, root->transform());
        go->transform()->SetPosition({x, y, 0});
        go->SetLayer(LayerMask::NameToLayer(layer));
        auto* renderer = go->AddComponent<Engine::SpriteRenderer>();
        // The sprite has one texture pixel per world unit, so a texture of 4 by 4 pixels covers 4
        // units, which is 16 columns of the 64 pixel picture.
        renderer->SetSprite(DrawTest::SpriteOf(DrawTest::Solid(units, units, color), 1));
        renderer->SetSortingOrder(order);
        return renderer;
    }
    // Asks the manager for the texture on every call, so it reads the current one even after
    // ChangeRenderTexture.
    Color32 At(int x, int y) const { return DrawTest::PixelAt(*manager->MainRenderTexture(), x, y); }

    // The size animation is stepped by hand through this clock, which lets a test look at it
    // halfway.
    Engine::TestClock clock;
    int pooledBefore = 0;
    Engine::GameObject* root = nullptr;
    PostCameraManager* manager = nullptr;
};

TEST_F(PostCameraEffectsTest, EachCameraCarriesItsEffectAndTheMaterialsLoadOnce) {
    ASSERT_NE(manager->BackEffectCamera(), nullptr);
    ASSERT_NE(manager->MainEffectCamera(), nullptr);
    ASSERT_NE(manager->FrontBlurBlendFrontCamera(), nullptr);
    EXPECT_EQ(manager->BackEffectCamera()->camera(), manager->BackgroundCamera());
    // The back effect and the front blend share one blur material, so the sigma set in SetUp
    // reaches both blurs.
    EXPECT_EQ(manager->BackEffectCamera()->material(), manager->BlurEffectEffectMaterial());
    // With no filter set the main camera has nothing to apply.
    EXPECT_EQ(manager->MainEffectCamera()->material(), nullptr);
    EXPECT_EQ(manager->FrontBlurBlendFrontCamera()->blurEffectMaterial(), manager->BlurEffectEffectMaterial());
    EXPECT_EQ(manager->FrontBlurBlendFrontCamera()->overlayBlendMaterial(), manager->OverlayBlendMaterial());
    EXPECT_EQ(manager->FrontBlurBlendFrontCamera()->blendTexture(), manager->BackRenderTexture());
    EXPECT_EQ(manager->BlurEffectEffectMaterial()->shader()->name(), "PostEffect/BlurEffect");
    EXPECT_EQ(manager->OverlayBlendMaterial()->shader()->name(), "PostEffect/OverlayBlend");
    // The canvas camera carries no effect, which is why what it draws is not touched by the
    // filter.
    EXPECT_EQ(manager->CanvasCamera()->gameObject()->GetComponent<PostEffectCamera>(), nullptr);

    // The blend keeps its own pointer to the back texture, so replacing the textures has to update
    // that pointer too.
    manager->ChangeRenderTexture(&PictureTexture);
    EXPECT_EQ(manager->FrontBlurBlendFrontCamera()->blendTexture(), manager->BackRenderTexture())
        << "the blend follows the new back texture";
}

// A colour set on "MainCam" lasts until settings are applied again; None and FrontBlur put
// transparent black back, BackBlur (which clears nothing) leaves it.
TEST_F(PostCameraEffectsTest, TheBackgroundColourLastsUntilSettingsAreAppliedAgain) {
    const Engine::Color grey{0.5f, 0.5f, 0.5f, 1};
    struct Case {
        pb::BlurOption_BlurTypeEnum type;
        bool keeps;
    } cases[] = {{None, false}, {BackBlur, true}, {FrontBlur, false}};
    // All cases run on one manager, so every type but the first is applied over the settings of
    // the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(pb::BlurOption_BlurTypeEnum_Name(c.type));
        manager->MainCamera()->SetBackgroundColor(grey);
        manager->SetPostBlurType(c.type, false);
        EXPECT_EQ(manager->MainCamera()->backgroundColor(), c.keeps ? grey : Engine::Color(0, 0, 0, 0));
        manager->MainCamera()->SetBackgroundColor(grey);
        // Changing the texture applies the settings again for the current blur type, with the same
        // effect on the colour as SetPostBlurType.
        manager->ChangeRenderTexture(&PictureTexture);
        EXPECT_EQ(manager->MainCamera()->backgroundColor(), c.keeps ? grey : Engine::Color(0, 0, 0, 0));
        // Set after the settings, it shows.
        manager->MainCamera()->SetBackgroundColor(grey);
        // Only None is drawn here: under BackBlur the main camera clears nothing, and under
        // FrontBlur it clears the back texture, not the picture that is read.
        if (c.type == None) {
            manager->Shoot();
            // Half of 255 is 127.5, so the tolerance of 1 accepts either rounding. Pixel (2, 2)
            // has no square on it.
            EXPECT_PIXEL(*manager->MainRenderTexture(), 2, 2, Color32(128, 128, 128, 255), 1);
        }
    }
    // Three texture changes have happened by now; the count stays at two only if the replaced pair
    // was returned every time.
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), pooledBefore + 2);
}

TEST_F(PostCameraEffectsTest, TheFilterSitsOnTheLastPassBeforeTheCanvasForEachBlurType) {
    auto filter = SwapFilter();
    // Set once, before the loop, so the manager itself has to move the filter between the cameras
    // as the blur type changes.
    manager->SetPostEffectMaterial(filter);
    struct Case {
        pb::BlurOption_BlurTypeEnum type;
        // None comes again after FrontBlur to show that the filter moves back to the main camera
        // and leaves the blend.
        bool onMain;
    } cases[] = {{None, true}, {BackBlur, true}, {FrontBlur, false}, {None, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(pb::BlurOption_BlurTypeEnum_Name(c.type));
        manager->SetPostBlurType(c.type, false);
        EXPECT_EQ(manager->MainEffectCamera()->material(), c.onMain ? filter : nullptr);
        // Without a material the effect would only copy its input, so the component is switched
        // off under FrontBlur.
        EXPECT_EQ(manager->MainEffectCamera()->enabled(), c.onMain) << "a plain copy is left out";
        EXPECT_EQ(manager->FrontBlurBlendFrontCamera()->postEffectMaterial(), c.onMain ? nullptr : filter);
    }
    // The filter is removed while it sits on the front blend; neither camera may keep it.
    manager->SetPostBlurType(FrontBlur, false);
    manager->SetPostEffectMaterial(nullptr);
    EXPECT_EQ(manager->FrontBlurBlendFrontCamera()->postEffectMaterial(), nullptr);
    EXPECT_EQ(manager->MainEffectCamera()->material(), nullptr);
}

// Only the layer the blur type names is soft; the avatars stay sharp and the decorations are never
// filtered, while the filter maps everything else.
TEST_F(PostCameraEffectsTest, ThePictureBlursOnlyTheChosenLayerAndFiltersAllButTheDecorations) {
    const Color32 back(0, 0, 255, 255), avatar(255, 0, 0, 255), front(0, 255, 0, 255), deco(255, 255, 0, 255);
    // Back at the left, the avatar in the middle, the front at the right, the decoration at the top.
    AddSquare("Back", back, -5, 0, "RoomBack", 0);
    // The squares cover columns 4 to 19, 24 to 39 and 44 to 59. The four empty columns between
    // them are more than the three a soft edge reaches, so no blur spills onto a neighbour.
    AddSquare("Avatar", avatar, 0, 0, "Default", 10);
    AddSquare("Front", front, 5, 0, "RoomFront", 20);
    AddSquare("Deco", deco, 0, 5, "UI", 0);
    // Column of each square's left edge: 32 + (centre - 2) * 4.
    const int backEdge = 4, avatarEdge = 24, frontEdge = 44, decoRow = 52;
    // Soft means that colour has leaked into the column outside the edge and the first column
    // inside has lost some alpha.
    auto soft = [this](int edgeColumn) { return At(edgeColumn - 1, 32).a > 0 && At(edgeColumn, 32).a < 255; };
    // Not the plain opposite of soft: it asks for exactly 0 outside and exactly 255 inside. An
    // edge with only one of the two signs is neither, which is why the loop checks both.
    auto sharp = [this](int edgeColumn) { return At(edgeColumn - 1, 32).a == 0 && At(edgeColumn, 32).a == 255; };

    struct Case {
        pb::BlurOption_BlurTypeEnum type;
        bool filtered;
    } cases[] = {{None, false}, {BackBlur, false}, {FrontBlur, false}, {None, true}, {BackBlur, true}, {FrontBlur, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(pb::BlurOption_BlurTypeEnum_Name(c.type)) + (c.filtered ? " filtered" : ""));
        // The filter is set before the blur type, so any capture taken by SetPostBlurType is made
        // with the case's filter already in place.
        manager->SetPostEffectMaterial(c.filtered ? SwapFilter() : nullptr);
        manager->SetPostBlurType(c.type, true);
        manager->Shoot();
        EXPECT_EQ(soft(backEdge), c.type == BackBlur);
        EXPECT_EQ(sharp(backEdge), c.type != BackBlur);
        EXPECT_TRUE(sharp(avatarEdge));
        EXPECT_EQ(soft(frontEdge), c.type == FrontBlur);
        EXPECT_EQ(sharp(frontEdge), c.type != FrontBlur);
        const auto look = [&c](Color32 color) { return c.filtered ? Swapped(color) : color; };
        EXPECT_PIXEL(*manager->MainRenderTexture(), 32, 32, look(avatar), 0);
        // Columns 12 and 52 are the centres of the two room squares, eight pixels from their edges
        // and so beyond the blur's reach; the tolerance of 2 only allows for rounding.
        EXPECT_PIXEL(*manager->MainRenderTexture(), 12, 32, look(back), 2);
        EXPECT_PIXEL(*manager->MainRenderTexture(), 52, 32, look(front), 2);
        // The decoration is compared with its plain colour, not with look(deco), in the filtered
        // cases as well.
        EXPECT_PIXEL(*manager->MainRenderTexture(), 32, decoRow, deco, 0) << "decorations are never filtered";
        // Row 4 lies below all the squares (the middle ones start at row 24), so neither blur nor
        // filter may put anything there.
        EXPECT_PIXEL(*manager->MainRenderTexture(), 32, 4, Color32(0, 0, 0, 0), 0);
    }
}

// The front blend gives the same picture whichever way it goes: a captured blur or one per frame,
// with the filter (blend built in the back texture, then filtered) or without (copied, then
// overlaid straight into the picture).
TEST_F(PostCameraEffectsTest, TheFrontBlendPathsAgree) {
    // Row 32 meets several backgrounds: the back covers columns 4 to 35, the avatar 24 to 39 and
    // the front 28 to 43. The front, at alpha 200, therefore lies over the avatar and, in columns
    // 40 to 43, over nothing, so errors in blending alpha show as well.
    AddSquare("Back", Color32(0, 0, 255, 255), -3, 0, "RoomBack", 0, 8);
    AddSquare("Avatar", Color32(255, 0, 0, 255), 0, 0, "Default", 10);
    AddSquare("Front", Color32(0, 255, 0, 200), 1, 0, "RoomFront", 20);
    std::vector<Color32> reference;
    struct Case {
        bool capture;
        bool filtered;
    } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.capture ? "captured" : "every frame") + (c.filtered ? ", filtered" : ""));
        manager->SetPostEffectMaterial(c.filtered ? SwapFilter() : nullptr);
        manager->SetPostBlurType(FrontBlur, c.capture);
        // The uncaptured cases come right after captured ones, so this also shows that the old
        // capture is dropped.
        EXPECT_EQ(manager->FrontBlurBlendFrontCamera()->preBlurredTexture() != nullptr, c.capture);
        // Taking the capture uses another render state; it has to be back at Blend before the
        // shot.
        EXPECT_EQ(manager->FrontBlurBlendFrontCamera()->renderState(), PostBlurBlendFrontCamera::RenderState::Blend);
        // Counted after the blur type is set, so only temporaries taken during Shoot are measured.
        const int pooled = Engine::RenderTexture::temporariesInUse();
        manager->Shoot();
        EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), pooled) << "the temporary goes back";
        std::vector<Color32> picture;
        // Filtered rows are swapped back, so picture holds plain colours in all cases.
        for (int x = 0; x < Side; ++x) picture.push_back(c.filtered ? Swapped(At(x, 32)) : At(x, 32));
        // The first case, captured and unfiltered, becomes the reference for the other three.
        if (reference.empty()) {
            reference = picture;
            continue;
        }
        // The reference is swapped forward for filtered cases, because the macro reads the texture
        // itself and not the row collected above.
        for (int x = 0; x < Side; ++x) EXPECT_PIXEL(*manager->MainRenderTexture(), x, 32,
                                                    c.filtered ? Swapped(reference[x]) : reference[x], 1);
    }
}

// The blur is computed once per capture: moving the room's back afterwards changes nothing until
// the capture is taken again; disabling drops it.
TEST_F(PostCameraEffectsTest, ACapturedBlurIsReusedUntilSettingsOrDisablingDropIt) {
    auto* backSquare = AddSquare("Back", Color32(0, 0, 255, 255), -5, 0, "RoomBack", 0);
    manager->SetPostBlurType(BackBlur, true);
    // The capture exists as soon as the blur type is set, before any shot. Holding the pointer
    // allows the test to ask later whether the texture was destroyed.
    const auto captured = manager->BackEffectCamera()->preCapturedTexture();
    ASSERT_NE(captured, nullptr);
    // Moves the square from columns 4 to 19 over to 44 to 59, so columns 12 and 52 tell the old
    // place from the new.
    backSquare->transform()->SetPosition({5, 0, 0});
    manager->Shoot();
    EXPECT_GT(At(12, 32).b, 200) << "the captured back is shown, not the moved one";
    EXPECT_EQ(At(52, 32).a, 0);
    EXPECT_EQ(manager->BackEffectCamera()->preCapturedTexture(), captured);

    manager->ChangeRenderTexture(&PictureTexture);
    EXPECT_EQ(manager->BackEffectCamera()->preCapturedTexture(), captured) << "a texture change keeps the capture";
    manager->SetRenderDisable();
    EXPECT_EQ(manager->BackEffectCamera()->preCapturedTexture(), nullptr);
    EXPECT_FALSE(captured->IsAlive()) << "a dropped capture is destroyed";

    // Without a capture the back blurs every frame from what is there now.
    manager->SetPostBlurType(BackBlur, false);
    EXPECT_EQ(manager->BackEffectCamera()->preCapturedTexture(), nullptr);
    manager->Shoot();
    EXPECT_GT(At(52, 32).b, 200);
    EXPECT_EQ(At(12, 32).a, 0);

    manager->SetPostBlurType(FrontBlur, true);
    EXPECT_NE(manager->FrontBlurBlendFrontCamera()->preBlurredTexture(), nullptr);
    // The capture flag is true, yet None has nothing to blur and leaves no capture behind.
    manager->SetPostBlurType(None, true);
    EXPECT_EQ(manager->FrontBlurBlendFrontCamera()->preBlurredTexture(), nullptr) << "None drops the front capture";
}

TEST_F(PostCameraEffectsTest, HandingBackTheSameCaptureKeepsItAndAnotherReplacesIt) {
    auto* back = manager->BackEffectCamera();
    auto* front = manager->FrontBlurBlendFrontCamera();
    auto first = Engine::Texture2D::Create(2, 2);
    auto second = Engine::Texture2D::Create(2, 2);
    // The component owns the texture it is given and destroys it on replacement. Setting the same
    // one twice must therefore be recognised, or the texture still in use would be destroyed.
    back->SetPreCaptureTexture(first);
    back->SetPreCaptureTexture(first);
    EXPECT_TRUE(first->IsAlive());
    EXPECT_EQ(back->preCapturedTexture(), first);
    back->SetPreCaptureTexture(second);
    EXPECT_FALSE(first->IsAlive());

    auto blurred = Engine::Texture2D::Create(2, 2);
    front->SetPreBlurredTexture(blurred);
    front->SetPreBlurredTexture(blurred);
    EXPECT_TRUE(blurred->IsAlive());
    // Destroyed early to watch the captures go; back and front must not be used after this. The
    // test's own pointers to the textures remain good for asking IsAlive().
    Engine::Object::DestroyImmediate(root);
    root = nullptr;
    EXPECT_FALSE(second->IsAlive()) << "destroying the component destroys its capture";
    EXPECT_FALSE(blurred->IsAlive());
}

TEST_F(PostCameraEffectsTest, AFailedFrontCaptureReturnsToBlendAndReachesTheCaller) {
    // The handler is static and serves every camera, so the ordinary one has to be put back before
    // anything else is drawn.
    Engine::Camera::SetRenderHandler([](Engine::Camera&) { throw std::runtime_error("no drawing"); });
    // EXPECT_THROW lets the test go on after a failure, so the handler below is restored either
    // way.
    EXPECT_THROW(manager->SetPostBlurType(FrontBlur, true), std::runtime_error);
    Engine::Camera::SetRenderHandler([](Engine::Camera& camera) { Engine::CameraRenderer::Render(camera); });
    // Had the state stayed on capturing after the exception, later shots would not blend.
    EXPECT_EQ(manager->FrontBlurBlendFrontCamera()->renderState(), PostBlurBlendFrontCamera::RenderState::Blend);
    EXPECT_EQ(manager->FrontBlurBlendFrontCamera()->preBlurredTexture(), nullptr);

    // An effect without a camera captures nothing.
    auto* loose = Engine::GameObject::Create("NoCamera", root->transform());
    auto* effect = loose->AddComponent<PostEffectCamera>();
    effect->CapturePreTexture();
    EXPECT_EQ(effect->preCapturedTexture(), nullptr);
    // Sits on the same object without a camera, so the blend is held to the same rule as the plain
    // effect.
    auto* blend = loose->AddComponent<PostBlurBlendFrontCamera>();
    blend->CapturePreBlurredTexture();
    EXPECT_EQ(blend->preBlurredTexture(), nullptr);
}

TEST_F(PostCameraEffectsTest, ANewSizeAnimationStopsTheRunningOneWhereItIs) {
    // Runs from the starting size of 8 down to 4 in one second; half a second in, the size must
    // lie strictly between them.
    manager->DOOrthoSize(4, 1.0f);
    clock.AdvanceSeconds(0.5);
    const float halfway = manager->MainCamera()->orthographicSize();
    EXPECT_LT(halfway, 8);
    EXPECT_GT(halfway, 4);
    auto second = manager->DOOrthoSize(12, 1.0f);
    // One small step is enough to tell: a first animation still running would push the size below
    // halfway, while the second only raises it.
    clock.Advance();
    for (Engine::Camera* camera : manager->GetCameras())
        EXPECT_GE(camera->orthographicSize(), halfway) << "the first no longer pulls towards 4";
    // Slightly more than the full second, so the second animation has surely ended and its handle
    // is no longer active.
    clock.AdvanceSeconds(1.1);
    for (Engine::Camera* camera : manager->GetCameras()) EXPECT_FLOAT_EQ(camera->orthographicSize(), 12);
    EXPECT_FALSE(second.IsActive());
}

}  // namespace PostCameraEffectsTesting
