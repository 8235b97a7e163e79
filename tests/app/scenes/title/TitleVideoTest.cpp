// The title video's geometry: the image keeps the screen's height and takes the video's aspect,
// and the render texture's size rounds halves to even.

#include <gtest/gtest.h>

#include <string>

#include "app/scenes/title/TitleLayer.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"

namespace TitleVideoTests {

using Tamsine::UI::TitleLayer;

// One row of the fit table: a screen height and a video size go in, the expected image width comes
// out.
struct FitCase {
    const char* name;
    float height;
    int videoWidth, videoHeight;
    float width;
};

class TitleVideoFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(TitleVideoFitTest, TheWidthIsTheHeightTimesTheVideosAspect) {
    const FitCase& c = GetParam();
    EXPECT_FLOAT_EQ(TitleLayer::FittedWidth(c.height, c.videoWidth, c.videoHeight), c.width);
}

// Landscape works out as 1280 * 1920 / 1080 = 2275.5555. A video without a size must give width 0
// and not a division by zero. The names become parts of test names, so they must be unique and
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Videos, TitleVideoFitTest,
                         ::testing::Values(FitCase{"Portrait", 1920, 1080, 1920, 1080},
                                           FitCase{"Landscape", 1280, 1920, 1080, 2275.5555f},
                                           FitCase{"Square", 1334, 512, 512, 1334},
                                           FitCase{"NoVideoSize", 1334, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TitleVideoTest, TheTextureSizeRoundsHalvesToEven) {
    struct Case {
        float width, height;
        int x, y;
    };
    // Halves go to the even neighbour: 750.5 gives 750 while 751.5 gives 752. These halves are
    // exact in a float, so they are true ties; 750.49 and 1333.51 simply go to the nearest whole
    // number.
    for (const Case& c : {Case{750.5f, 1333.5f, 750, 1334}, Case{751.5f, 1334.5f, 752, 1334}, Case{0.5f, 1.5f, 0, 2},
                          Case{750.49f, 1333.51f, 750, 1334}, Case{2275.5555f, 1280, 2276, 1280}}) {
        const auto size = TitleLayer::TextureSize(c.width, c.height);
        EXPECT_EQ(size.x, c.x) << c.width;
        EXPECT_EQ(size.y, c.y) << c.height;
    }
}

TEST(TitleVideoTest, TheVideoLivesOnTheImageHost) {
    Engine::ScopedPaths paths;
    const std::string variable = Engine::Settings::EnvironmentName(TitleLayer::ImageHostSetting);
    struct Case {
        const char* host;
        const char* path;
    };
    // A trailing slash on the host is not doubled in the path. A file address or an empty host
    // gives an empty path.
    for (const Case& c : {Case{"http://127.0.0.1:8080", "http://127.0.0.1:8080/title_movie/plumetta_title.mp4"},
                          Case{"https://images.example/", "https://images.example/title_movie/plumetta_title.mp4"},
                          Case{"file:///etc", ""}, Case{"", ""}}) {
        setenv(variable.c_str(), c.host, 1);
        EXPECT_EQ(TitleLayer::VideoPath(), c.path) << c.host;
    }
    // The environment belongs to the whole process, so the variable is removed for the tests that
    // follow.
    unsetenv(variable.c_str());
}

}  // namespace TitleVideoTests
