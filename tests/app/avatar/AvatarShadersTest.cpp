/*
 * Tests the avatar colour shaders in two ways: by calling the colour functions of AvatarShaders
 * directly, and by drawing a small sprite through a camera and reading one pixel back. For
 * drawing, Stage builds the camera, sprite and material, TranslationBlock supplies the shader
 * parameters, and Drawn renders and returns the pixel. Results go through Near, which compares
 * channel by channel, by default allowing a difference of 1 for rounding. Tests that draw create a
 * TestClock before their Stage and hand the renderer its block before calling Drawn.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/avatar/AvatarDef.h"
#include "app/avatar/AvatarShaders.h"
#include "engine/core/Color32.h"
#include "engine/core/TestClock.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace AvatarShadersTesting {

using Engine::Color;
using Engine::Color32;
using Tamsine::AvatarDef;
using Tamsine::AvatarShaders;

// to_string has no overload for bytes, so each channel widens to int and prints as a number, not
// as a character.
std::string Describe(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

::testing::AssertionResult Near(Color32 got, Color32 want, int tolerance = 1) {
    // The channels widen to int before the subtraction, so 0 against 255 gives -255 instead of
    // wrapping. With tolerance 1, 129 passes for 130 and 128 does not.
    auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure() << "got " << Describe(got) << ", want " << Describe(want);
    return ::testing::AssertionSuccess();
}

// Lets a test write channels as 0 to 255 where the shader functions take float colours: 100
// becomes 100 / 255, about 0.392.
Color Level(int r, int g, int b, int a = 255) { return Color32(r, g, b, a); }

// Every texel is the same, so a test's result doesn't depend on which texel is sampled.
std::shared_ptr<Engine::Texture2D> Filled(Color32 color) {
    auto texture = Engine::Texture2D::Create(4, 4);
    // This has to be a view onto the texture's own pixels: the filled buffer is never handed back,
    // only Apply is called after it.
    auto pixels = texture->pixelBuffer();
    std::fill(pixels.begin(), pixels.end(), color);
    texture->SetFilterMode(Engine::FilterMode::Point);
    texture->SetWrapMode(Engine::TextureWrapMode::Clamp);
    texture->Apply();
    return texture;
}

// The rect takes in the whole texture, and at 1 pixel per unit with a centred pivot the sprite
// spans -2 to 2 on both axes.
std::shared_ptr<Engine::Sprite> SpriteOver(const std::shared_ptr<Engine::Texture2D>& texture) {
    return Engine::Sprite::Create(texture, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}, 1);
}

// One 4x4 sprite filling a 4x4 target whose background is (1, 1, 1, 0).
struct Stage {
    std::shared_ptr<Engine::RenderTexture> target = Engine::RenderTexture::Create(4, 4);
    // Both pointers refer to components living in the scene, which Stage doesn't destroy. A test
    // that builds several Stages destroys both game objects before the next one.
    Engine::Camera* camera;
    Engine::SpriteRenderer* renderer;

    explicit Stage(Color32 texel, std::shared_ptr<Engine::Shader> shader) {
        Engine::GameObject* cameraObject = Engine::GameObject::Create("Camera");
        cameraObject->transform()->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Engine::Camera>();
        // The size is half the visible height, so the view is 4 units high and, on a square
        // target, 4 wide. That matches the sprite, one texel to each target pixel.
        camera->SetOrthographicSize(2);
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        // Zero alpha shows what a blend writes to alpha, and white shows how much background is
        // mixed into the colour.
        camera->SetBackgroundColor(Color(1, 1, 1, 0));
        camera->SetTargetTexture(target);
        renderer = Engine::GameObject::Create("body@color")->AddComponent<Engine::SpriteRenderer>();
        renderer->SetSprite(SpriteOver(Filled(texel)));
        // Without a shader the renderer keeps the material it was created with.
        if (shader) renderer->SetSharedMaterial(Engine::Material::Create(shader));
    }
    // Renders afresh on each call, so a block, material or sprite changed since the last call
    // shows in the result.
    Color32 Drawn() {
        Engine::CameraRenderer::Render(*camera);
        // Row 2, column 2 of a target 4 wide is index 10, an inner pixel away from the sprite's
        // edges.
        return target->pixelBuffer()[2 * 4 + 2];
    }
};

// The avatar's own translation block: skin palette over the grey ramp, blend 5, 10, 0, 10.
Engine::MaterialPropertyBlock TranslationBlock(std::int32_t skin) {
    Engine::MaterialPropertyBlock block;
    block.SetInt("_TrsActive", 1);
    for (int i = 0; i < 4; ++i) {
        // The shader properties count from 1 and the palettes from 0: entry 0 goes to _SrcColor1
        // and _DstColor1.
        block.SetColor("_SrcColor" + std::to_string(i + 1), AvatarDef::BodySrcColor()[i]);
        block.SetColor("_DstColor" + std::to_string(i + 1), AvatarDef::GetBodyColorList(skin)[i]);
    }
    block.SetInt("_BlendSrcCol", 5);
    block.SetInt("_BlendDstCol", 10);
    block.SetInt("_BlendSrcAlp", 0);
    block.SetInt("_BlendDstAlp", 10);
    return block;
}

TEST(AvatarShadersTest, EveryPaletteMapsRampColourKToPaletteColourK) {
    for (const auto& [skin, palette] : AvatarDef::BodyColorList()) {
        for (int k = 0; k < 4; ++k) {
            Color source = AvatarDef::BodySrcColor()[k];
            // An alpha unlike the palette's proves that translation takes alpha from the source
            // pixel. 0.5 * 255 is 127.5, which rounds to the 128 expected below.
            source.a = 0.5f;
            const Color32 got = AvatarShaders::Translate(source, AvatarDef::BodySrcColor(), palette);
            Color32 want = palette[k];
            want.a = 128;
            // Tolerance 0: on a ramp colour itself there is nothing to interpolate, so the palette
            // entry must come out exactly.
            EXPECT_TRUE(Near(got, want, 0)) << "skin " << skin << " ramp " << k;
        }
    }
}

TEST(AvatarShadersTest, TranslationFollowsTheLineAndStopsBeyondItsReach) {
    const AvatarDef::Palette source{Level(0, 0, 0), Level(100, 100, 100), Level(200, 200, 200), Level(250, 250, 250)};
    // Green and blue are zero throughout, so a translated pixel can't be mistaken for a grey left
    // as it was.
    const AvatarDef::Palette destination{Level(10, 0, 0), Level(110, 0, 0), Level(210, 0, 0), Level(250, 0, 0)};
    struct Case {
        const char* what;
        Color32 texel;
        Color32 want;
    };
    // Grey 150 lies halfway from 100 to 200, so red is 110 + 0.5 * 100 = 160; grey 25 gives 10 +
    // 0.25 * 100 = 35. (160, 150, 140) and (175, 150, 125) are both nearest to grey 150, at
    // distances of about 14.1 and 35.4. The first is translated as that grey and the second is
    // left alone, so the reach lies between those distances.
    const Case cases[] = {
        {"midway on the second segment", Color32(150, 150, 150, 255), Color32(160, 0, 0, 255)},
        {"a quarter along the first", Color32(25, 25, 25, 200), Color32(35, 0, 0, 200)},
        {"off the line but within reach", Color32(160, 150, 140, 255), Color32(160, 0, 0, 255)},
        {"just beyond reach keeps its colour", Color32(175, 150, 125, 255), Color32(175, 150, 125, 255)},
        {"far away keeps its colour", Color32(0, 255, 0, 255), Color32(0, 255, 0, 255)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(AvatarShaders::Translate(c.texel, source, destination), c.want)) << c.what;
}

TEST(AvatarShadersTest, BrightnessStepsTenPercentAndTintTurnsTheHue) {
    const Color grey = Level(100, 100, 100, 77);
    EXPECT_TRUE(Near(AvatarShaders::Brighten(grey, 0), Color32(100, 100, 100, 77)));
    // Three steps of ten percent make a factor of 1.3, so 100 becomes 130, while alpha 77 stays
    // out of it.
    EXPECT_TRUE(Near(AvatarShaders::Brighten(grey, 3), Color32(130, 130, 130, 77)));
    EXPECT_TRUE(Near(AvatarShaders::Brighten(grey, -5), Color32(50, 50, 50, 77)));
    // Twenty steps down would be a factor of -1, so the result has to stop at black.
    EXPECT_TRUE(Near(AvatarShaders::Brighten(grey, -20), Color32(0, 0, 0, 77)));
    // Ten steps up double each channel: 200 would be 400 and is capped at 255, 100 becomes 200,
    // and 0 stays 0.
    EXPECT_TRUE(Near(AvatarShaders::Brighten(Level(200, 100, 0), 10), Color32(255, 200, 0, 255)));

    const Color red = Level(255, 0, 0, 90);
    EXPECT_TRUE(Near(AvatarShaders::TurnHue(red, 0), Color32(255, 0, 0, 90)));
    // One step is 30 degrees of hue. Four steps take red to green, two to yellow, four backwards
    // to blue, and twelve come full circle.
    EXPECT_TRUE(Near(AvatarShaders::TurnHue(red, 4), Color32(0, 255, 0, 90)));
    EXPECT_TRUE(Near(AvatarShaders::TurnHue(red, 2), Color32(255, 255, 0, 90)));
    EXPECT_TRUE(Near(AvatarShaders::TurnHue(red, -4), Color32(0, 0, 255, 90)));
    EXPECT_TRUE(Near(AvatarShaders::TurnHue(red, 12), Color32(255, 0, 0, 90)));
}

TEST(AvatarShadersTest, TheTwoBlendsOverTransparentWhite) {
    Engine::TestClock clock;
    const Color32 ramp = AvatarDef::BodySrcColor()[0];
    const Color32 skin = AvatarDef::GetBodyColorList(5)[0];
    // The block's factors as a GPU applies them: alpha Zero / OneMinusSrcAlpha leaves the opaque
    // pixel transparent.
    {
        Stage stage(Color32(ramp.r, ramp.g, ramp.b, 255), AvatarShaders::ColorTranslate());
        stage.renderer->SetPropertyBlock(TranslationBlock(5));
        EXPECT_TRUE(Near(stage.Drawn(), Color32(skin.r, skin.g, skin.b, 0)));
        // Stage sprites all sit at the origin, so this one would still be in the next Stage's view
        // if it were left in the scene.
        Engine::Object::DestroyImmediate(stage.renderer->gameObject());
        Engine::Object::DestroyImmediate(stage.camera->gameObject());
    }
    // The output form keeps the coverage; half-covered colour mixes with the white behind.
    for (std::uint8_t alpha : {255, 128}) {
        Stage stage(Color32(ramp.r, ramp.g, ramp.b, alpha), AvatarShaders::ColorTranslateOutputPng());
        // The same block, alpha factors included, as for the shader above. There an opaque pixel
        // ends with alpha 0, here with 255, so the output form doesn't take its alpha from those
        // factors.
        stage.renderer->SetPropertyBlock(TranslationBlock(5));
        const float a = alpha / 255.0f;
        // Mixes a channel with the white background and rounds. For a channel of 100 at alpha 128,
        // 100 * 0.502 + 255 * 0.498 is about 177.
        auto over = [a](std::uint8_t c) { return static_cast<std::uint8_t>(c * a + 255 * (1 - a) + 0.5f); };
        EXPECT_TRUE(Near(stage.Drawn(), Color32(over(skin.r), over(skin.g), over(skin.b), alpha)))
            << "alpha " << int(alpha);
        Engine::Object::DestroyImmediate(stage.renderer->gameObject());
        Engine::Object::DestroyImmediate(stage.camera->gameObject());
    }
}

TEST(AvatarShadersTest, TranslationOffDrawsTheTextureAndMultiplySkipsTheIgnoreColour) {
    Engine::TestClock clock;
    const Color32 ramp = AvatarDef::BodySrcColor()[1];
    Stage stage(ramp, AvatarShaders::ColorTranslateOutputPng());
    Engine::MaterialPropertyBlock block = TranslationBlock(5);
    block.SetInt("_TrsActive", 0);
    stage.renderer->SetPropertyBlock(block);
    EXPECT_TRUE(Near(stage.Drawn(), ramp));

    // Half grey multiplies; a texture of the ignore colour leaves the colour alone.
    block.SetInt("_MulActive1", 1);
    block.SetTexture("_MultiTex1", Filled(Color32(128, 128, 128, 255)));
    block.SetInt("_MulActive2", 1);
    // Multiplying by black would turn the pixel black, so the half-bright result below shows that
    // this slot was skipped.
    block.SetTexture("_MultiTex2", Filled(Color32(0, 0, 0, 255)));
    block.SetColor("_IgnoreCol", Color(0, 0, 0, 1));
    // Set but not active: ignored.
    block.SetTexture("_MultiTex3", Filled(Color32(0, 0, 0, 128)));
    // The block is handed over again after each change, so the test doesn't depend on whether the
    // renderer keeps a copy.
    stage.renderer->SetPropertyBlock(block);
    auto half = [](std::uint8_t c) { return static_cast<std::uint8_t>(c * 128 / 255.0f + 0.5f); };
    EXPECT_TRUE(Near(stage.Drawn(), Color32(half(ramp.r), half(ramp.g), half(ramp.b), 255)));

    // The tint turns the translated colour (the grey ramp itself has no hue to turn).
    block.SetInt("_MulActive1", 0);
    block.SetInt("_MulActive2", 0);
    block.SetInt("_TrsActive", 1);
    block.SetInt("_ColorTint", 4);
    stage.renderer->SetPropertyBlock(block);
    const Color skin = AvatarDef::GetBodyColorList(5)[1];
    // The expected pixel comes from the directly callable TurnHue, so this also checks that the
    // shader and that function agree.
    const Color32 want = AvatarShaders::TurnHue(Color(skin.r, skin.g, skin.b, 1), 4);
    // Guards the next check: if the turn barely changed this skin colour, a shader ignoring
    // _ColorTint would pass too.
    EXPECT_FALSE(Near(want, Color32(skin), 3));
    EXPECT_TRUE(Near(stage.Drawn(), want));
}

TEST(AvatarShadersTest, BrightnessShaderBrightensTheSpriteAndTheSpriteTextureWinsOverTheBlock) {
    Engine::TestClock clock;
    Stage stage(Color32(100, 50, 20, 255), AvatarShaders::SpriteWithBrightness());
    EXPECT_TRUE(Near(stage.Drawn(), Color32(100, 50, 20, 255)));
    stage.renderer->material()->SetInt("_Brightness", 5);
    // Five steps are a factor of 1.5: 100, 50 and 20 become 150, 75 and 30.
    EXPECT_TRUE(Near(stage.Drawn(), Color32(150, 75, 30, 255)));

    // A block's "_MainTex" does not replace the sprite's texture; swapping the sprite does.
    Engine::MaterialPropertyBlock block;
    block.SetTexture("_MainTex", Filled(Color32(0, 0, 255, 255)));
    stage.renderer->SetPropertyBlock(block);
    EXPECT_TRUE(Near(stage.Drawn(), Color32(150, 75, 30, 255)));
    // The block with the blue texture is still set and the brightness still 5, so green 100 must
    // come out as 150.
    stage.renderer->SetSprite(SpriteOver(Filled(Color32(0, 100, 0, 255))));
    EXPECT_TRUE(Near(stage.Drawn(), Color32(0, 150, 0, 255)));
}

TEST(AvatarShadersTest, TheShadersAreRegisteredByTheirNames) {
    EXPECT_EQ(AvatarShaders::ColorTranslate()->name(), "Brivel/Shader/ColorTranslateTexture");
    EXPECT_EQ(AvatarShaders::ColorTranslateOutputPng()->name(), "Brivel/Shader/ColorTranslateTextureOutputPng");
    EXPECT_EQ(AvatarShaders::SpriteWithBrightness()->name(), "Brivel/Shader/SpriteWithBrightness");
    // Lookup by name has to give the very shader the accessor returns, not a second one with the
    // same name.
    EXPECT_EQ(Engine::Shader::Find("Brivel/Shader/ColorTranslateTexture"), AvatarShaders::ColorTranslate());
}

}  // namespace AvatarShadersTesting
