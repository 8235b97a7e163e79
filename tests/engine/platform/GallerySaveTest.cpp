/*
 * Checks saving pictures and videos to a gallery album, which here is a directory under the
 * persistent data path. A save reports through a callback, so the tests advance the clock by a
 * frame before they read the outcome, and then look at the files themselves. The gallery is a
 * single shared instance, so the fixture resets it around each test and clears the environment
 * variable that forces failures.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/TestClock.h"
#include "engine/platform/Gallery.h"
#include "engine/render/Texture2D.h"

namespace Engine::Platform::GallerySaveTests {
namespace {

namespace fs = std::filesystem;

// The flag stays empty until the callback runs, so a save that is still waiting can be told from
// one that failed.
struct Saved {
    std::optional<bool> success;
    std::string path;
};

// The callback holds a reference, so the Saved must outlive the save. The tests declare it before
// the call and advance the clock before it goes out of scope.
Gallery::SaveCallback Into(Saved& saved) {
    return [&saved](bool success, const std::string& path) {
        saved.success = success;
        saved.path = path;
    };
}

std::string ReadAll(const fs::path& file) {
    // Binary mode, because image data must come through without any newline translation.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class GallerySaveTest : public ::testing::Test {
protected:
    // The instance outlives each test, so it is also reset on entry, in case something earlier in
    // the same process left state behind.
    GallerySaveTest() { Gallery::Instance().Reset(); }
    ~GallerySaveTest() override {
        Gallery::Instance().Reset();
        // Done in the destructor so that it also happens when a failed ASSERT leaves the test body
        // early.
        unsetenv(Settings::EnvironmentName("GallerySaveFailure").c_str());
    }

    fs::path Album(const std::string& name) const { return paths.persistentDataPath() / "platform" / "album" / name; }

    // Width and height differ and two opposite corners have their own colours, so swapped sides or
    // a flipped image would show after decoding.
    std::shared_ptr<Texture2D> Picture() const {
        auto texture = Texture2D::Create(3, 2);
        texture->SetPixel(0, 0, Color(1, 0, 0, 1));
        texture->SetPixel(2, 1, Color(0, 0, 1, 1));
        texture->Apply();
        return texture;
    }

    TestClock clock;
    ScopedPaths paths;
};

TEST_F(GallerySaveTest, APictureLandsInItsAlbumAsPngInTheNextFrameAndAClashGetsANumber) {
    Gallery& gallery = Gallery::Instance();
    const auto picture = Picture();
    Saved first, second, third;
    gallery.SaveImageToGallery(*picture, "Plumetta", "20260101000000.png", Into(first));
    gallery.SaveImageToGallery(*picture, "Plumetta", "20260101000000.png", Into(second));
    gallery.SaveImageToGallery(*picture, "Plumetta", "20260101000000.png", Into(third));
    // This checks that the optional is still empty, not that it holds false: nothing is reported
    // before the next frame. The single Advance below then completes all three saves.
    EXPECT_FALSE(first.success);
    clock.Advance();
    ASSERT_EQ(first.success, true);
    EXPECT_EQ(first.path, (Album("Plumetta") / "20260101000000.png").string());
    // The number goes between the stem and the extension and counts up from 1, while the first
    // file keeps the plain name.
    EXPECT_EQ(second.path, (Album("Plumetta") / "20260101000000 (1).png").string());
    EXPECT_EQ(third.path, (Album("Plumetta") / "20260101000000 (2).png").string());

    const std::string bytes = ReadAll(first.path);
    auto decoded = Texture2D::Create(1, 1);
    // Decoding the file checks the bytes on disk and not just the callback's word. The 1 by 1
    // texture must take on the size of the loaded picture.
    ASSERT_TRUE(decoded->LoadImage(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    EXPECT_EQ(decoded->width(), 3);
    EXPECT_EQ(decoded->height(), 2);
    EXPECT_EQ(decoded->GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(decoded->GetPixel(2, 1), Color(0, 0, 1, 1));
    EXPECT_EQ(gallery.Journal().front(), "SaveImage Plumetta/20260101000000.png");
}

TEST_F(GallerySaveTest, AVideoIsCopiedAndTheOriginalStays) {
    const fs::path source = paths.temporaryCachePath() / "20260101000000.mp4";
    fs::create_directories(source.parent_path());
    std::ofstream(source, std::ios::binary) << "not really a movie";
    fs::create_directories(Album("Plumetta"));
    // An older file under the same name forces a clash, to show that it is not overwritten.
    std::ofstream(Album("Plumetta") / "20260101000000.mp4") << "an older one";

    Saved saved;
    Gallery::Instance().SaveVideoToGallery(source, "Plumetta", "20260101000000.mp4", Into(saved));
    clock.Advance();
    ASSERT_EQ(saved.success, true);
    EXPECT_EQ(saved.path, (Album("Plumetta") / "20260101000000 (1).mp4").string());
    EXPECT_EQ(ReadAll(saved.path), "not really a movie");
    EXPECT_EQ(ReadAll(Album("Plumetta") / "20260101000000.mp4"), "an older one");
    EXPECT_TRUE(fs::exists(source));
    // The journal lists the name that was asked for, not the numbered one the file ended up with.
    EXPECT_EQ(Gallery::Instance().Journal(), (std::vector<std::string>{"SaveVideo Plumetta/20260101000000.mp4"}));
}

TEST_F(GallerySaveTest, RefusedNamesAndScriptedFailuresSaveNothing) {
    struct Case {
        std::string album;
        std::string fileName;
    };
    // Album and file name must each be one plain path component: empty names, dot names,
    // separators, backslashes and an embedded zero byte are refused. The length 7 is given so that
    // the last string keeps its zero and what follows; without it the string would end after the
    // first letter.
    const Case cases[] = {{"", "a.png"},       {"..", "a.png"},   {".", "a.png"},      {"Plum/etta", "a.png"},
                          {"Plumetta", ""},    {"Plumetta", ".."}, {"Plumetta", "../a.png"},
                          {"Plumetta", "x\\a.png"}, {"Plumetta", std::string("a\0b.png", 7)}};
    const auto picture = Picture();
    for (const auto& c : cases) {
        Saved saved;
        Gallery::Instance().SaveImageToGallery(*picture, c.album, c.fileName, Into(saved));
        clock.Advance();
        EXPECT_EQ(saved.success, false) << c.album << " / " << c.fileName;
        EXPECT_EQ(saved.path, "");
    }
    // An empty album, or ../a.png inside Plumetta, would resolve to exactly this path if it were
    // let through.
    EXPECT_FALSE(fs::exists(paths.persistentDataPath() / "platform" / "album" / "a.png"));

    Saved missing;
    // The source was never created, so the save must fail without leaving an empty file in the
    // album.
    Gallery::Instance().SaveVideoToGallery(paths.temporaryCachePath() / "gone.mp4", "Plumetta", "gone.mp4",
                                           Into(missing));
    clock.Advance();
    EXPECT_EQ(missing.success, false);
    EXPECT_FALSE(fs::exists(Album("Plumetta") / "gone.mp4"));

    // A failure can be forced through the environment or through SetSaveFailure. The variable is
    // cleared again before the second way is tried, so each is tested by itself.
    setenv(Settings::EnvironmentName("GallerySaveFailure").c_str(), "true", 1);
    Saved scripted;
    Gallery::Instance().SaveImageToGallery(*picture, "Plumetta", "b.png", Into(scripted));
    clock.Advance();
    EXPECT_EQ(scripted.success, false);
    EXPECT_FALSE(fs::exists(Album("Plumetta") / "b.png"));
    unsetenv(Settings::EnvironmentName("GallerySaveFailure").c_str());

    Gallery::Instance().SetSaveFailure(true);
    Saved set;
    Gallery::Instance().SaveImageToGallery(*picture, "Plumetta", "c.png", Into(set));
    clock.Advance();
    EXPECT_EQ(set.success, false);
}

}  // namespace
}  // namespace Engine::Platform::GallerySaveTests
