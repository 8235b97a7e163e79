/*
 * Shares files and PNG bytes through the Java-style interface of ShareSheetPlugin and checks what
 * lands in the share folder, what answer comes back and what is recorded. An answer is "shared" by
 * default, can be changed by an environment setting, and is overridden by a result set on the
 * plug-in object. Refused or failing calls throw AndroidJavaException and must leave no file
 * behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/ShareSheetPlugin.h"

namespace Engine::Platform::ShareSheetFileTests {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads raw bytes through stream buffer iterators, so whitespace and control characters
    // survive; the binary mode keeps line endings untouched.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ShareSheetFileTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so sheet already exists when the constructor
    // registers it, although its initialiser stands further down. Moving registrations above sheet
    // would break this.
    ShareSheetFileTest() : registrations(sheet->Register()) {}
    // The setting lives in the process environment and would otherwise reach later tests. Doing
    // this in the destructor also covers a test that stops early at a failed ASSERT.
    ~ShareSheetFileTest() override { unsetenv(Settings::EnvironmentName("ShareResult").c_str()); }

    fs::path Shared(const std::string& name) const { return paths.persistentDataPath() / "platform" / "share" / name; }

    TestClock clock;
    ScopedPaths paths;
    std::shared_ptr<ShareSheetPlugin> sheet = std::make_shared<ShareSheetPlugin>();
    std::vector<AndroidClassRegistration> registrations;
    AndroidJavaClass plugin{ShareSheetPlugin::ImageClassName};
};

TEST_F(ShareSheetFileTest, AFileIsCopiedIntoTheShareFolderAndTheSettingAnswers) {
    const fs::path movie = paths.temporaryCachePath() / "20260101000000.mp4";
    fs::create_directories(movie.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // ShareFile copies them. The folder has to be made first, as opening a stream creates no
    // directories.
    std::ofstream(movie, std::ios::binary) << "movie bytes";

    EXPECT_EQ(plugin.CallStatic<std::string>("ShareFile", "#tag", movie.string(), "video/mp4"), "shared");
    setenv(Settings::EnvironmentName("ShareResult").c_str(), "not", 1);
    EXPECT_EQ(plugin.CallStatic<std::string>("SharePng", "#tag", std::vector<std::uint8_t>{1, 2, 3}, "a.png"), "not");
    // A result set directly wins over the environment variable, which still says "not" at this
    // point.
    sheet->SetResult("undetermined");
    EXPECT_EQ(plugin.CallStatic<std::string>("SharePng", "#tag", std::vector<std::uint8_t>{4}, "a.png"),
              "undetermined");

    EXPECT_EQ(ReadAll(Shared("20260101000000.mp4")), "movie bytes");
    // Both PNG shares used the same name, and the later one replaced the earlier: the single byte
    // 4 remains, not 1, 2, 3.
    EXPECT_EQ(ReadAll(Shared("a.png")), std::string("\x04", 1));
    ASSERT_EQ(sheet->Shares().size(), 3u);
    EXPECT_EQ(sheet->Shares()[0].method, "ShareFile");
    EXPECT_EQ(sheet->Shares()[0].message, "#tag");
    EXPECT_EQ(sheet->Shares()[0].mimeType, "video/mp4");
    // The recorded path is the copy in the share folder, not the source that the caller passed.
    EXPECT_EQ(sheet->Shares()[0].filePath, Shared("20260101000000.mp4").string());
    EXPECT_EQ(sheet->Shares()[1].mimeType, "image/png");
    EXPECT_EQ(sheet->Shares()[1].result, "not");
}

TEST_F(ShareSheetFileTest, BadFilesNamesAndArgumentsAreRaisedAndNoted) {
    // A name that could leave the share folder, a missing file, the wrong kinds of arguments.
    EXPECT_THROW(plugin.CallStatic<std::string>("SharePng", "t", std::vector<std::uint8_t>{1}, "../escape.png"),
                 AndroidJavaException);
    EXPECT_THROW(plugin.CallStatic<std::string>("SharePng", "t", std::vector<std::uint8_t>{1}, ".."),
                 AndroidJavaException);
    EXPECT_THROW(plugin.CallStatic<std::string>("ShareFile", "t", (paths.root() / "gone.mp4").string(), "video/mp4"),
                 AndroidJavaException);
    // A path ending in a slash has no file name to copy under, so it is refused even though the
    // directory itself exists.
    EXPECT_THROW(plugin.CallStatic<std::string>("ShareFile", "t", paths.root().string() + "/", "video/mp4"),
                 AndroidJavaException);
    EXPECT_THROW(plugin.CallStatic<std::string>("SharePng", "t", "not bytes", "a.png"), AndroidJavaException);
    EXPECT_THROW(plugin.CallStatic<std::string>("ShareFile", "t", "a"), AndroidJavaException);
    EXPECT_FALSE(fs::exists(paths.persistentDataPath() / "platform" / "escape.png"));
    EXPECT_FALSE(fs::exists(Shared("gone.mp4")));
    // Six calls were refused above, but only one record came of them, so a throw does not by
    // itself mean an entry in Shares.
    ASSERT_EQ(sheet->Shares().size(), 1u);
    EXPECT_TRUE(sheet->Shares()[0].failed);

    sheet->SetFailure("android.content.ActivityNotFoundException");
    EXPECT_THROW(plugin.CallStatic<std::string>("SharePng", "t", std::vector<std::uint8_t>{1}, "b.png"),
                 AndroidJavaException);
    // A scripted failure leaves no copy in the folder, yet the attempt is recorded and marked as
    // failed.
    EXPECT_FALSE(fs::exists(Shared("b.png")));
    ASSERT_EQ(sheet->Shares().size(), 2u);
    EXPECT_TRUE(sheet->Shares()[1].failed);
}

}  // namespace
}  // namespace Engine::Platform::ShareSheetFileTests
