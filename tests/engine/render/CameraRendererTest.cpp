/*
 * Checks how cameras turn the scene into pixels: which sprites they draw, in what order they draw
 * and clear, and what callbacks and image effects change on the way. Most tests draw into a small
 * RenderTexture and compare single pixels, either by rendering one camera directly or by running a
 * whole frame. Those about the screen install the renderer and advance the clock, then read
 * ScreenBuffer. With the camera sizes used here one world unit covers one pixel, and the world's
 * origin falls at the middle of the target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/render/BrightnessPass.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/MonoBehaviour.h"

using namespace Engine;
using DrawTest::Solid;
using DrawTest::SpriteOf;

namespace {

// Empty is also what a target pixel reads when no sprite covers it and the camera's background was
// left as made.
const Color32 Red(255, 0, 0, 255), Green(0, 255, 0, 255), Blue(0, 0, 255, 255), Empty(0, 0, 0, 0);

// A size in pixels is also the size in world units: a 4 by 4 sprite at (5, 0) covers the area
// around pixel (15, 10) of a 20 by 20 target.
SpriteRenderer* AddSprite(const char* name, Color32 color, Vector2 size, Vector3 position = {}, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->SetLayer(layer);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->SetSprite(SpriteOf(Solid(static_cast<int>(size.x), static_cast<int>(size.y), color), 1));
    return renderer;
}

// Runs the camera's picture through a material, or copies it.
class MaterialEffect : public MonoBehaviour, public IImageEffect {
public:
    // Left null, the blit is a plain copy.
    std::shared_ptr<Material> material;
    int calls = 0;
    Color32 sourceCentre;
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        ++calls;
        // Read before the blit, so it holds what the camera or the effect before this one handed
        // over.
        sourceCentre = DrawTest::PixelAt(source, source.width() / 2, source.height() / 2);
        FullScreenPass::Blit(source, destination, material.get());
    }
};

}  // namespace

TEST(CameraRendererTest, CameraDrawsOnlyTheLayersItsCullingMaskNames) {
    TestClock clock;
    // The layer needs its name before GetMask and NameToLayer can look it up.
    LayerMask::SetLayerName(8, "RoomBack");
    auto target = RenderTexture::Create(20, 20);
    Camera* camera = DrawTest::MakeCamera("RoomCam", 10, target);
    camera->SetCullingMask(LayerMask::GetMask("RoomBack"));
    AddSprite("Avatar", Red, {4, 4}, {-5, 0, 0}, 0);
    AddSprite("Room", Blue, {4, 4}, {5, 0, 0}, LayerMask::NameToLayer("RoomBack"));
    CameraRenderer::Render(*camera);
    EXPECT_PIXEL(*target, 15, 10, Blue, 0);
    EXPECT_PIXEL(*target, 5, 10, Empty, 0);
    camera->SetCullingMask(LayerMask::Everything());
    CameraRenderer::Render(*camera);
    EXPECT_PIXEL(*target, 5, 10, Red, 0);
    // Nothing is drawn past the far plane or behind the near one.
    AddSprite("Far", Green, {2, 2}, {0, 5, 2000});
    // The mask now takes in every layer, so only distance can hide these two. By their x and y
    // they would land on pixels (10, 15) and (10, 5).
    AddSprite("Behind", Green, {2, 2}, {0, -5, -20});
    CameraRenderer::Render(*camera);
    EXPECT_PIXEL(*target, 10, 15, Empty, 0);
    EXPECT_PIXEL(*target, 10, 5, Empty, 0);
}

TEST(CameraRendererTest, CamerasDrawInDepthOrderAndClearByTheirFlags) {
    struct Case {
        CameraClearFlags secondClears;
        Color32 whereOnlyFirstDrew, background;
    };
    // The second camera's flags decide what is left of the first one's picture: SolidColor paints
    // blue over both its sprite and its background, while Depth and Nothing keep the colours.
    const Case cases[] = {
        {CameraClearFlags::SolidColor, Color32(0, 0, 255, 255), Color32(0, 0, 255, 255)},
        {CameraClearFlags::Depth, Red, Color32(40, 40, 40, 255)},
        {CameraClearFlags::Nothing, Red, Color32(40, 40, 40, 255)},
    };
    for (const Case& c : cases) {
        TestClock clock;
        LayerMask::SetLayerName(9, "Second");
        auto target = RenderTexture::Create(20, 20);
        // Made before the camera that must draw first, so the order has to come from the depths -1
        // and 1 and not from creation.
        Camera* second = DrawTest::MakeCamera("Second", 10, target);
        second->SetDepth(1);
        second->SetCullingMask(LayerMask::GetMask("Second"));
        second->SetClearFlags(c.secondClears);
        second->SetBackgroundColor(Color::blue());
        Camera* first = DrawTest::MakeCamera("First", 10, target);
        first->SetDepth(-1);
        first->SetCullingMask(LayerMask::GetMask("Default"));
        first->SetBackgroundColor(Color32(40, 40, 40, 255));
        AddSprite("ByFirst", Red, {4, 4}, {-5, 0, 0}, 0);
        AddSprite("BySecond", Green, {4, 4}, {5, 0, 0}, 9);
        CameraRenderer::RenderFrame();
        EXPECT_PIXEL(*target, 15, 10, Green, 0);
        EXPECT_PIXEL(*target, 5, 10, c.whereOnlyFirstDrew, 0);
        // Neither sprite reaches this pixel, so it shows the background alone.
        EXPECT_PIXEL(*target, 10, 18, c.background, 0);
    }
}

TEST(CameraRendererTest, RenderOnRequestDrawsEvenADisabledCameraOnce) {
    TestClock clock;
    CameraRenderer::Install(false);
    auto target = RenderTexture::Create(20, 20);
    Camera* camera = DrawTest::MakeCamera("Shot", 10, target);
    camera->SetEnabled(false);
    SpriteRenderer* sprite = AddSprite("Subject", Red, {4, 4});
    // A frame passes over the disabled camera, so the target stays empty until Render is called on
    // it.
    CameraRenderer::RenderFrame();
    EXPECT_PIXEL(*target, 10, 10, Empty, 0);
    const auto before = target->updateCount();
    camera->Render();
    EXPECT_PIXEL(*target, 10, 10, Red, 0);
    EXPECT_GT(target->updateCount(), before);
    // Once: later changes show only at the next request.
    sprite->SetColor(Color::clear());
    // The sprite is now transparent, yet the target keeps its red through two frames because
    // nothing draws this camera again.
    clock.AdvanceFrames(2);
    EXPECT_PIXEL(*target, 10, 10, Red, 0);
}

// A pre-cull callback sees every camera before it draws, by request or in the frame, and what it
// forces off that drawing skips; a callback removed by another during the run is not called.
TEST(CameraRendererTest, PreCullCallbacksRunBeforeEachCameraGathersAndCanForceRenderersOff) {
    TestClock clock;
    Screen::SetResolution(40, 30);
    CameraRenderer::Install(true);
    auto target = RenderTexture::Create(20, 20);
    Camera* shot = DrawTest::MakeCamera("Shot", 10, target);
    // Disabled, so it draws only when Render is called; the frame below draws just the other
    // camera.
    shot->SetEnabled(false);
    Camera* screen = DrawTest::MakeCamera("Screen", 10);
    SpriteRenderer* sprite = AddSprite("Subject", Red, {4, 4});
    std::vector<std::string> seen;
    // Declared ahead of both callbacks because the first one captures it by reference and reads
    // the id only when it runs, after the second has been added.
    int second = 0;
    const int first = Camera::AddPreCull([&](Camera& camera) {
        seen.push_back(camera.gameObject()->name());
        // The flag is set anew for each camera, true for the shot and false for the screen, and it
        // keeps the value given by the last camera to draw.
        sprite->SetForceRenderingOff(&camera == shot);
        // Runs while the callbacks are being called, before the second has had its turn; "removed"
        // must therefore never appear in the list.
        Camera::RemovePreCull(second);
    });
    second = Camera::AddPreCull([&](Camera&) { seen.push_back("removed"); });
    // Gone by the test's end whatever happens, since the callbacks hold its locals.
    struct Removal {
        int id;
        // The test also removes this id by hand further down, so removing one that is already gone
        // has to be harmless.
        ~Removal() { Camera::RemovePreCull(id); }
    } removal{first};
    shot->Render();
    EXPECT_EQ(seen, (std::vector<std::string>{"Shot"}));
    EXPECT_PIXEL(*target, 10, 10, Empty, 0) << "forced off: not drawn, though enabled";
    EXPECT_TRUE(sprite->enabled());
    clock.Advance();
    EXPECT_EQ(seen, (std::vector<std::string>{"Shot", "Screen"}));
    EXPECT_PIXEL(ScreenBuffer::texture(), Screen::width() / 2, Screen::height() / 2, Red, 0);
    Camera::RemovePreCull(first);
    shot->Render();
    EXPECT_EQ(seen.size(), 2u) << "a removed callback runs no more";
    EXPECT_PIXEL(*target, 10, 10, Red, 0) << "the screen's callback let it draw";
    sprite->SetForceRenderingOff(true);
    shot->Render();
    EXPECT_PIXEL(*target, 10, 10, Empty, 0) << "the flag holds without any callback";
    EXPECT_NE(screen, nullptr);
}

TEST(CameraRendererTest, CamerasOnTheScreenDrawEveryFrameOnceInstalled) {
    TestClock clock;
    Screen::SetResolution(40, 30);
    CameraRenderer::Install();
    Camera* camera = DrawTest::MakeCamera("Main", 15);
    // The fractions times 255 give 51, 102 and 153; the alpha of 0 is there to show that the
    // screen does not take it over.
    camera->SetBackgroundColor(Color(0.2f, 0.4f, 0.6f, 0));
    SpriteRenderer* sprite = AddSprite("Subject", Red, {4, 4});
    clock.Advance();
    RenderTexture& screen = ScreenBuffer::texture();
    EXPECT_EQ(screen.width(), 40);
    EXPECT_EQ(screen.height(), 30);
    EXPECT_PIXEL(screen, 20, 15, Red, 0);
    // The screen is opaque whatever the background's alpha.
    EXPECT_PIXEL(screen, 1, 1, Color32(51, 102, 153, 255), 0);
    sprite->transform()->SetPosition({10, 0, 0});
    // Ten units to the right moves the sprite from pixel 20 to pixel 30, and the old place must go
    // back to the background.
    clock.Advance();
    EXPECT_PIXEL(screen, 20, 15, Color32(51, 102, 153, 255), 0);
    EXPECT_PIXEL(screen, 30, 15, Red, 0);
    // Without a camera the screen goes black.
    Object::Destroy(camera->gameObject());
    // Two frames leave room for the destroyed camera to go away during the first.
    clock.AdvanceFrames(2);
    EXPECT_PIXEL(ScreenBuffer::texture(), 20, 15, Color32(0, 0, 0, 255), 0);
}

TEST(CameraRendererTest, ViewportRectLimitsTheCameraToItsPartOfTheTarget) {
    TestClock clock;
    auto target = RenderTexture::Create(20, 20);
    target->Clear(Color32(9, 9, 9, 255));
    Camera* camera = DrawTest::MakeCamera("Half", 10, target);
    // The right half of the target, x from 10 to 19. Only this part is cleared to blue, so the
    // grey at x = 4 survives.
    camera->SetRect(Rect(0.5f, 0, 0.5f, 1));
    camera->SetBackgroundColor(Color::blue());
    AddSprite("Centre", Red, {2, 2});
    CameraRenderer::Render(*camera);
    EXPECT_PIXEL(*target, 4, 10, Color32(9, 9, 9, 255), 0);
    EXPECT_PIXEL(*target, 11, 2, Blue, 0);
    // The view's centre is the middle of the right half.
    EXPECT_PIXEL(*target, 15, 10, Red, 0);
}

TEST(CameraRendererTest, ATargetsOwnClearShowsWhereACameraKeepingItsColourDoesNotDraw) {
    TestClock clock;
    auto target = RenderTexture::Create(20, 20);
    target->Clear(Color32(9, 9, 9, 255));
    // The later of two clears is the one that shows.
    target->Clear(Color32(7, 7, 7, 255));
    Camera* camera = DrawTest::MakeCamera("Keep", 10, target);
    // The camera does not clear, so pixels outside its sprite have to come from the target's own
    // last clear.
    camera->SetClearFlags(CameraClearFlags::Nothing);
    AddSprite("Centre", Red, {2, 2});
    CameraRenderer::Render(*camera);
    EXPECT_PIXEL(*target, 2, 2, Color32(7, 7, 7, 255), 0);
    EXPECT_PIXEL(*target, 10, 10, Red, 0);
    // A clear after the draw covers it.
    target->Clear(Color32(5, 5, 5, 0));
    // Reads the last clear, alpha included, where the sprite was red a moment ago.
    EXPECT_PIXEL(*target, 10, 10, Color32(5, 5, 5, 0), 0);
}

TEST(CameraRendererTest, ImageEffectsProcessThePictureInComponentOrder) {
    TestClock clock;
    auto target = RenderTexture::Create(20, 20);
    Camera* camera = DrawTest::MakeCamera("Effects", 10, target);
    // As large as the target, so the centre pixel that the effects sample is sure to be this
    // colour.
    AddSprite("Subject", Color32(200, 100, 50, 255), {20, 20});
    auto* dim = camera->gameObject()->AddComponent<MaterialEffect>();
    dim->material = Material::Create(Shader::Find(Shader::BrightnessName));
    // Half brightness turns (200, 100, 50) into (100, 50, 25); the checks allow a difference of 1
    // for rounding.
    dim->material->SetFloat(BrightnessPass::BrightnessProperty, 0.5f);
    // It has no material and was added second, so the dimmed colour it receives shows that the
    // effects ran in component order.
    auto* copy = camera->gameObject()->AddComponent<MaterialEffect>();
    CameraRenderer::Render(*camera);
    EXPECT_EQ(dim->calls, 1);
    EXPECT_EQ(copy->calls, 1);
    EXPECT_TRUE(DrawTest::Near(dim->sourceCentre, Color32(200, 100, 50, 255), 0));
    EXPECT_TRUE(DrawTest::Near(copy->sourceCentre, Color32(100, 50, 25, 255), 1));
    EXPECT_PIXEL(*target, 10, 10, Color32(100, 50, 25, 255), 1);

    // A disabled effect is skipped; a camera that keeps its colour hands the old pixels on.
    dim->SetEnabled(false);
    camera->SetClearFlags(CameraClearFlags::Nothing);
    // Destroyed at once, since the next render follows without a frame in between and must not
    // find the sprite.
    Object::DestroyImmediate(GameObject::Find("Subject"));
    CameraRenderer::Render(*camera);
    EXPECT_EQ(dim->calls, 1);
    // Nothing is drawn, so the picture is the previous result. Had the dimming run again, it would
    // be about (50, 25, 12).
    EXPECT_TRUE(DrawTest::Near(copy->sourceCentre, Color32(100, 50, 25, 255), 1));
    EXPECT_PIXEL(*target, 10, 10, Color32(100, 50, 25, 255), 1);
}
