/*
 * Exports a post as a video and checks the recording, its progress dialog, the preview it opens
 * and each way it can end early. CreateVideo runs the export with its dialog and messages, while
 * CaptureFrames draws and records the frames. Frames advance with the test clock, so a test must
 * step the clock until the task completes. The fixture counts deco pauses, resumes and skips;
 * equal pauses and resumes mean that the pause was released on that path. Exports are named by the
 * second, which the tests on replacing, blocking and clearing files rely on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/define/UserEvent.h"
#include "app/ui/control/ExButton.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/DateTime.h"
#include "engine/core/Paths.h"
#include "app/config/UIConfiguration.h"
#include "engine/core/TestClock.h"
#include "engine/rx/Disposable.h"
#include "tests/app/postsharing/PresenterFixture.h"

namespace PostSharingTesting {
namespace {

namespace fs = std::filesystem;

class VideoTest : public PresenterFixture {
protected:
    // The flows call back into this fixture: they end before it goes.
    ~VideoTest() override {
        // The counters below belong to this class and are destroyed before the base's members.
        // Resetting the presenter here and running two frames lets its flows finish while their
        // callbacks still have something to count in.
        presenter.reset();
        clock.AdvanceFrames(2);
    }
    std::shared_ptr<Engine::RenderTexture> Flat(int width, int height) {
        auto texture = Engine::RenderTexture::Create(width, height);
        texture->Clear(PostColour);
        return texture;
    }
    // Frames until the task is done; the bar's widest width on the way.
    template <class T>
    T RunExport(Engine::Task<T> task, int frames = 2000) {
        // The frame limit keeps a stuck export from hanging the run. On a timeout the expectation
        // fails and an empty value is returned, since the result of an unfinished task must not be
        // read.
        for (int i = 0; i < frames && !task.IsCompleted(); ++i) {
            clock.Advance();
            // The dialog is looked up again in each frame because it opens after the task starts
            // and goes before the task or the loop ends.
            if (auto* progress = Progress()) widestBar = std::max(widestBar, progress->BarWidth());
        }
        EXPECT_TRUE(task.IsCompleted());
        return task.IsCompleted() ? task.Result() : T{};
    }
    std::vector<fs::path> CachedVideos() const {
        std::vector<fs::path> videos;
        std::error_code error;
        // With an error code a missing cache folder gives an empty list and not an exception.
        for (const auto& entry : fs::directory_iterator(Engine::Paths::temporaryCachePath(), error))
            if (entry.path().extension() == ".mp4") videos.push_back(entry.path());
        return videos;
    }

    float widestBar = 0;
    int skips = 0;
    float skipped = 0;
    int pauses = 0;
    int resumes = 0;
    // Taking the scope counts a pause, and disposing what it returns counts a resume. A flow that
    // dropped out without disposing would leave resumes behind pauses.
    Presenter::DecoPauseScope Pause() {
        return [this] {
            ++pauses;
            return Engine::Disposable::Create([this] { ++resumes; });
        };
    }
    // Counts the drawn frames and adds up the deco time they stand for, so a test can check both
    // the number and the total length.
    Presenter::DecoSkip Skip() {
        return [this](float seconds) {
            ++skips;
            skipped += seconds;
        };
    }
};

TEST_F(VideoTest, AnExportRecords123FramesAndReportsTheirProgress) {
    std::vector<float> progress;
    auto recording = presenter->CaptureFrames(Flat(750, 1084), Flat(750, 110), Pause(), Skip(),
                                              [&](float p) { progress.push_back(p); }, {});
    const std::string path = RunExport(std::move(recording));
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::path(path).parent_path(), Engine::Paths::temporaryCachePath());
    ASSERT_EQ(progress.size(), 123u);
    // Progress counts 41 ms a frame against 5000 ms. The first report is 41 / 5000 = 0.0082 and
    // the last is 123 * 41 / 5000 = 1.0086, which is slightly over one.
    EXPECT_FLOAT_EQ(progress.front(), 41.0f / 5000);
    EXPECT_FLOAT_EQ(progress.back(), 5043.0f / 5000);
    EXPECT_EQ(skips, 123);
    // The decos move by exact 24ths of a second and not by 41 ms: 123 / 24 = 5.125 seconds.
    EXPECT_NEAR(skipped, 123.0f / 24, 1e-3);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
}

TEST_F(VideoTest, TheRecordButtonExportsAndOpensThePreviewAndTheNextExportReplacesTheFile) {
    int taps = 0;
    auto subscription = presenter->TakeVideoObs().Subscribe([&](const Engine::Rx::Unit&) { ++taps; });
    PostSharingView* view = Open(OwnSolo(), 0, Pause(), {}, Skip());
    ASSERT_NE(view, nullptr);
    Click(view->takeMovieButton.Get());
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(view->ZoomEnabled());
    clock.AdvanceFrames(2);
    ASSERT_NE(Progress(), nullptr);
    // The full width is read now because the dialog is gone by the time the preview is open.
    const float fullBar = Progress()->MaxGaugeSize().x;
    for (int i = 0; i < 2000 && !Preview(); ++i) {
        clock.Advance();
        if (auto* progress = Progress()) widestBar = std::max(widestBar, progress->BarWidth());
    }
    PostSharingPreview* preview = Preview();
    ASSERT_NE(preview, nullptr);
    // The preview plays the export.
    EXPECT_NE(preview->VideoTexture(), nullptr);
    EXPECT_EQ(Progress(), nullptr);
    // The last report is above one, so an unlimited bar would end about 0.9 percent too wide. The
    // lower bound shows that the bar really filled and did not just stay short.
    EXPECT_LE(widestBar, fullBar + 0.01f) << "the bar ran past its frame";
    EXPECT_GT(widestBar, fullBar * 0.9f);
    const std::string first = presenter->LastExportPath();
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(fs::exists(first));
    EXPECT_EQ(skips, 123);
    EXPECT_FALSE(view->ZoomEnabled());

    // Sharing comes before saving because a successful save closes the preview.
    sheet->SetResult("shared");
    Click(preview->shareButton.Get());
    ASSERT_EQ(sheet->Shares().size(), 1u);
    EXPECT_EQ(sheet->Shares()[0].mimeType, "video/mp4");
    EXPECT_EQ(sheet->Shares()[0].message, "#plumetta_pic");
    EXPECT_EQ(Toasts(), Texts{Presenter::SharedText});
    Click(preview->saveLocalButton.Get());
    clock.AdvanceSeconds(1.5);
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_TRUE(view->ZoomEnabled());
    EXPECT_EQ(tracked, (std::vector<int>{static_cast<int>(Tamsine::UserEvent::ViewMovShare),
                                         static_cast<int>(Tamsine::UserEvent::ViewMovSave)}));
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(Album())) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".mp4");
    // Equal sizes show that the album got the whole video.
    EXPECT_EQ(fs::file_size(saved[0]), fs::file_size(first));

    // A second export, a second later: only its own file stays in the cache.
    clock.AdvanceSeconds(1.0);
    Click(view->takeMovieButton.Get());
    for (int i = 0; i < 2000 && !Preview(); ++i) clock.Advance();
    ASSERT_NE(Preview(), nullptr);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(CachedVideos(), std::vector<fs::path>{fs::path(presenter->LastExportPath())});
    subscription.Dispose();
}

TEST_F(VideoTest, CancellingOnTheProgressDialogStopsTheFramesAndSaysSo) {
    PostSharingView* view = Open(OwnSolo(), 0, Pause(), {}, Skip());
    ASSERT_NE(view, nullptr);
    struct Case {
        bool backKey;
        const char* what;
    };
    for (const Case c : {Case{false, "cancel button"}, Case{true, "back key"}}) {
        SCOPED_TRACE(c.what);
        // Skips start again for each case. Pauses and resumes run on over both cases and only have
        // to match.
        skips = 0;
        Click(view->takeMovieButton.Get());
        clock.AdvanceSeconds(0.5);
        ASSERT_NE(Progress(), nullptr);
        // Makes sure that the cancel lands in the middle of the 123 frames and not after the
        // export has finished.
        ASSERT_LT(skips, 100);
        if (c.backKey) {
            EXPECT_TRUE(layers->OnBack());
            // The back key closes it at once.
            EXPECT_EQ(Progress(), nullptr);
        } else {
            UiKitTest::Click(Progress()->cancelButton.Get());
        }
        const int drawn = skips;
        for (int i = 0; i < 60; ++i) clock.Advance();
        EXPECT_EQ(Progress(), nullptr);
        // One more frame is allowed, as it may already have been under way when the cancel came
        // in.
        EXPECT_LE(skips, drawn + 1) << "frames went on being drawn after the cancel";
        EXPECT_EQ(Toasts(), Texts{Presenter::ExportCancelledText});
        EXPECT_EQ(Preview(), nullptr);
        EXPECT_TRUE(view->ZoomEnabled());
        EXPECT_EQ(resumes, pauses);
        EXPECT_TRUE(CachedVideos().empty()) << "a cancelled export leaves no file";
        // Lets this case's toast go, since the next case expects to find exactly one.
        clock.AdvanceSeconds(2.0);
    }
}

TEST_F(VideoTest, DisposingThePresenterMidExportEndsItSilently) {
    const auto post = OwnSolo();
    auto exporting = presenter->CreateVideo(post->thumbInfos.Value()[0]->avatarTex.Value(), Flat(750, 110), Pause(),
                                            Skip());
    // Waits until five frames have been drawn so that the recorder is really running; the limit of
    // 200 keeps a stuck start from looping on.
    for (int i = 0; i < 200 && skips < 5; ++i) clock.Advance();
    ASSERT_NE(Progress(), nullptr);
    presenter->Dispose();
    // Disposing still completes the task, with an empty path. Unlike a cancel by the user it shows
    // no toast.
    EXPECT_EQ(RunExport(std::move(exporting), 200), "");
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(Progress(), nullptr);
    EXPECT_EQ(resumes, pauses);
}

TEST_F(VideoTest, ARecorderThatCannotBeMadeSaysTheExportFailedAndGivesZoomBack) {
    // Its file cannot be written: a folder with something in it stands where each name of the
    // next seconds would go.
    const auto now = Engine::DateTime::Now();
    for (int second = 0; second < 5; ++second) {
        const fs::path blocked = Engine::Paths::temporaryCachePath() /
                                 (now.AddSeconds(second).ToString("yyyyMMddHHmmss", Engine::CultureInfo::InvariantCulture()) +
                                  ".mp4");
        // The inner folder keeps the blocking folder from being empty, so it cannot simply be
        // removed or replaced by a file. Five names cover the seconds in which the export may
        // start.
        fs::create_directories(blocked / "inside");
    }
    PostSharingView* view = Open(OwnSolo(), 0, Pause(), {}, Skip());
    ASSERT_NE(view, nullptr);
    Click(view->takeMovieButton.Get());
    clock.AdvanceSeconds(0.5);
    EXPECT_EQ(Toasts(), Texts{Presenter::ExportFailedText});
    EXPECT_TRUE(view->ZoomEnabled());
    EXPECT_EQ(Progress(), nullptr);
    EXPECT_EQ(Preview(), nullptr);
    // No skip means that the export failed before its first frame was drawn.
    EXPECT_EQ(skips, 0);
    clock.AdvanceSeconds(2.0);

    // A frame taller than any texture may be: no recorder for it either.
    auto tall = Engine::RenderTexture::Create(750, Engine::Texture::MaxSize - 10);
    auto exporting = presenter->CreateVideo(tall, Flat(750, 110), {}, {});
    EXPECT_EQ(RunExport(std::move(exporting), 100), "");
    clock.AdvanceSeconds(0.2);
    EXPECT_EQ(Toasts(), Texts{Presenter::ExportFailedText});
}

TEST_F(VideoTest, ThePresenterGoingMidExportLeavesNothingBehind) {
    const auto post = OwnSolo();
    auto exporting = presenter->CreateVideo(post->thumbInfos.Value()[0]->avatarTex.Value(), Flat(750, 110), Pause(),
                                            Skip());
    for (int i = 0; i < 200 && skips < 5; ++i) clock.Advance();
    // Here the presenter object itself is destroyed while the test still holds the running task.
    // The rest of the flow must end without it and still release the pause.
    presenter.reset();
    EXPECT_EQ(RunExport(std::move(exporting), 200), "");
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(Progress(), nullptr);
    EXPECT_EQ(resumes, pauses);
}

TEST_F(VideoTest, WithoutAPostPictureNothingStarts) {
    auto exporting = presenter->CreateVideo(nullptr, Flat(750, 110), Pause(), Skip());
    // The task is already complete when the call returns, with no frame run. That is why no dialog
    // appears and the decos are never paused.
    ASSERT_TRUE(exporting.IsCompleted());
    EXPECT_EQ(exporting.Result(), "");
    clock.AdvanceFrames(3);
    EXPECT_EQ(Progress(), nullptr);
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(pauses, 0);

    // Through the button: the picture has no live texture yet, zoom comes back at once.
    const auto post = OwnSolo();
    // The texture is cleared before the screen opens, so the button finds a post without a
    // picture.
    post->thumbInfos.Value()[0]->avatarTex.SetValue(nullptr);
    PostSharingView* view = Open(post);
    ASSERT_NE(view, nullptr);
    Click(view->takeMovieButton.Get());
    EXPECT_TRUE(view->ZoomEnabled());
}

TEST(LeftExportsTest, OnlyExportNamesAreDeletedAtTheStart) {
    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    const fs::path cache = Engine::Paths::temporaryCachePath();
    // Each name misses the form of 14 digits and \".mp4\" in one way: 13 digits, a further suffix,
    // a letter in front, a capital extension, another kind of name, and a letter as the fourteenth
    // character.
    const std::vector<std::string> kept = {"2025123123595.mp4", "20251231235959.mp4.part", "a20251231235959.mp4",
                                           "20251231235959.MP4", "notes.txt", "2025123123595x.mp4"};
    for (const auto& name : kept) std::ofstream(cache / name) << "x";
    std::ofstream(cache / "20251231235959.mp4") << "old export";
    fs::create_directories(cache / "20251231235958.mp4");
    Tamsine::UIConfiguration config;
    auto root = Engine::GameObject::CreateUI("CanvasRoot");
    Tamsine::LayerHandler layers(root->transform(), config, false);
    {
        // The presenter lives only for this block and no frame is run, so the old export has to be
        // deleted directly and not in a later step.
        Presenter presenter(Engine::Guid::NewGuid(), layers, nullptr);
    }
    EXPECT_FALSE(fs::exists(cache / "20251231235959.mp4"));
    EXPECT_TRUE(fs::exists(cache / "20251231235958.mp4")) << "a folder is never an export";
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(cache / name)) << name;
    layers.Dispose();
}

}  // namespace
}  // namespace PostSharingTesting
