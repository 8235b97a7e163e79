/*
 * Checks the wrapper that turns text requests into calls on the native text plug-in, and its
 * answers back into sizes and textures. The fixture registers a recording plug-in, a test builds a
 * wrapper on it, and the assertions read the wrapper's results or the calls that were recorded.
 * Construction already calls init, so the class must be registered before a wrapper is made.
 * Dispose ends the exchange with destroy.
 */
#include "framework/ui/NativeWrapper.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NativeTextFakes.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/render/Texture2D.h"
#include "tests/support/LogCapture.h"

namespace {

using Brivel::UI::NativeTextRenderType;
using Brivel::UI::NativeWrapper;
using Engine::Platform::AndroidValue;
using Engine::Platform::RecordingNativeTextPlugin;

// A text record of the shape the plug-in checks.
const std::string record =
    R"({"id":1,"active":true,"text":"a","font_size":24.0,"line_spacing":1.0,"single_line":false,"gravity":51,"color":-1,"backgroundColor":0,"truncate_height":false})";

class NativeWrapperTest : public ::testing::Test {
protected:
    Engine::TestClock clock;
    // Declared ahead of the registration, whose initialiser uses it. Members are destroyed in
    // reverse order, so the registration goes before this pointer does.
    std::shared_ptr<RecordingNativeTextPlugin> plugin = std::make_shared<RecordingNativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration registration = plugin->Register();
};

// screenRatio is canvas over screen for each axis. fontConvertRatio goes the other way, from the
// widths alone, and isn't rounded: 1080 / 750 = 1.44.
struct RatioCase {
    Engine::Vector2 screen;
    Engine::Vector2 canvas;
    Engine::Vector2 screenRatio;
    float fontConvertRatio;
};

// WithParamInterface adds just the parameter, because the Test base already comes in through the
// fixture; TestWithParam would bring a second one.
class NativeWrapperRatios : public NativeWrapperTest, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(NativeWrapperRatios, AreTakenFromTheScreenAndCanvas) {
    const RatioCase& c = GetParam();
    NativeWrapper wrapper(c.screen, c.canvas);
    EXPECT_FLOAT_EQ(wrapper.screenRatio().x, c.screenRatio.x);
    EXPECT_FLOAT_EQ(wrapper.screenRatio().y, c.screenRatio.y);
    EXPECT_FLOAT_EQ(wrapper.fontConvertRatio(), c.fontConvertRatio);
    EXPECT_FLOAT_EQ(wrapper.convertRatio().x, 1);
    EXPECT_FLOAT_EQ(wrapper.convertRatio().y, 1);
    // With true the screen ratio is left out: in the first case 10 becomes 14.4. With false it is
    // 14.4 * 0.6945 = 10.0008.
    EXPECT_FLOAT_EQ(wrapper.GetNativeFontSize(10, true), 10 * c.fontConvertRatio);
    EXPECT_FLOAT_EQ(wrapper.GetNativeFontSize(10, false), 10 * c.fontConvertRatio * c.screenRatio.x);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, NativeWrapperRatios,
    ::testing::Values(
        // 750 / 1080 = 0.69444 goes up to 0.6945, 1334 / 1920 = 0.69479 to 0.6948.
        RatioCase{{1080, 1920}, {750, 1334}, {0.6945f, 0.6948f}, 1.44f},
        RatioCase{{750, 1334}, {750, 1334}, {1, 1}, 1},
        RatioCase{{1500, 2668}, {750, 1334}, {0.5f, 0.5f}, 2}),
    [](const ::testing::TestParamInfo<RatioCase>& info) {
        // GoogleTest wants these names unique and made of letters, digits and underscores, so the
        // sizes are cut to whole numbers, as in Screen1080x1920.
        return "Screen" + std::to_string(static_cast<int>(info.param.screen.x)) + "x" +
               std::to_string(static_cast<int>(info.param.screen.y));
    });

TEST_F(NativeWrapperTest, ANormalScreenGivesImageFontSizesJustAboveOne) {
    NativeWrapper wrapper({1080, 1920}, {750, 1334});
    // 1.44 * 0.6945 = 1.00008. Without the rounding up the two ratios would cancel to 1, and the
    // tolerance is narrow enough to tell the two results apart.
    EXPECT_NEAR(wrapper.GetNativeFontSize(1, false), 1.00008f, 1e-5f);
}

TEST_F(NativeWrapperTest, ConstructionCallsInitAndRefusesSizesThatAreNotPositive) {
    {
        NativeWrapper wrapper({1080, 1920}, {750, 1334});
        EXPECT_EQ(plugin->Methods(), std::vector<std::string>{"init"});
    }
    // Going out of scope without Dispose makes no call.
    EXPECT_EQ(plugin->Methods(), std::vector<std::string>{"init"});
    EXPECT_THROW(NativeWrapper({0, 1920}, {750, 1334}), Engine::ArgumentException);
    EXPECT_THROW(NativeWrapper({1080, 1920}, {750, -1}), Engine::ArgumentException);
    // NaN makes every ordered comparison false, so a check written as size <= 0 would let it
    // through.
    EXPECT_THROW(NativeWrapper({1080, 1920}, {NAN, 1334}), Engine::ArgumentException);
    // Still the one call from the first wrapper: bad sizes are refused before init goes out.
    EXPECT_EQ(plugin->CountOf("init"), 1u);
}

TEST_F(NativeWrapperTest, WithoutThePluginClassConstructionFails) {
    // Withdraws the class the fixture registered, so the failure shows up in the constructor and
    // not at some later call.
    registration.Dispose();
    EXPECT_THROW(NativeWrapper({1080, 1920}, {750, 1334}), Engine::Platform::AndroidJavaException);
}

TEST_F(NativeWrapperTest, UpdatePassesTheThreeBatchesInOrder) {
    NativeWrapper wrapper({1080, 1920}, {750, 1334});
    // Each batch is a JSON array of strings that hold JSON themselves, hence the escaped inner
    // quotes. The recorder keeps the raw text in removeJson and the unpacked elements in remove.
    wrapper.Update(R"(["{\"id\":3,\"type\":0}"])", "[]", "[]");
    ASSERT_EQ(plugin->Updates().size(), 1u);
    EXPECT_EQ(plugin->Updates()[0].removeJson, R"(["{\"id\":3,\"type\":0}"])");
    EXPECT_EQ(plugin->Updates()[0].remove, std::vector<std::string>{R"({"id":3,"type":0})"});
    EXPECT_TRUE(plugin->Updates()[0].layout.empty());
}

TEST_F(NativeWrapperTest, MeasuringBoundsStopAtFourScreens) {
    NativeWrapper wrapper({1080, 1920}, {750, 1334});
    plugin->SetDisplaySizeAnswer(std::string(R"({"x":10,"y":20.5})"));
    Engine::Vector2 size;
    ASSERT_TRUE(wrapper.TryGetDisplaySize(record, {1e9f, 100}, size));
    EXPECT_FLOAT_EQ(size.x, 10);
    EXPECT_FLOAT_EQ(size.y, 20.5f);
    const auto& call = plugin->Calls().back();
    EXPECT_EQ(call.method, "getDisplaySize");
    EXPECT_EQ(std::get<std::string>(call.args[0]), record);
    // The width is cut to 4 * 1080 = 4320. The height of 100 lies under its own limit of 4 * 1920
    // = 7680 and passes unchanged.
    EXPECT_FLOAT_EQ(std::get<float>(call.args[1]), 4320);
    EXPECT_FLOAT_EQ(std::get<float>(call.args[2]), 100);
}

TEST_F(NativeWrapperTest, AFailedMeasureGivesZeroAndFalse) {
    NativeWrapper wrapper({1080, 1920}, {750, 1334});
    // Valid JSON, but an array and not an object with x and y, so no size can be read from it.
    plugin->SetDisplaySizeAnswer(std::string("[1,2]"));
    Engine::Testing::LogCapture log;
    // Starts away from zero, so the checks below prove that a failure overwrites the caller's
    // value.
    Engine::Vector2 size{5, 5};
    EXPECT_FALSE(wrapper.TryGetDisplaySize(record, {100, 100}, size));
    EXPECT_FLOAT_EQ(size.x, 0);
    EXPECT_FLOAT_EQ(size.y, 0);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1u);
}

// jpegQuality is on the caller's scale, and sent is what the plug-in must receive: the quality is
// clamped first and then multiplied by ten, so 12 becomes 10 and goes out as 100.
struct QualityCase {
    NativeTextRenderType type;
    int jpegQuality;
    int sent;
};

class NativeWrapperQuality : public NativeWrapperTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(NativeWrapperQuality, IsSentInPercentForJpegAndMinusOneForPng) {
    const QualityCase& c = GetParam();
    NativeWrapper wrapper({1080, 1920}, {750, 1334});
    wrapper.CreateImageBytes(record, {120, 40}, c.type, c.jpegQuality);
    const auto& call = plugin->Calls().back();
    // Stops the test on a mismatch, since the argument positions and types read below belong to
    // this method.
    ASSERT_EQ(call.method, "createViewImage");
    EXPECT_FLOAT_EQ(std::get<float>(call.args[1]), 120);
    EXPECT_FLOAT_EQ(std::get<float>(call.args[2]), 40);
    EXPECT_EQ(std::get<std::int32_t>(call.args[3]), c.sent);
    EXPECT_TRUE(plugin->ProtocolErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Types, NativeWrapperQuality,
                         ::testing::Values(QualityCase{NativeTextRenderType::Jpeg, 8, 80},
                                           QualityCase{NativeTextRenderType::Jpeg, 1, 10},
                                           QualityCase{NativeTextRenderType::Jpeg, 10, 100},
                                           // Out of range qualities stop at the ends of 1 to 10.
                                           QualityCase{NativeTextRenderType::Jpeg, 0, 10},
                                           QualityCase{NativeTextRenderType::Jpeg, 12, 100},
                                           QualityCase{NativeTextRenderType::Png, 8, -1}),
                         [](const ::testing::TestParamInfo<QualityCase>& info) {
                             return Engine::Enums::ToString(info.param.type) + std::to_string(info.param.jpegQuality);
                         });

TEST_F(NativeWrapperTest, ImageBytesAreDecodedIntoATextureOfTheirSize) {
    NativeWrapper wrapper({1080, 1920}, {750, 1334});
    // A width of 0 marks an answer that must give no texture. The name tells the rounds apart in a
    // failure message.
    struct Case {
        const char* name;
        std::optional<std::vector<std::uint8_t>> bytes;
        int width;
    };
    auto jpeg = Engine::Texture2D::Create(30, 12);
    std::vector<Case> cases = {
        {"png", NativeTextTest::PngBytes(64, 16), 64},
        {"jpeg", jpeg->EncodeToJPG(80), 30},
        {"null", std::nullopt, 0},
        {"empty", std::vector<std::uint8_t>{}, 0},
        {"junk", std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0, 1}, 0},
    };
    Engine::Testing::LogCapture log;
    for (const auto& c : cases) {
        plugin->SetImageAnswer(c.bytes);
        // Fresh in each round, so a texture from an earlier case can't pass for the result of this
        // one.
        std::shared_ptr<Engine::Texture2D> texture;
        // Png is asked for in every round, even when the answer holds JPEG bytes. The texture
        // follows the bytes: that round gives a width of 30, not the 64 passed in.
        bool made = wrapper.TryCreateImage(record, {64, 16}, NativeTextRenderType::Png, 8, texture);
        EXPECT_EQ(made, c.width > 0) << c.name;
        EXPECT_EQ(texture != nullptr, made) << c.name;
        if (texture) {
            EXPECT_EQ(texture->width(), c.width) << c.name;
            EXPECT_EQ(texture->filterMode(), Engine::FilterMode::Bilinear) << c.name;
        }
    }
}

TEST_F(NativeWrapperTest, DisposeCallsDestroyOnceAndNothingFollows) {
    NativeWrapper wrapper({1080, 1920}, {750, 1334});
    wrapper.Dispose();
    wrapper.Dispose();
    EXPECT_EQ(plugin->Methods(), (std::vector<std::string>{"init", "destroy"}));
    // Unlike a repeated Dispose, which is silently accepted, an Update after disposal is an error
    // for the caller.
    EXPECT_THROW(wrapper.Update("[]", "[]", "[]"), Engine::ObjectDisposedException);
    EXPECT_TRUE(plugin->ProtocolErrors().empty());
}

TEST_F(NativeWrapperTest, DisposeReleasesTheHandleEvenWhenDestroyFails) {
    // Lets init succeed and fails on destroy. The runtime_error thrown here reaches the wrapper's
    // caller as an AndroidJavaException.
    class FailingDestroy final : public Engine::Platform::AndroidClassImplementation {
    public:
        int calls = 0;
        AndroidValue CallStatic(const std::string& method, std::span<const AndroidValue>) override {
            ++calls;
            if (method == "destroy") throw std::runtime_error("gone already");
            return {};
        }
    };
    auto failing = std::make_shared<FailingDestroy>();
    auto replaced = Engine::Platform::AndroidBridge::Register(NativeWrapper::ClassName, failing);
    NativeWrapper wrapper({1080, 1920}, {750, 1334});
    EXPECT_THROW(wrapper.Dispose(), Engine::Platform::AndroidJavaException);
    EXPECT_NO_THROW(wrapper.Dispose());
    // One init and one destroy. A third call would mean that the wrapper kept its handle after the
    // failure and the second Dispose tried destroy again.
    EXPECT_EQ(failing->calls, 2);
}

}  // namespace
