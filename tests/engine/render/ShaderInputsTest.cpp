/*
 * Checks what a shading pass can read: material arrays and keywords, interpolated vertex data, and
 * the wrap mode of the main texture. RecordingPass stands in for a real pass; it copies incoming
 * fragments into a vector owned by the test and passes the texel through. The drawing tests link a
 * pass and a MaterialContext into a RasterState by pointer, so both must outlive the draw call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DrawTestSupport.h"
#include "engine/core/TestClock.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPass.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Shader.h"

using namespace Engine;

namespace {

// Writes what each fragment receives into `seen` and draws the texel as it came.
class RecordingPass final : public MaterialPass {
public:
    // The vector is borrowed and must outlive the pass. Null turns recording off, and an empty
    // wrap leaves the texture's own mode in force.
    explicit RecordingPass(std::vector<Fragment>* seen, std::optional<TextureWrapMode> wrap = std::nullopt)
        : seen_(seen), wrap_(wrap) {}
    void Shade(const MaterialContext&, std::span<Fragment> fragments) const override {
        for (Fragment& f : fragments) {
            // The copy is taken before result is written, so the recorded fragments show the
            // inputs as they arrived.
            if (seen_) seen_->push_back(f);
            f.result = f.texel;
        }
    }
    std::optional<TextureWrapMode> MainTextureWrap(const MaterialContext&) const override { return wrap_; }

private:
    std::vector<Fragment>* seen_;
    std::optional<TextureWrapMode> wrap_;
};

void ExpectVector4Near(Vector4 actual, Vector4 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-5f) << what;
}

}  // namespace

TEST(ShaderInputsTest, MaterialsKeepArraysAndKeywords) {
    TestClock clock;
    auto material = Material::Create(Shader::Find(Shader::UIDefaultName));
    const float stops[] = {0, 0.5f, 1};
    const Vector4 colors[] = {{1, 0, 0, 1}, {0, 0, 1, 0.5f}};
    // One array is set by name and the other by id, and each is read back the other way at least
    // once, so both routes must reach the same property.
    material->SetFloatArray("_Stops", stops);
    material->SetVectorArray(Shader::PropertyToID("_Colors"), colors);
    EXPECT_EQ(std::vector<float>(material->GetFloatArray(Shader::PropertyToID("_Stops")).begin(),
                                 material->GetFloatArray(Shader::PropertyToID("_Stops")).end()),
              (std::vector<float>{0, 0.5f, 1}));
    ASSERT_EQ(material->GetVectorArray("_Colors").size(), 2u);
    ExpectVector4Near(material->GetVectorArray("_Colors")[1], {0, 0, 1, 0.5f}, "vector array");
    EXPECT_TRUE(material->GetFloatArray("_Colors").empty()) << "an array of the other kind";
    EXPECT_TRUE(material->GetVectorArray("_Missing").empty());
    // A property holds one value at a time: setting a number under the name drops the array.
    material->SetFloat("_Stops", 2);
    EXPECT_TRUE(material->GetFloatArray("_Stops").empty()) << "replaced by a number";

    material->EnableKeyword("STROKE");
    material->EnableKeyword("ARC");
    material->EnableKeyword("STROKE");
    material->SetKeyword("CLAMP", true);
    material->SetKeyword("ARC", false);
    material->EnableKeyword("");
    // STROKE was enabled twice and before CLAMP, ARC was switched off again, and the empty keyword
    // was ignored. What is left has no duplicates and comes in sorted order.
    EXPECT_EQ(material->shaderKeywords(), (std::vector<std::string>{"CLAMP", "STROKE"}));
    EXPECT_TRUE(material->IsKeywordEnabled("STROKE"));
    EXPECT_FALSE(material->IsKeywordEnabled("ARC"));
    // Disabling a keyword that was never enabled must simply do nothing.
    material->DisableKeyword("NEVER_ON");

    // Copied while CLAMP is still on, so the change to the original right after shows whether the
    // two share their keywords.
    auto copy = Material::Create(*material);
    material->DisableKeyword("CLAMP");
    EXPECT_TRUE(copy->IsKeywordEnabled("CLAMP")) << "a copy has keywords of its own";
    EXPECT_EQ(copy->GetVectorArray("_Colors").size(), 2u);

    // A block's array comes before the material's; keywords are the material's.
    MaterialPropertyBlock block;
    const float blockStops[] = {0.25f};
    block.SetFloat("_Unrelated", 1);
    MaterialContext context(copy.get(), &block.properties(), nullptr);
    ShaderPropertySet arrays;
    // Stored under a name for which the material has a vector array. The lookup goes by kind as
    // well as name: the float read finds the block's one value, and the vector read falls through
    // to the material's two.
    arrays.SetFloatArray(Shader::PropertyToID("_Colors"), blockStops);
    MaterialContext withArrays(copy.get(), &arrays, nullptr);
    EXPECT_EQ(withArrays.GetFloatArray(Shader::PropertyToID("_Colors")).size(), 1u);
    EXPECT_EQ(withArrays.GetVectorArray(Shader::PropertyToID("_Colors")).size(), 2u)
        << "the block has no vector array there";
    EXPECT_TRUE(context.IsKeywordEnabled("CLAMP"));
    // With no material there is nowhere to find keywords, so the answer is false even though a
    // block is given.
    EXPECT_FALSE(MaterialContext(nullptr, &arrays, nullptr).IsKeywordEnabled("CLAMP"));
}

// A float pass gets uv0, the second uv set and the colour interpolated at each pixel centre,
// with the second set's change per pixel across and up.
TEST(ShaderInputsTest, FloatPassReadsInterpolatedVertexData) {
    TestClock clock;
    auto target = RenderTexture::Create(4, 2);
    Rasterizer rasterizer(RenderTarget::Of(*target));
    std::vector<Fragment> seen;
    RecordingPass pass(&seen);
    MaterialContext context(nullptr, nullptr, nullptr);
    RasterState state;
    state.pass = &pass;
    state.context = &context;
    // Corners go bottom-left, top-left, top-right, bottom-right, in target pixels. The unit square
    // below follows the same order, so index i means the same corner in both.
    RasterVertex corners[4];
    const Vector2 positions[4] = {{0, 0}, {0, 2}, {4, 2}, {4, 0}};
    const Vector2 unit[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        corners[i].position = positions[i];
        corners[i].clipPosition = positions[i];
        // The first uv set runs to 2 across and the second to 1, so a pass handed the wrong set
        // would see different numbers.
        corners[i].uv = {unit[i].x * 2, unit[i].y};
        // The constant 10 and 20 check that z and w are carried along, and that their change per
        // pixel is zero.
        corners[i].uv1 = {unit[i].x, unit[i].y, 10, 20};
        corners[i].color = unit[i].x == 0 ? Color::red() : Color::blue();
    }
    rasterizer.DrawQuad(corners[0], corners[1], corners[2], corners[3], state);

    // Four by two pixels, each shaded exactly once. A gap or a doubled pixel inside the quad would
    // change the count.
    ASSERT_EQ(seen.size(), 8u);
    for (const Fragment& f : seen) {
        // Which pixel this is, from its interpolated position.
        const int x = static_cast<int>(f.uv1.x * 4), y = static_cast<int>(f.uv1.y * 2);
        SCOPED_TRACE("pixel " + std::to_string(x) + ", " + std::to_string(y));
        ExpectVector4Near(f.uv1, {(x + 0.5f) / 4, (y + 0.5f) / 2, 10, 20}, "uv1");
        // uv1.x goes from 0 to 1 over 4 pixels, a step of 0.25, and uv1.y does so over 2 pixels, a
        // step of 0.5. Neither changes along the other axis.
        ExpectVector4Near(f.uv1PerPixelX, {0.25f, 0, 0, 0}, "across");
        ExpectVector4Near(f.uv1PerPixelY, {0, 0.5f, 0, 0}, "up");
        EXPECT_NEAR(f.uv.x, (x + 0.5f) / 2, 1e-5f);
        EXPECT_NEAR(f.uv.y, (y + 0.5f) / 2, 1e-5f);
        const float t = (x + 0.5f) / 4;
        // Left is red and right is blue, so for x = 1, t is 0.375 and the colour is (0.625, 0,
        // 0.375, 1).
        ExpectVector4Near(Vector4(f.color), {1 - t, 0, t, 1}, "colour");
        EXPECT_EQ(f.texel, Color::white()) << "no texture";
    }
}

// A pass that fixes the main texture's wrap mode samples by it instead of the texture's own.
TEST(ShaderInputsTest, PassChoosesTheMainTextureWrap) {
    TestClock clock;
    const Color32 red(255, 0, 0, 255), blue(0, 0, 255, 255);
    auto texture = Texture2D::Create(2, 1);
    texture->SetPixels32(std::vector<Color32>{red, blue});
    texture->SetFilterMode(FilterMode::Point);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->Apply();

    auto draw = [&](std::optional<TextureWrapMode> wrap) {
        auto target = RenderTexture::Create(4, 1);
        Rasterizer rasterizer(RenderTarget::Of(*target));
        RecordingPass pass(nullptr, wrap);
        MaterialContext context(nullptr, nullptr, texture.get());
        RasterState state;
        state.texture = texture.get();
        state.pass = &pass;
        state.context = &context;
        // The pass's answer reaches the rasterizer through the state. When it is empty, the Clamp
        // set on the texture decides.
        state.wrap = pass.MainTextureWrap(context);
        // The uv rectangle is two textures wide over 4 pixels, so the centres sample u at 0.25,
        // 0.75, 1.25 and 1.75. The last two fall outside the texture, where the wrap modes differ.
        rasterizer.DrawRect(Rect(0, 0, 4, 1), state, Color::white(), Rect(0, 0, 2, 1));
        // The pixels are copied out because the target goes away when the lambda returns.
        return std::vector<Color32>(target->pixelBuffer().begin(), target->pixelBuffer().end());
    };
    // Clamp holds the last texel, so blue repeats to the edge, while Repeat starts over with red
    // at the third pixel.
    EXPECT_EQ(draw(std::nullopt), (std::vector<Color32>{red, blue, blue, blue}));
    EXPECT_EQ(draw(TextureWrapMode::Repeat), (std::vector<Color32>{red, blue, red, blue}));
}
