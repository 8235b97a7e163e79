/*
 * Checks the UI settings read from JSON: resolution, render mode, layer lists, curtain colour and
 * pictures. Two helpers compare colours and the full set of defaults, which are expected both from
 * the constructor and from input that can't be used. Pictures are loaded by resource name, so
 * those tests first point the engine's resource root at a temporary folder, fill it, and only then
 * build the configuration.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/config/UIConfiguration.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace {

using Engine::LogType;
using Engine::Testing::LogCapture;

// Comparing channel by channel with EXPECT_FLOAT_EQ allows for small rounding differences and
// shows in the failure which channel is wrong.
void ExpectColor(Engine::Color actual, Engine::Color expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

void ExpectDefaults(const UIConfiguration& configuration) {
    EXPECT_FLOAT_EQ(configuration.ReferenceResolution().x, 750);
    EXPECT_FLOAT_EQ(configuration.ReferenceResolution().y, 1334);
    EXPECT_EQ(configuration.RenderMode(), Engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_TRUE(configuration.SafeAreaLayers().empty());
    EXPECT_TRUE(configuration.FixedSubLayers().empty());
    ExpectColor(configuration.DefaultCurtainColor(), {0, 0, 0, 0.5f});
    EXPECT_EQ(configuration.SpriteNoneImage(), nullptr);
    EXPECT_EQ(configuration.SpriteLoadingImage(), nullptr);
    EXPECT_EQ(configuration.RawLoadingImage(), nullptr);
}

// A resource folder of its own holding pictures, for the length of a test.
class PictureResources {
public:
    // The process id keeps test programs running at the same time out of each other's folders. The
    // resource root is global, so two of these objects must not be alive at once: the second would
    // take over the root, and the first to go would clear it.
    PictureResources() : root_(std::filesystem::temp_directory_path() / ("ui-config-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_ / "UI");
        Engine::Resources::SetRoot(root_);
    }
    // The root is cleared before the folder is deleted, so it never points at a folder that is
    // gone. The error_code form of remove_all reports a failure without throwing, which matters
    // because an exception leaving a destructor would end the program.
    ~PictureResources() {
        Engine::Resources::SetRoot({});
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // Only the size of the picture matters to the tests, so no pixels are set. The file gets the
    // .png ending, while the JSON names the resource without it: None.png is loaded as UI/None.
    void WritePng(const std::string& name, int width, int height) {
        auto texture = Engine::Texture2D::Create(width, height);
        Write(name + ".png", texture->EncodeToPNG());
    }
    // The stream is closed when the function returns, so the bytes are written out before a test
    // goes on to load the file.
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(root_ / "UI" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path root_;
};

TEST(UIConfigurationTest, DefaultsOfTheConstructorAndOfTheBuiltInRecord) {
    ExpectDefaults(UIConfiguration());
    LogCapture log;
    // ExpectDefaults can't be used for this record, because it expects both sprites to be null,
    // while the built-in record supplies them.
    const auto builtIn = UIConfiguration::Load();
    ASSERT_NE(builtIn, nullptr);
    EXPECT_FLOAT_EQ(builtIn->ReferenceResolution().x, 750);
    EXPECT_FLOAT_EQ(builtIn->ReferenceResolution().y, 1334);
    EXPECT_EQ(builtIn->RenderMode(), Engine::RenderMode::ScreenSpaceOverlay);
    ExpectColor(builtIn->DefaultCurtainColor(), {0, 0, 0, 0.5f});
    // The built-in record names our own plain none and loading pictures.
    ASSERT_NE(builtIn->SpriteNoneImage(), nullptr);
    EXPECT_FLOAT_EQ(builtIn->SpriteNoneImage()->rect().width(), 64);
    ASSERT_NE(builtIn->SpriteLoadingImage(), nullptr);
    EXPECT_FLOAT_EQ(builtIn->SpriteLoadingImage()->rect().width(), 64);
    EXPECT_EQ(builtIn->RawLoadingImage(), nullptr);
    // Count without a log type covers messages of all types, so even a plain information message
    // would fail this check.
    EXPECT_EQ(log.Count(), 0u);
}

TEST(UIConfigurationTest, ReadsEveryValue) {
    LogCapture log;
    const auto configuration = UIConfiguration::FromJson(R"({
        "referenceResolution": {"x": 1080, "y": 1920},
        "renderMode": "ScreenSpaceCamera",
        "safeAreaLayers": ["Back", "Front", "NoSuchLayer"],
        "fixedSubLayers": ["CurrencyHeader", 23],
        "defaultCurtainColo": {"r": 0.25, "g": 0.5, "b": 0.75}})");
    EXPECT_FLOAT_EQ(configuration.ReferenceResolution().x, 1080);
    EXPECT_FLOAT_EQ(configuration.ReferenceResolution().y, 1920);
    EXPECT_EQ(configuration.RenderMode(), Engine::RenderMode::ScreenSpaceCamera);
    // The unknown layer name is skipped and gives the one warning, while the valid names around it
    // keep their order.
    EXPECT_EQ(configuration.SafeAreaLayers(), (std::vector<LayerType>{LayerType::Back, LayerType::Front}));
    // An enum may also be given as a number: 23 is read as SubLayerType::Dialog, without a
    // warning.
    EXPECT_EQ(configuration.FixedSubLayers(), (std::vector<SubLayerType>{SubLayerType::CurrencyHeader, SubLayerType::Dialog}));
    // The colour in the JSON has no alpha, so it becomes 1 and not the 0.5 of the default curtain.
    ExpectColor(configuration.DefaultCurtainColor(), {0.25f, 0.5f, 0.75f, 1});
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "safeAreaLayers"));
}

TEST(UIConfigurationTest, ValuesOfTheWrongKindKeepTheDefaults) {
    LogCapture log;
    const auto configuration = UIConfiguration::FromJson(R"({
        "referenceResolution": [1, 2], "renderMode": "Sideways", "safeAreaLayers": "Back",
        "defaultCurtainColo": {"r": "red", "g": 0, "b": 0}})");
    // The colour has one bad channel and two good ones, yet the whole default is kept. Its alpha
    // of 0.5 shows this, since a colour read without alpha would have 1.
    ExpectDefaults(configuration);
    EXPECT_EQ(log.Count(LogType::Warning), 4u);

    log.Clear();
    ExpectDefaults(UIConfiguration::FromJson("[]"));
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST(UIConfigurationTest, PicturesComeFromImageResources) {
    // The resource root has to be set and the files written before FromJson runs, because the
    // pictures are looked up under that root.
    PictureResources resources;
    resources.WritePng("None", 4, 3);
    resources.WritePng("Loading", 8, 8);
    resources.WritePng("Raw", 5, 2);
    const auto configuration = UIConfiguration::FromJson(
        R"({"spriteNoneImage": "UI/None", "spriteLoadingImage": "UI/Loading", "rawLoadingImage": "UI/Raw"})");
    ASSERT_NE(configuration.SpriteNoneImage(), nullptr);
    // The three pictures have different sizes, so a mix-up between the keys would show. The first
    // two arrive as sprites whose rect covers the full picture, 4 by 3 for None, and the raw one
    // as a texture with its own width and height.
    EXPECT_FLOAT_EQ(configuration.SpriteNoneImage()->rect().width(), 4);
    EXPECT_FLOAT_EQ(configuration.SpriteNoneImage()->rect().height(), 3);
    ASSERT_NE(configuration.SpriteLoadingImage(), nullptr);
    EXPECT_FLOAT_EQ(configuration.SpriteLoadingImage()->rect().width(), 8);
    ASSERT_NE(configuration.RawLoadingImage(), nullptr);
    EXPECT_EQ(configuration.RawLoadingImage()->width(), 5);
    EXPECT_EQ(configuration.RawLoadingImage()->height(), 2);
}

TEST(UIConfigurationTest, PicturesThatCannotBeLoadedAreLeftNone) {
    PictureResources resources;
    // The ending says PNG but the bytes are plain text, so the file is found and then fails to
    // decode. The other two names cover a file that was not written and a path that climbs out of
    // the root.
    resources.Write("Broken.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    LogCapture log;
    const auto configuration = UIConfiguration::FromJson(
        R"({"spriteNoneImage": "UI/Missing", "spriteLoadingImage": "UI/Broken", "rawLoadingImage": "../outside"})");
    EXPECT_EQ(configuration.SpriteNoneImage(), nullptr);
    EXPECT_EQ(configuration.SpriteLoadingImage(), nullptr);
    EXPECT_EQ(configuration.RawLoadingImage(), nullptr);
    // Each failed picture must give a warning that names its JSON key, so a maintainer can tell
    // which setting to look at.
    EXPECT_TRUE(log.Contains(LogType::Warning, "spriteNoneImage"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "spriteLoadingImage"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "rawLoadingImage"));
}

}  // namespace
}  // namespace Tamsine
