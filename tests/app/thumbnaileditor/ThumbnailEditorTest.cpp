#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/scenes/thumbnaileditor/BuildBlurTexture.h"
#include "app/scenes/thumbnaileditor/ThumbnailEditor.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Texture2D.h"
#include "tests/support/CaseName.h"

namespace ThumbnailEditorTests {
namespace {

using Tamsine::ThumbnailEditor::BuildBlurTexture;
using Tamsine::ThumbnailEditor::ThumbnailEditor;

TEST(ThumbnailEditorTorsoTypes, NamesInValueOrder) {
    const std::vector<std::string> expected{"顔のみ", "顔+首元", "顔+上半身", "顔+全身", "上半身",
                                            "下半身", "全身",    "手あり全身", "なし"};
    EXPECT_EQ(ThumbnailEditor::GetTorsoTypeList(), expected);
    EXPECT_EQ(ThumbnailEditor::TorsoTypeCache()[ThumbnailEditor::TorsoType::HeadlessBottom], "下半身");
}

// Sums worked out by hand from weight(d) = exp(-d^2 / (2 sig^2)) / sqrt(2 pi sig^2), over the
// offsets that stay inside a fully opaque 5 x 3 picture.
struct OpaqueCase {
    const char* name;
    float sig;
    int x, y;
    float alpha;
};

class BlurOfOpaquePicture : public ::testing::TestWithParam<OpaqueCase> {};

TEST_P(BlurOfOpaquePicture, SumsTheWeightsThatStayInside) {
    const OpaqueCase& c = GetParam();
    const std::vector<float> opaque(5 * 3, 1.0f);
    const std::vector<float> blurred = BuildBlurTexture::BlurAlpha(opaque, 5, 3, c.sig);
    EXPECT_NEAR(blurred[c.x + 5 * c.y], c.alpha, 2e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Deviations, BlurOfOpaquePicture,
    ::testing::Values(
        // (w0 + w1 + w2) rows by (w0 + w1 + w2 + w3) columns in the corner.
        OpaqueCase{"Sig1Corner", 1.0f, 0, 0, 0.48597124f},
        OpaqueCase{"Sig1OppositeCorner", 1.0f, 4, 2, 0.48597124f},
        // Columns -1 .. +3 of the kernel reach into the picture.
        OpaqueCase{"Sig1BottomEdge", 1.0f, 1, 0, 0.65411771f},
        OpaqueCase{"Sig1Centre", 1.0f, 2, 1, 0.87481917f},
        // A narrow kernel: w0 alone is 0.798, so the unnormalised sum passes 1 in the middle.
        OpaqueCase{"SigHalfCorner", 0.5f, 0, 0, 0.82107911f},
        OpaqueCase{"SigHalfCentre", 0.5f, 2, 1, 1.02843137f},
        // The kernel (13 weights) reaches past the picture on every side.
        OpaqueCase{"Sig2Corner", 2.0f, 0, 0, 0.29205650f},
        OpaqueCase{"Sig2Centre", 2.0f, 2, 1, 0.43764815f}),
    [](const ::testing::TestParamInfo<OpaqueCase>& info) { return Engine::Testing::CaseName(info.param.name); });

TEST(BlurOfOnePixel, DeviationOneUsesSevenWeights) {
    std::vector<float> alpha(9 * 9, 0.0f);
    alpha[4 + 9 * 4] = 1;
    const std::vector<float> blurred = BuildBlurTexture::BlurAlpha(alpha, 9, 9, 1.0f);
    EXPECT_NEAR(blurred[4 + 9 * 4], 0.39894228f * 0.39894228f, 1e-6f);
    EXPECT_NEAR(blurred[6 + 9 * 5], 0.05399097f * 0.24197072f, 1e-6f);
    EXPECT_NEAR(blurred[7 + 9 * 4], 0.39894228f * 0.00443185f, 1e-7f);  // offset 3: the last weight
    EXPECT_EQ(blurred[8 + 9 * 4], 0.0f);                                 // offset 4: no weight at all
    EXPECT_EQ(blurred[4 + 9 * 0], 0.0f);
}

TEST(CreateBlurTexture, AGreyShadowOfThePicturesSize) {
    auto source = Engine::Texture2D::Create(5, 3);
    std::vector<Engine::Color> pixels(15, Engine::Color(1, 0, 0, 1));
    source->SetPixels(pixels);
    source->Apply();
    auto shadow = BuildBlurTexture::CreateBlurTexture(*source, 1.0f);
    ASSERT_EQ(shadow->width(), 5);
    ASSERT_EQ(shadow->height(), 3);
    const Engine::Color corner = shadow->GetPixel(0, 0);
    EXPECT_NEAR(corner.r, 0.25f, 1.0f / 255);
    EXPECT_NEAR(corner.g, 0.25f, 1.0f / 255);
    EXPECT_NEAR(corner.b, 0.25f, 1.0f / 255);
    EXPECT_NEAR(corner.a, 0.48597124f, 0.5f / 255);
    EXPECT_NEAR(shadow->GetPixel(2, 1).a, 0.87481917f, 0.5f / 255);
}

TEST(CreateBlurTexture, ADeviationThatIsNoPositiveNumberIsRefused) {
    auto source = Engine::Texture2D::Create(2, 2);
    for (float sig : {0.0f, -1.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_THROW(BuildBlurTexture::CreateBlurTexture(*source, sig), Engine::ArgumentOutOfRangeException) << sig;
}

TEST(CreateBlurTexture, AHugeDeviationStillFinishesOnASmallPicture) {
    auto source = Engine::Texture2D::Create(3, 2);
    std::vector<Engine::Color> pixels(6, Engine::Color(0, 0, 0, 1));
    source->SetPixels(pixels);
    source->Apply();
    auto shadow = BuildBlurTexture::CreateBlurTexture(*source, 1e30f);
    EXPECT_EQ(shadow->GetPixel(1, 1).a, 0.0f);  // every weight is far below one step of alpha
}

}  // namespace
}  // namespace ThumbnailEditorTests
