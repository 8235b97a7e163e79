/*
 * Sends files and pictures to a share sheet whose answer or failure the test sets beforehand, then
 * inspects what the sheet was given. The answer comes back through a callback on a later frame, so
 * a test shares, advances the clock once and only then looks at the result. Scoped paths supply
 * the folders for the shared files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/utility/device/SocialShare.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/ShareSheetPlugin.h"
#include "engine/render/Texture2D.h"

namespace Tamsine {
namespace {

namespace fs = std::filesystem;
using Result = SocialShare::ShareResult;

class SocialShareFileTest : public ::testing::Test {
protected:
    // The member initialisers run in declaration order, so sheet already exists when it is
    // registered here.
    SocialShareFileTest() : registrations(sheet->Register()) {}

    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    std::shared_ptr<Engine::Platform::ShareSheetPlugin> sheet = std::make_shared<Engine::Platform::ShareSheetPlugin>();
    std::vector<Engine::Platform::AndroidClassRegistration> registrations;
};

TEST_F(SocialShareFileTest, TheSheetsAnswerReachesTheCallbackInTheNextFrame) {
    const fs::path movie = paths.temporaryCachePath() / "clip.mp4";
    fs::create_directories(movie.parent_path());
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before it is shared.
    std::ofstream(movie) << "mp4";
    struct Case {
        const char* setting;
        Result expected;
    };
    const Case cases[] = {{"shared", Result::Shared}, {"not", Result::NotShared}, {"undetermined", Result::Undetermined}};
    for (const auto& c : cases) {
        sheet->SetResult(c.setting);
        std::optional<Result> heard;
        SocialShare::ShareFile("#plumetta_pic", movie.string(), "video/mp4", [&](Result result) { heard = result; });
        // Nothing may arrive inside ShareFile itself. The callback writes to heard by reference,
        // so the frame below also has to run before this iteration ends.
        EXPECT_FALSE(heard) << c.setting;
        clock.Advance();
        EXPECT_EQ(heard, c.expected) << c.setting;
    }
    EXPECT_EQ(sheet->Shares().back().mimeType, "video/mp4");
    EXPECT_EQ(sheet->Shares().back().message, "#plumetta_pic");
}

TEST_F(SocialShareFileTest, APictureIsSentAsAPngOfItsName) {
    auto picture = Engine::Texture2D::Create(2, 2);
    // One green pixel away from the origin: mirrored rows or columns would move it and fail the
    // last check.
    picture->SetPixel(1, 0, Engine::Color(0, 1, 0, 1));
    picture->Apply();
    std::optional<Result> heard;
    SocialShare::ShareTexture("text", *picture, "20260101090000.png", [&](Result result) { heard = result; });
    clock.Advance();
    EXPECT_EQ(heard, Result::Shared);
    ASSERT_EQ(sheet->Shares().size(), 1u);
    EXPECT_EQ(sheet->Shares()[0].mimeType, "image/png");
    const fs::path copy = paths.persistentDataPath() / "platform" / "share" / "20260101090000.png";
    EXPECT_EQ(sheet->Shares()[0].filePath, copy.string());
    std::ifstream in(copy, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // Starts at 1 by 1; loading has to take over the size of the PNG for pixel (1, 0) to exist.
    auto decoded = Engine::Texture2D::Create(1, 1);
    ASSERT_TRUE(decoded->LoadImage(bytes));
    EXPECT_EQ(decoded->GetPixel(1, 0), Engine::Color(0, 1, 0, 1));
}

TEST_F(SocialShareFileTest, AFailingSheetIsRaisedAndNeverAnswers) {
    auto picture = Engine::Texture2D::Create(1, 1);
    bool answered = false;
    sheet->SetFailure("android.content.ActivityNotFoundException");
    EXPECT_THROW(SocialShare::ShareTexture("t", *picture, "a.png", [&](Result) { answered = true; }),
                 Engine::Platform::AndroidJavaException);
    // Cleared so that the second throw comes from the name alone, whose ".." leads out of the
    // share folder.
    sheet->SetFailure(std::nullopt);
    EXPECT_THROW(SocialShare::ShareTexture("t", *picture, "../a.png", [&](Result) { answered = true; }),
                 Engine::Platform::AndroidJavaException);
    // An answer would arrive with a frame, so without this step the check below would prove
    // nothing.
    clock.Advance();
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace Tamsine
