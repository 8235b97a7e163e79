#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "engine/core/TestClock.h"
#include "engine/render/BlendRoutine.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPass.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/PixelMath.h"
#include "engine/render/Shader.h"

using namespace Engine;
using M = BlendMode;
using Op = BlendOp;

namespace {

// One straight fragment meeting one stored pixel, every value k / 255. The expected pixels were
// worked out by hand: each channel is round((fragment * srcFactor op stored * dstFactor) / 255)
// with the factors as levels 0..255, e.g. SrcAlpha as source on red: 200 * 160 / 255 = 125.5 -> 125.
const Color32 Incoming(200, 100, 50, 160);
const Color32 Stored(40, 80, 160, 64);

struct BlendCase {
    std::string name;
    BlendState state;
    bool rgbTarget;
    Color32 expected;
};

// The factor on colour and alpha at once, as source (stored term zero) and as destination.
BlendCase AsSource(const char* name, M factor, Color32 expected) {
    return {std::string(name) + " as source", BlendState::Factors(factor, M::Zero, factor, M::Zero), false, expected};
}
BlendCase AsDestination(const char* name, M factor, Color32 expected) {
    return {std::string(name) + " as destination", BlendState::Factors(M::Zero, factor, M::Zero, factor), false,
            expected};
}

std::vector<BlendCase> Cases() {
    return {
        AsSource("Zero", M::Zero, {0, 0, 0, 0}),
        AsDestination("Zero", M::Zero, {0, 0, 0, 0}),
        AsSource("One", M::One, {200, 100, 50, 160}),
        AsDestination("One", M::One, {40, 80, 160, 64}),
        AsSource("DstColor", M::DstColor, {31, 31, 31, 40}),
        AsDestination("DstColor", M::DstColor, {6, 25, 100, 16}),
        AsSource("SrcColor", M::SrcColor, {157, 39, 10, 100}),
        AsDestination("SrcColor", M::SrcColor, {31, 31, 31, 40}),
        AsSource("OneMinusDstColor", M::OneMinusDstColor, {169, 69, 19, 120}),
        AsDestination("OneMinusDstColor", M::OneMinusDstColor, {34, 55, 60, 48}),
        AsSource("SrcAlpha", M::SrcAlpha, {125, 63, 31, 100}),
        AsDestination("SrcAlpha", M::SrcAlpha, {25, 50, 100, 40}),
        AsSource("OneMinusSrcColor", M::OneMinusSrcColor, {43, 61, 40, 60}),
        AsDestination("OneMinusSrcColor", M::OneMinusSrcColor, {9, 49, 129, 24}),
        AsSource("DstAlpha", M::DstAlpha, {50, 25, 13, 40}),
        AsDestination("DstAlpha", M::DstAlpha, {10, 20, 40, 16}),
        AsSource("OneMinusDstAlpha", M::OneMinusDstAlpha, {150, 75, 37, 120}),
        AsDestination("OneMinusDstAlpha", M::OneMinusDstAlpha, {30, 60, 120, 48}),
        // min(160, 255 - 64) on colour, 1 on alpha.
        AsSource("SrcAlphaSaturate", M::SrcAlphaSaturate, {125, 63, 31, 160}),
        AsDestination("SrcAlphaSaturate", M::SrcAlphaSaturate, {25, 50, 100, 64}),
        AsSource("OneMinusSrcAlpha", M::OneMinusSrcAlpha, {75, 37, 19, 60}),
        AsDestination("OneMinusSrcAlpha", M::OneMinusSrcAlpha, {15, 30, 60, 24}),
        // The operations on the unweighted terms, clamped to 0..255.
        {"Add", BlendState::Factors(M::One, M::One, M::One, M::One), false, {240, 180, 210, 224}},
        {"Subtract",
         BlendState::Factors(M::One, M::One, M::One, M::One, Op::Subtract, Op::Subtract),
         false,
         {160, 20, 0, 96}},
        {"ReverseSubtract",
         BlendState::Factors(M::One, M::One, M::One, M::One, Op::ReverseSubtract, Op::ReverseSubtract),
         false,
         {0, 0, 110, 0}},
        {"Min ignores the factors",
         BlendState::Factors(M::Zero, M::Zero, M::Zero, M::Zero, Op::Min, Op::Min),
         false,
         {40, 80, 50, 64}},
        {"Max ignores the factors",
         BlendState::Factors(M::Zero, M::Zero, M::Zero, M::Zero, Op::Max, Op::Max),
         false,
         {200, 100, 160, 160}},
        // Factors weight the terms before the operation: 200 * 160 - 40 * 95 over 255.
        {"Subtract with alpha factors",
         BlendState::Factors(M::SrcAlpha, M::OneMinusSrcAlpha, M::Zero, M::One, Op::Subtract, Op::Add),
         false,
         {111, 33, 0, 64}},
        {"separate colour and alpha operations",
         BlendState::Factors(M::One, M::One, M::One, M::One, Op::Max, Op::ReverseSubtract),
         false,
         {200, 100, 160, 0}},
        // The sprite and UI state: (200 * 160 + 40 * 95) / 255 = 140.4, alpha 160 + 64 * 95 / 255.
        {"sprites and UI", BlendState::Alpha(), false, {140, 93, 91, 184}},
        // The avatar material's 5 / 10 / 0 / 10: the same colour, alpha 64 * 95 / 255.
        {"avatar 5/10/0/10",
         BlendState::Factors(M::SrcAlpha, M::OneMinusSrcAlpha, M::Zero, M::OneMinusSrcAlpha),
         false,
         {140, 93, 91, 24}},
        {"blending off replaces", BlendState::Off(), false, {200, 100, 50, 160}},
        // Without alpha the stored alpha reads as 1 and stays 255.
        {"sprites and UI on RGB", BlendState::Alpha(), true, {140, 93, 91, 255}},
        {"DstAlpha on RGB reads 1",
         BlendState::Factors(M::DstAlpha, M::OneMinusDstAlpha, M::Zero, M::Zero),
         true,
         {200, 100, 50, 255}},
        {"SrcAlphaSaturate on RGB is 0",
         BlendState::Factors(M::SrcAlphaSaturate, M::One, M::Zero, M::Zero),
         true,
         {40, 80, 160, 255}},
        {"blending off on RGB", BlendState::Off(), true, {200, 100, 50, 255}},
    };
}

}  // namespace

// Every route a draw can take — the routine chosen for the state (a fast path where there is
// one), the general routine, and one fragment for a whole run — gives the hand-worked pixel.
TEST(BlendStateTest, EveryFactorAndOperationGivesWhatTheGpuFormulaGives) {
    for (const BlendCase& c : Cases()) {
        Color32 stored = Stored;
        if (c.rgbTarget) stored.a = 255;
        const BlendRoutine routine(c.state, !c.rgbTarget);
        const Pixels::PixelWord fragment = Pixels::Pack(Incoming);

        Color32 routed[5] = {stored, stored, stored, stored, stored};
        const Pixels::PixelWord fragments[5] = {fragment, fragment, fragment, fragment, fragment};
        routine.Blend(routed, fragments, AlphaForm::Straight, nullptr, 5);
        Color32 general = stored;
        BlendRoutine::BlendGeneral(c.state, !c.rgbTarget, &general, &fragment, AlphaForm::Straight, nullptr, 1);
        Color32 run[6] = {stored, stored, stored, stored, stored, stored};
        routine.BlendConstant(run, Incoming, 6);

        EXPECT_TRUE(DrawTest::Near(routed[4], c.expected, 0)) << c.name << " (routine)";
        EXPECT_TRUE(DrawTest::Near(general, c.expected, 0)) << c.name << " (general)";
        EXPECT_TRUE(DrawTest::Near(run[5], c.expected, 0)) << c.name << " (constant)";
    }
}

TEST(BlendStateTest, DiscardedFragmentsLeaveTheirPixels) {
    const Color32 before[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    const Pixels::PixelWord fragments[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    const std::uint8_t keep[3] = {0, 255, 0};
    for (BlendState state : {BlendState::Alpha(), BlendState::Off(),
                             BlendState::Factors(M::One, M::One, M::One, M::One, Op::Max, Op::Max)}) {
        Color32 row[3] = {before[0], before[1], before[2]};
        BlendRoutine(state, true).Blend(row, fragments, AlphaForm::Straight, keep, 3);
        EXPECT_EQ(row[0], before[0]);
        EXPECT_EQ(row[1], Color32(255, 255, 255, 255));
        EXPECT_EQ(row[2], before[2]);
    }
}

// A shader binds its blend to parameters, as the avatar's colour-translate shader does with
// "_BlendSrcCol", "_BlendDstCol", "_BlendSrcAlp" and "_BlendDstAlp": the renderer's block comes
// first, then the material; a missing or out-of-range value keeps the shader's own.
TEST(BlendStateTest, ShaderBlendStateIsSetFromParameters) {
    TestClock clock;
    auto shader = Shader::Register(
        "Test/BoundBlend", nullptr,
        ShaderBlend::FromProperties("_BlendSrcCol", "_BlendDstCol", "_BlendSrcAlp", "_BlendDstAlp", "_BlendOp"));
    auto material = Material::Create(shader);
    EXPECT_EQ(material->blendState(), BlendState::Alpha());

    material->SetInt("_BlendSrcCol", 5);
    material->SetInt("_BlendDstCol", 4);
    material->SetInt("_BlendOp", -1);  // out of range: Add stays
    EXPECT_EQ(material->blendState().dstColor, M::OneMinusDstColor);
    material->SetInt("_BlendDstCol", 10);
    material->SetFloat("_BlendSrcAlp", 0);
    material->SetInt("_BlendDstAlp", 10);
    const BlendState avatar = BlendState::Factors(M::SrcAlpha, M::OneMinusSrcAlpha, M::Zero, M::OneMinusSrcAlpha);
    EXPECT_EQ(material->blendState(), avatar);

    MaterialPropertyBlock block;
    block.SetInt("_BlendSrcCol", 1);
    block.SetInt("_BlendDstCol", 11);  // out of range: the material's value stays
    block.SetInt("_BlendOp", static_cast<int>(Op::ReverseSubtract));
    const BlendState drawn = MaterialContext(material.get(), &block.properties(), nullptr).blendState();
    EXPECT_EQ(drawn.srcColor, M::One);
    EXPECT_EQ(drawn.dstColor, M::OneMinusSrcAlpha);
    EXPECT_EQ(drawn.srcAlpha, M::Zero);
    EXPECT_EQ(drawn.colorOp, Op::ReverseSubtract);
    EXPECT_EQ(drawn.alphaOp, Op::ReverseSubtract);

    // Fixed shaders ignore the parameters; registering again swaps the blend of existing materials.
    EXPECT_EQ(Material::Create(Shader::Find(Shader::SpritesDefaultName))->blendState(), BlendState::Alpha());
    EXPECT_FALSE(Material::Create(Shader::Find(Shader::BlitCopyName))->blendState().enabled);
    Shader::Register("Test/BoundBlend", nullptr, ShaderBlend::Fixed(BlendState::Off()));
    EXPECT_EQ(material->blendState(), BlendState::Off());
}
