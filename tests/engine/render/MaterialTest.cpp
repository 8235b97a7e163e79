/*
 * Checks how materials, their parameters and their shader passes end up in pixels, from plain
 * lookups to rendered colours. A shader is found by name and may carry a pass; a material feeds
 * that pass its values, and a property block set on the renderer overrides them. Stage renders one
 * solid sprite into a small target so that a test can read a single pixel, while the full-screen
 * tests call Blit on textures with no camera at all. A TestClock is declared ahead of the engine
 * objects in a scope, so it is destroyed after them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DrawTestSupport.h"
#include "engine/core/TestClock.h"
#include "engine/render/BrightnessPass.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPass.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TintPass.h"

using namespace Engine;
using DrawTest::Solid;
using DrawTest::SpriteOf;

namespace {

// Members are initialised in declaration order, so the target exists before the camera that is
// given it. The sprite is made last, in the constructor body, and its material is left for the
// test to choose.
struct Stage {
    std::shared_ptr<RenderTexture> target = RenderTexture::Create(10, 10);
    Camera* camera = DrawTest::MakeCamera("Camera", 5, target);
    SpriteRenderer* sprite;

    explicit Stage(Color32 color) {
        GameObject* go = GameObject::Create("Sprite");
        sprite = go->AddComponent<SpriteRenderer>();
        sprite->SetSprite(SpriteOf(Solid(10, 10, color), 1));
    }
    // Renders again on each call, so a change to the material or the block between two calls shows
    // in the second result. Pixel (5, 5) lies well inside the 10 x 10 target, away from the edges.
    Color32 Centre() {
        CameraRenderer::Render(*camera);
        return DrawTest::PixelAt(*target, 5, 5);
    }
};

}  // namespace

TEST(MaterialTest, ShadersAreFoundByNameAndRegisteringAgainSwapsThePass) {
    TestClock clock;
    // A missing pass and a missing shader are different results: the default sprite shader exists
    // with a null pass, whereas an unknown name gives a null shader. An empty name throws on
    // registration.
    EXPECT_NE(Shader::Find(Shader::SpritesDefaultName), nullptr);
    EXPECT_EQ(Shader::Find(Shader::SpritesDefaultName)->pass(), nullptr);
    EXPECT_NE(Shader::Find(Shader::BrightnessName)->pass(), nullptr);
    EXPECT_EQ(Shader::Find("No/Such/Shader"), nullptr);
    EXPECT_THROW(Shader::Register("", nullptr), ArgumentException);

    auto shader = Shader::Register("Test/Swapped", std::make_shared<TintPass>());
    auto material = Material::Create(shader);
    EXPECT_EQ(material->name(), "Test/Swapped");
    // Registering under a used name keeps the Shader object and replaces the pass inside it. The
    // material reaches its pass through the shader, so one created before the swap runs the new
    // pass too.
    Shader::Register("Test/Swapped", std::make_shared<BrightnessPass>());
    EXPECT_EQ(Shader::Find("Test/Swapped"), shader);
    EXPECT_NE(dynamic_cast<const BrightnessPass*>(material->pass().get()), nullptr);
    EXPECT_EQ(Shader::PropertyToID("_Brightness"), Shader::PropertyToID("_Brightness"));
    EXPECT_NE(Shader::PropertyToID("_Brightness"), Shader::PropertyToID("_ColorTint"));
}

TEST(MaterialTest, ParametersConvertBetweenNumbersAndBlocksComeFirst) {
    TestClock clock;
    auto material = Material::Create(Shader::Find(Shader::BrightnessName));
    // Numbers convert on reading: 3 set as an int reads back as 3.0, and 2.75 read as an int drops
    // its fraction to give 2, not 3. A colour that was not set reads as white.
    material->SetInt("_Brightness", 3);
    EXPECT_FLOAT_EQ(material->GetFloat("_Brightness"), 3.0f);
    material->SetFloat("_Level", 2.75f);
    EXPECT_EQ(material->GetInt("_Level"), 2);
    EXPECT_EQ(material->GetColor("_Missing"), Color::white());
    // The copy shares the shader but owns its values, so writing 1 to it must leave the 3 in the
    // source.
    auto copy = Material::Create(*material);
    copy->SetInt("_Brightness", 1);
    EXPECT_FLOAT_EQ(material->GetFloat("_Brightness"), 3.0f);
    EXPECT_EQ(copy->shader(), material->shader());

    MaterialPropertyBlock block;
    EXPECT_TRUE(block.isEmpty());
    block.SetFloat("_Brightness", 0.5f);
    // Lookup goes from block to material to the caller's fallback: 0.5 from the block hides the
    // material's 3, 2.75 comes from the material because the block lacks it, and 7 is used when
    // neither has the name.
    MaterialContext context(material.get(), &block.properties(), nullptr);
    EXPECT_FLOAT_EQ(context.GetFloat(Shader::PropertyToID("_Brightness")), 0.5f);
    EXPECT_FLOAT_EQ(context.GetFloat(Shader::PropertyToID("_Level")), 2.75f);
    EXPECT_FLOAT_EQ(context.GetFloat(Shader::PropertyToID("_Nothing"), 7), 7.0f);
}

TEST(MaterialTest, RendererMaterialIsAnOwnCopyOfTheSharedOne) {
    TestClock clock;
    Stage stage(Color32(255, 255, 255, 255));
    auto shared = Material::Create(Shader::Find(Shader::BrightnessName));
    stage.sprite->SetSharedMaterial(shared);
    EXPECT_EQ(stage.sprite->sharedMaterial(), shared);
    // The first call to material() makes the copy and installs it in the renderer, so later calls
    // return that same object and sharedMaterial() now reports it as well. Edits through it
    // therefore do not reach the other users of the shared material.
    auto own = stage.sprite->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), shared->name() + " (Instance)");
    EXPECT_EQ(stage.sprite->material(), own);
    EXPECT_EQ(stage.sprite->sharedMaterial(), own);
    // Assigning the shared material again drops the earlier copy from the renderer, and the next
    // material() call must copy once more instead of handing out the shared object.
    stage.sprite->SetSharedMaterial(shared);
    EXPECT_NE(stage.sprite->material(), shared);
}

TEST(MaterialTest, BrightnessAndTintPassesChangeTheSpritesColour) {
    struct Case {
        const char* shader;
        const char* parameter;
        Color value;
        bool inBlock;
        Color32 expected;
    };
    // Brightness multiplies: 200 x 0.5 = 100, while 200 x 2 = 400 is capped at 255. Without the
    // parameter the colour is unchanged. Tint mixes by its alpha: at 0.5, blue becomes 50 x 0.5 +
    // 255 x 0.5 = 152.5, stored as 153, and at 1 the tint replaces the colour. For brightness rows
    // only the first component of the value is used.
    const Case cases[] = {
        {Shader::BrightnessName.data(), BrightnessPass::BrightnessProperty, {0.5f, 0, 0, 0}, false, {100, 50, 25, 255}},
        {Shader::BrightnessName.data(), BrightnessPass::BrightnessProperty, {2, 0, 0, 0}, true, {255, 200, 100, 255}},
        {Shader::BrightnessName.data(), "_Unrelated", {0, 0, 0, 0}, false, {200, 100, 50, 255}},
        {Shader::TintName.data(), TintPass::TintColorProperty, {0, 0, 1, 0.5f}, false, {100, 50, 153, 255}},
        {Shader::TintName.data(), TintPass::TintColorProperty, {0, 1, 0, 1}, true, {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        TestClock clock;
        Stage stage(Color32(200, 100, 50, 255));
        stage.sprite->SetSharedMaterial(Material::Create(Shader::Find(c.shader)));
        // The string_view makes this compare characters; two plain char pointers would compare
        // addresses.
        const bool isColor = std::string_view(c.shader) == Shader::TintName;
        if (c.inBlock) {
            MaterialPropertyBlock block;
            if (isColor)
                block.SetColor(c.parameter, c.value);
            else
                block.SetFloat(c.parameter, c.value.r);
            stage.sprite->SetPropertyBlock(block);
        } else if (isColor) {
            stage.sprite->sharedMaterial()->SetColor(c.parameter, c.value);
        } else {
            stage.sprite->sharedMaterial()->SetFloat(c.parameter, c.value.r);
        }
        EXPECT_TRUE(DrawTest::Near(stage.Centre(), c.expected, 2)) << c.shader << " " << c.parameter;
    }
}

TEST(MaterialTest, ShadersTakeBlendFactorsFromParameters) {
    TestClock clock;
    Stage stage(Color32(255, 0, 0, 128));
    stage.camera->SetBackgroundColor(Color(0, 0, 1, 1));
    // Bound to parameters, as the app's shaders are.
    auto material = Material::Create(Shader::Register(
        "Test/ParameterBlend", nullptr,
        ShaderBlend::FromProperties("_BlendSrcCol", "_BlendDstCol", "_BlendSrcAlp", "_BlendDstAlp")));
    stage.sprite->SetSharedMaterial(material);
    // No parameters: compositing over.
    EXPECT_TRUE(DrawTest::Near(stage.Centre(), Color32(128, 0, 127, 255), 2));
    // The colour result equals the one without parameters, but the stored alpha falls from 255 to
    // 127. That shows the alpha factors being applied separately from the colour factors, and the
    // block reaching the blend state, not just the pass.
    MaterialPropertyBlock block;
    block.SetInt("_BlendSrcCol", 5);
    block.SetInt("_BlendDstCol", 10);
    block.SetInt("_BlendSrcAlp", 0);
    block.SetInt("_BlendDstAlp", 10);
    stage.sprite->SetPropertyBlock(block);
    EXPECT_TRUE(DrawTest::Near(stage.Centre(), Color32(128, 0, 127, 127), 2));
}

TEST(MaterialTest, FullScreenPassCopiesStretchesOrRunsTheMaterial) {
    TestClock clock;
    auto source = Texture2D::Create(2, 1);
    source->SetPixels32(std::vector<Color32>{{200, 100, 50, 255}, {20, 40, 60, 255}});
    source->SetFilterMode(FilterMode::Point);
    source->Apply();
    auto same = RenderTexture::Create(2, 1);
    FullScreenPass::Blit(*source, *same);
    EXPECT_PIXEL(*same, 1, 0, Color32(20, 40, 60, 255), 0);
    EXPECT_EQ(RenderTexture::active(), same.get());

    auto wide = RenderTexture::Create(8, 2);
    // Each source texel covers four columns: the centre of x = 3 maps to 3.5 / 8 x 2 = 0.875, in
    // the first texel, and x = 4 maps to 1.125, in the second. Point filtering keeps that seam
    // sharp.
    FullScreenPass::Blit(*source, *wide);
    EXPECT_PIXEL(*wide, 3, 1, Color32(200, 100, 50, 255), 0);
    EXPECT_PIXEL(*wide, 4, 0, Color32(20, 40, 60, 255), 0);

    auto dim = Material::Create(Shader::Find(Shader::BrightnessName));
    dim->SetFloat(BrightnessPass::BrightnessProperty, 0.5f);
    // Source and destination are the same texture here. The pass must read the old pixels
    // throughout, so 200 is halved once to 100.
    FullScreenPass::Blit(*wide, *wide, dim.get());
    EXPECT_PIXEL(*wide, 3, 1, Color32(100, 50, 25, 255), 1);

    Object::DestroyImmediate(source.get());
    EXPECT_THROW(FullScreenPass::Blit(*source, *wide), NullReferenceException);
}

// A full-screen pass drawn texel on pixel sees each texel as its fragment: colours brighten up to
// full and no further, alpha stays, and a transparent pixel keeps its colour (blending is off, as
// on a GPU, so the colour is stored as it is). Runs of alike pixels and mixed runs agree.
TEST(MaterialTest, FullScreenBrightnessCapsTranslucentPixelsAtTheirAlpha) {
    TestClock clock;
    const Color32 translucent(200, 60, 20, 128), opaque(100, 60, 20, 255), clear(90, 90, 90, 0);
    // Nine pixels: four translucent, four mixed, one alone at the end of the row.
    const std::vector<Color32> picture = {translucent, translucent, translucent, translucent, opaque,
                                          clear,       translucent, opaque,      translucent};
    auto source = RenderTexture::Create(9, 1);
    // Bytes go straight into the pixel buffer, so no draw or blend can alter the input before the
    // pass sees it.
    std::copy(picture.begin(), picture.end(), source->pixelBuffer().begin());
    struct Case {
        float brightness;
        Color32 translucent, opaque, clear;
    };
    // With 1.5, the translucent red 200 becomes 300 and stops at 255, although its alpha is 128:
    // the limit is full colour, not alpha. The clear pixel's 90 still becomes 135.
    const Case cases[] = {
        {1.5f, Color32(255, 90, 30, 128), Color32(150, 90, 30, 255), Color32(135, 135, 135, 0)},
        {0.5f, Color32(100, 30, 10, 128), Color32(50, 30, 10, 255), Color32(45, 45, 45, 0)},
    };
    for (const Case& c : cases) {
        auto material = Material::Create(Shader::Find(Shader::BrightnessName));
        material->SetFloat(BrightnessPass::BrightnessProperty, c.brightness);
        auto destination = RenderTexture::Create(9, 1);
        FullScreenPass::Blit(*source, *destination, material.get());
        for (int x = 0; x < 9; ++x) {
            const Color32 in = picture[static_cast<std::size_t>(x)];
            // Alpha alone identifies the kind of pixel, which works because the three inputs have
            // different alphas and the pass leaves alpha as it was.
            const Color32 want = in.a == 0 ? c.clear : in.a == 255 ? c.opaque : c.translucent;
            EXPECT_PIXEL(*destination, x, 0, want, 0) << "brightness " << c.brightness << " x " << x;
        }
    }
}
