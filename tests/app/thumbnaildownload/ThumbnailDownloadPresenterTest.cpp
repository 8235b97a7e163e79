// The bulk-save presenter over its grid: the selection limit, back and download with their
// dialogs, and the save loop with the album, the screen-sleep setting and the progress dialog.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ThumbnailDownloadPresenterFixture.h"
#include "app/post/rendering/CanvasCaptureCreator.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace ThumbnailDownloadTesting {
namespace {

// The trailing newline is part of the text, as DialogBody is compared whole.
constexpr const char* LimitBody = "選択できるのは最大100枚までです。\n";
constexpr const char* BackBody = "選択したコーデ画像の保存は\n完了していません\nコーデ画像の保存を終了しますか？";
constexpr const char* Saved = "保存しました";
constexpr const char* Failed = "保存に失敗しました";

class ThumbnailDownloadPresenterTest : public ThumbnailDownloadPresenterFixture {};

TEST_F(ThumbnailDownloadPresenterTest, TheSelectionStopsAtOneHundredPicturesAndDeselectingIsAlwaysAllowed) {
    // Newest first: c, b, a.
    Seed(OwnPost("a", self, 1));
    // The sizes are chosen to land on the limit: 60 + 40 = 100 is accepted, and the single picture
    // of "a" would make 101.
    Seed(OwnPost("b", self, 40));
    Seed(OwnPost("c", self, 60));
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(Row("b")->PostImageCount(), 40);

    Tap("c");
    Tap("b");
    EXPECT_EQ(model->GetSelectedCount(), 100);  // exactly the limit
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_TRUE(View()->downloadButton->interactable());

    Tap("a");  // 101
    // The refused tap must leave no trace: "a" stays unselected and the total stays at 100, with
    // only a notice that has one button.
    EXPECT_FALSE(Selected("a"));
    EXPECT_EQ(model->GetSelectedCount(), 100);
    EXPECT_EQ(DialogBody(), LimitBody);
    EXPECT_EQ(DialogButtons().size(), 1u);
    Press(0);
    EXPECT_EQ(OpenDialog(), nullptr);

    Tap("c");  // deselecting at the limit
    EXPECT_FALSE(Selected("c"));
    // 100 - 60 = 40, which leaves room for "a", so the same tap that was refused before now gives
    // 41.
    EXPECT_EQ(model->GetSelectedCount(), 40);
    Tap("a");
    EXPECT_TRUE(Selected("a"));
    EXPECT_EQ(model->GetSelectedCount(), 41);
    EXPECT_EQ(OpenDialog(), nullptr);
    Tap("b");
    Tap("a");
    // 41 - 40 - 1 = 0, and with nothing selected the download button goes off again.
    EXPECT_EQ(model->GetSelectedCount(), 0);
    EXPECT_FALSE(View()->downloadButton->interactable());
}

TEST_F(ThumbnailDownloadPresenterTest, BackClosesAtOnceWithoutASelectionAndAsksWithOne) {
    Seed(OwnPost("a", self, 2));
    ASSERT_NE(Open(), nullptr);
    layers->OnBack();
    // Thirty frames let the closing finish, so View no longer finds an open grid.
    clock.AdvanceFrames(30);
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(OpenDialog(), nullptr);

    ASSERT_NE(Open(), nullptr);
    Tap("a");
    // The header's button asks as the back key does; "キャンセル" keeps the screen and the selection.
    Click(View()->header->backButton.Get());
    clock.AdvanceFrames(3);
    EXPECT_EQ(DialogBody(), BackBody);
    ASSERT_EQ(DialogButtons().size(), 2u);
    // Index 1 is the cancelling button; pressing 0 further down confirms and closes the screen.
    Press(1);
    EXPECT_NE(View(), nullptr);
    EXPECT_TRUE(Selected("a"));

    layers->OnBack();
    clock.AdvanceFrames(3);
    EXPECT_EQ(DialogBody(), BackBody);
    Press(0);
    EXPECT_EQ(View(), nullptr);
    // The selection outlives the screen and is there at the next opening.
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Selected("a"));
    // One selected post counts as 2 here, because the total is in pictures.
    EXPECT_EQ(model->GetSelectedCount(), 2);
}

TEST_F(ThumbnailDownloadPresenterTest, CancellingTheDownloadDialogSavesNothing) {
    Seed(OwnPost("a", self, 2));
    Seed(OwnPost("b", self, 3));
    ASSERT_NE(Open(), nullptr);
    Tap("a");
    Tap("b");
    Download();
    EXPECT_EQ(DialogBody(), "5枚を保存します\n時間がかかる場合があります");
    Press(1);
    clock.AdvanceFrames(10);
    // No request was recorded, which shows that cancelling stops before the first picture is made
    // and not merely before it is saved.
    EXPECT_TRUE(rendered.empty());
    EXPECT_TRUE(AlbumFiles().empty());
    EXPECT_TRUE(TopToasts().empty());
    EXPECT_TRUE(Selected("a") && Selected("b"));
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::SleepTimeout::SystemSetting);
}

TEST_F(ThumbnailDownloadPresenterTest, DownloadWithNothingSelectedDoesNothing) {
    Seed(OwnPost("a", self, 1));
    ASSERT_NE(Open(), nullptr);
    // The second tap takes the first one back, leaving a loaded grid with an empty selection.
    Tap("a");
    Tap("a");
    // The button is off, but a press that still reaches the handler opens nothing.
    View()->SetActiveDownLoadButton(true);
    Download();
    EXPECT_EQ(OpenDialog(), nullptr);
}

TEST_F(ThumbnailDownloadPresenterTest, ARunSavesEveryPictureUnderItsOwnNameAndDeselectsPostByPost) {
    Seed(OwnPost("a", self, 2));
    Seed(OwnPost("b", self, 1));
    Seed(OwnPost("c", self, 2));
    // Never tapped, so its absence from the render list shows that a run takes only selected
    // posts.
    Seed(OwnPost("skipped", self, 1));
    ASSERT_NE(Open(), nullptr);
    // Tapped oldest first while the run goes c, b, a, which shows that the order of saving does
    // not follow the order of tapping.
    for (const auto* id : {"a", "b", "c"}) Tap(id);

    std::vector<int> sleepWhileRendering;
    std::vector<Texts> selectedWhileRendering;
    std::vector<float> progress;
    Engine::Disposable progressSubscription;
    render = [&](const Tamsine::ThumbTextureFactory::QueueData&) {
        // The progress dialog exists only while a run is under way, so the first render request is
        // the earliest handy moment to subscribe. Later requests find the list filled and skip
        // this.
        if (selectedWhileRendering.empty()) {
            auto* dialog = Progress();
            EXPECT_NE(dialog, nullptr);
            if (dialog) progressSubscription = dialog->ProgressObs().Subscribe([&](float p) { progress.push_back(p); });
        }
        sleepWhileRendering.push_back(Engine::Screen::sleepTimeout());
        Texts selected;
        // Checked in the fixed order a, b, c, so the recorded lists can be compared directly
        // although posts are saved in the opposite order.
        for (const auto* id : {"a", "b", "c"})
            if (Selected(id)) selected.push_back(id);
        selectedWhileRendering.push_back(selected);
        return FlatPicture(PostWidth, PostHeight);
    };
    Download();
    Press(0);

    EXPECT_EQ(RunToToast(), Texts{Saved});
    progressSubscription.Dispose();
    // Posts in the order they were first seen (newest first), every picture once.
    EXPECT_EQ(rendered, (Texts{"c_c-0", "c_c-1", "b_b-0", "a_a-0", "a_a-1"}));
    const auto files = AlbumFiles();
    EXPECT_EQ(files.size(), 5u);
    // Putting the names in a set drops duplicates; five remaining entries mean that no picture
    // took another's name.
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), 5u);
    for (const auto& name : files) EXPECT_NE(name.find(".png"), std::string::npos) << name;
    // A post is deselected once all its pictures are in.
    EXPECT_EQ(selectedWhileRendering[0], (Texts{"a", "b", "c"}));
    // Requests 0 and 1 belong to c, 2 to b, and 3 and 4 to a. At request 2 both pictures of c are
    // in and c is deselected; at request 3 b is gone too.
    EXPECT_EQ(selectedWhileRendering[2], (Texts{"a", "b"}));
    EXPECT_EQ(selectedWhileRendering[3], (Texts{"a"}));
    EXPECT_EQ(model->GetSelectedCount(), 0);
    EXPECT_NE(CountText().find("0/100"), std::string::npos) << CountText();
    // The screen is kept awake at each of the five requests, and the system setting is back once
    // the run has ended.
    for (int timeout : sleepWhileRendering) EXPECT_EQ(timeout, Engine::SleepTimeout::NeverSleep);
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::SleepTimeout::SystemSetting);
    // One value for each finished post, as saved pictures over the total of 5: c gives 2/5 = 0.4,
    // b 3/5 = 0.6 and a 5/5 = 1.0.
    EXPECT_EQ(progress, (std::vector<float>{0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(Progress(), nullptr);
}

TEST_F(ThumbnailDownloadPresenterTest, ACancelMidPostKeepsThatPostAndTheRestSelected) {
    Seed(OwnPost("a", self, 1));
    Seed(OwnPost("b", self, 2));
    Seed(OwnPost("c", self, 1));
    ASSERT_NE(Open(), nullptr);
    for (const auto* id : {"a", "b", "c"}) Tap(id);
    // The user cancels with the back key while the second picture of b renders.
    render = [&](const Tamsine::ThumbTextureFactory::QueueData& entry) {
        // Post c is complete by now and b-0 is saved, so the cancel falls between two pictures of
        // one post. The picture being rendered is not saved any more.
        if (entry.id == "b_b-1") {
            EXPECT_NE(Progress(), nullptr);
            layers->OnBack();
        }
        return FlatPicture(PostWidth, PostHeight);
    };
    Download();
    Press(0);
    EXPECT_EQ(RunToToast(), Texts{Failed});
    EXPECT_EQ(AlbumFiles().size(), 2u);  // c and the first of b
    // Only the finished post is deselected. Post b keeps its selection although one of its
    // pictures is already in the album, so a new run can take it up.
    EXPECT_FALSE(Selected("c"));
    EXPECT_TRUE(Selected("b"));
    EXPECT_TRUE(Selected("a"));
    EXPECT_EQ(Progress(), nullptr);
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::SleepTimeout::SystemSetting);

    // A new run saves the interrupted post again from its first picture.
    render = {};
    // Cleared so that the list below holds the second run's requests alone.
    rendered.clear();
    Download();
    EXPECT_EQ(DialogBody(), "3枚を保存します\n時間がかかる場合があります");
    Press(0);
    EXPECT_EQ(RunToToast(), Texts{Saved});
    // b's pictures come from the factory's cache this time.
    EXPECT_EQ(rendered, (Texts{"a_a-0"}));
    // Two files from the first run plus three from the second. The first picture of b is written
    // twice, and the repeat gets a file of its own instead of replacing the earlier one.
    EXPECT_EQ(AlbumFiles().size(), 5u);
}

TEST_F(ThumbnailDownloadPresenterTest, ClosingTheScreenDuringARunStopsIt) {
    Seed(OwnPost("a", self, 3));
    ASSERT_NE(Open(), nullptr);
    Tap("a");
    render = [&](const Tamsine::ThumbTextureFactory::QueueData& entry) {
        // Disposes the view from inside the second request, with the third picture still to come;
        // a-2 is then never asked for.
        if (entry.id == "a_a-1") View()->Dispose();
        return FlatPicture(PostWidth, PostHeight);
    };
    Download();
    Press(0);
    // The result is not checked here, since the expectations below cover it. The wait ends when
    // the sleep setting is back and the progress dialog has gone.
    RunUntil([&] { return Engine::Screen::sleepTimeout() == Engine::SleepTimeout::SystemSetting && Progress() == nullptr; });
    clock.AdvanceFrames(20);
    // The picture composed in that frame was handed to the album before the screen went.
    EXPECT_EQ(rendered, (Texts{"a_a-0", "a_a-1"}));
    EXPECT_EQ(AlbumFiles().size(), 2u);
    // The post was cut short after two of three pictures, so it stays selected and all 3 still
    // count.
    EXPECT_EQ(model->GetSelectedCount(), 3);
    EXPECT_EQ(TopToasts(), Texts{Failed});
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::SleepTimeout::SystemSetting);
}

TEST_F(ThumbnailDownloadPresenterTest, DeniedAlbumAccessExplainsAndFailsWithoutWriting) {
    Seed(OwnPost("a", self, 1));
    ASSERT_NE(Open(), nullptr);
    Tap("a");
    // Refused only after the grid is open, because access matters when the run starts and not for
    // browsing.
    Engine::Platform::Gallery::Instance().SetPermission(Engine::Platform::GalleryPermission::Denied);
    Download();
    Press(0);
    clock.AdvanceFrames(5);
    EXPECT_EQ(DialogBody(), "アルバムへのアクセスができないため\n保存できません\n\n端末設定からアクセスを許可すると\n利用できるようになります");
    // The explaining dialog is still open at this point; the failure toast arrives without anyone
    // pressing its button.
    EXPECT_EQ(RunToToast(), Texts{Failed});
    EXPECT_TRUE(rendered.empty());
    EXPECT_TRUE(AlbumFiles().empty());
    EXPECT_TRUE(Selected("a"));
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::SleepTimeout::SystemSetting);
}

TEST_F(ThumbnailDownloadPresenterTest, AFailedAlbumSaveOrAMissingPictureEndsTheRunAsFailed) {
    // Each case breaks a different step: the album refuses the write, or the factory has no
    // picture to give.
    struct Case {
        const char* name;
        bool albumFails;
        bool noPicture;
    };
    for (const Case& c : {Case{"album", true, false}, Case{"picture", false, true}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one server and one factory, so each uses a post id of its own,
        // "post-album" or "post-picture", and no picture cached earlier can stand in.
        const std::string id = std::string("post-") + c.name;
        Seed(OwnPost(id, self, 2));
        ASSERT_NE(Open(), nullptr);
        Tap(id);
        Engine::Platform::Gallery::Instance().SetSaveFailure(c.albumFails);
        render = [&](const Tamsine::ThumbTextureFactory::QueueData&) {
            return c.noPicture ? nullptr : FlatPicture(PostWidth, PostHeight);
        };
        Download();
        Press(0);
        EXPECT_EQ(RunToToast(), Texts{Failed});
        EXPECT_TRUE(AlbumFiles().empty());
        EXPECT_TRUE(Selected(id));
        EXPECT_EQ(Progress(), nullptr);
        Engine::Platform::Gallery::Instance().SetSaveFailure(std::nullopt);
        // Deselects the post, which lets back close the screen without asking and starts the next
        // case from an empty selection.
        Tap(id);
        layers->OnBack();
        // RunToToast accepts any toast on show, and both cases expect the same text. The long wait
        // gives this one time to go, so the next case has to produce its own.
        clock.AdvanceFrames(200);
    }
}

TEST_F(ThumbnailDownloadPresenterTest, AnErrorInsideTheRunEndsItAsFailedAndRestoresTheScreen) {
    Seed(OwnPost("a", self, 1));
    Seed(OwnPost("b", self, 1));
    ASSERT_NE(Open(), nullptr);
    Tap("a");
    Tap("b");
    // A picture so tall that the composed one cannot exist: composing it throws.
    render = [&](const Tamsine::ThumbTextureFactory::QueueData& entry) {
        // The composed picture is as tall as the post's picture plus the strip, so a post picture
        // already at MaxSize goes over the limit. Post b is newer and runs first, so one file is
        // saved before a fails.
        return entry.id == "a_a-0" ? FlatPicture(4, Engine::Texture::MaxSize) : FlatPicture(PostWidth, PostHeight);
    };
    Download();
    Press(0);
    EXPECT_EQ(RunToToast(), Texts{Failed});
    EXPECT_EQ(AlbumFiles().size(), 1u);
    EXPECT_FALSE(Selected("b"));
    EXPECT_TRUE(Selected("a"));
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::SleepTimeout::SystemSetting);
    EXPECT_EQ(Progress(), nullptr);
}

TEST_F(ThumbnailDownloadPresenterTest, TheRentalLabelShowsOnlyOverRentalPosts) {
    Seed(OwnPost("plain", self, 1));
    // Seeded last, so it is saved first: the shared label has to be on for two pictures and then
    // off again for "plain".
    Seed(OwnPost("rental", self, 2, true));
    ASSERT_NE(Open(), nullptr);
    Tap("plain");
    Tap("rental");
    std::vector<std::pair<std::string, bool>> labelShown;
    render = [&](const Tamsine::ThumbTextureFactory::QueueData& entry) {
        // The screen hands out its one label again.
        Engine::GameObject* label = View()->SetupRentalPostTag(nullptr);
        // Read during the request, because the label's state belongs to the picture being made at
        // that moment and changes with the next post.
        labelShown.emplace_back(entry.id, label && label->activeSelf());
        return FlatPicture(PostWidth, PostHeight);
    };
    Download();
    Press(0);
    EXPECT_EQ(RunToToast(), Texts{Saved});
    EXPECT_EQ(labelShown, (std::vector<std::pair<std::string, bool>>{
                              {"rental_rental-0", true}, {"rental_rental-1", true}, {"plain_plain-0", false}}));
}

TEST_F(ThumbnailDownloadPresenterTest, TheComposedPictureHasTheHeaderOverItsCornerAndTheFooterBeneath) {
    const auto post = FlatPicture(40, 60);
    auto header = Engine::RenderTexture::Create(10, 5);
    header->Clear(Engine::Color32(0, 0, 0, 0));
    // Row 4 is the top one of the label's five, as rows count from the bottom. Four red pixels go
    // at its left end, and the rest stays transparent.
    for (int x = 0; x < 4; ++x) header->pixelBuffer()[static_cast<std::size_t>(4) * 10 + x] = Engine::Color32(255, 0, 0, 255);
    auto footer = Engine::RenderTexture::Create(30, 8);
    footer->Clear(Engine::Color32(0, 255, 0, 255));
    const auto composed = ThumbnailDownloadPresenter::CaptureOneFrame(post.get(), header.get(), footer.get());
    ASSERT_TRUE(composed);
    EXPECT_EQ(composed->width(), 40);
    // 60 rows of picture plus 8 of strip make 68; the label lies over the picture and adds no
    // height.
    EXPECT_EQ(composed->height(), 68);
    // Row 0 is the bottom: the strip, black where it is narrower than the picture.
    EXPECT_EQ(Engine::Color32(composed->GetPixel(5, 2)), Engine::Color32(0, 255, 0, 255));
    // The strip is 30 wide under a 40-wide picture, so x = 35 lies beyond its end.
    EXPECT_EQ(Engine::Color32(composed->GetPixel(35, 2)), Engine::Color32(0, 0, 0, 255));
    // The label's pixels over the picture's top-left corner; its transparent rest shows the picture.
    EXPECT_EQ(Engine::Color32(composed->GetPixel(1, 67)), Engine::Color32(255, 0, 0, 255));
    // The label covers x 0 to 9 and y 63 to 67. This point is inside it but transparent, while
    // (20, 30) lies clear of both label and strip.
    EXPECT_EQ(Engine::Color32(composed->GetPixel(8, 65)), Engine::Color32(214, 226, 240, 255));
    EXPECT_EQ(Engine::Color32(composed->GetPixel(20, 30)), Engine::Color32(214, 226, 240, 255));
}

TEST_F(ThumbnailDownloadPresenterTest, SortFlipsTheArrowAndTheRowsAndEachOpeningShowsTheUpArrow) {
    Seed(OwnPost("a", self, 1));
    Seed(OwnPost("b", self, 1));
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(View()->upArrowIcon->gameObject()->activeSelf());
    Click(View()->sortButton.Get());
    EXPECT_FALSE(View()->upArrowIcon->gameObject()->activeSelf());
    EXPECT_TRUE(View()->downArrowIcon->gameObject()->activeSelf());
    // The first opening lists the newest post first; after the click the oldest, "a", leads.
    EXPECT_EQ((*model->ViewModels().Value())[0]->PostId(), "a");
    layers->OnBack();
    clock.AdvanceFrames(30);
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(View()->upArrowIcon->gameObject()->activeSelf());
    // Opening again brings back the newest-first order along with the arrow, so the chosen sort
    // does not outlive the screen.
    EXPECT_EQ((*model->ViewModels().Value())[0]->PostId(), "b");
}

TEST_F(ThumbnailDownloadPresenterTest, TheRowGetterAsksForTheNextPageFourRowsBeforeTheEnd) {
    // The extra zero pads the ids to two digits, p00 to p34. With 35 posts, a first load of 30
    // leaves 5 for the next page.
    for (int i = 0; i < 35; ++i) Seed(OwnPost((i < 10 ? "p0" : "p") + std::to_string(i), self, 1));
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(model->ViewModels().Value()->size(), 30u);
    const auto requestsBefore = CallsOf("/pb.PostService/GetPostList");
    // Rows up to 25 are more than four before the end.
    View()->UpdateCount(30);
    clock.AdvanceFrames(3);
    EXPECT_EQ(CallsOf("/pb.PostService/GetPostList"), requestsBefore);
    // A cell of row 26 being drawn starts the next page.
    auto* cell = canvasRoot->GetComponentInChildren<Tamsine::UI::ThumbnailDownloadListItem>();
    ASSERT_NE(cell, nullptr);
    // Binds a cell to the row directly instead of scrolling there. Row 26 is the first to ask, as
    // 30 - 4 = 26.
    cell->UpdateData(26);
    EXPECT_TRUE(RunUntil([&] { return model->ViewModels().Value()->size() == 35u; }));
    // Exactly one more request: drawing the row must not start the same page twice.
    EXPECT_EQ(CallsOf("/pb.PostService/GetPostList"), requestsBefore + 1);
}

TEST_F(ThumbnailDownloadPresenterTest, AFilterChosenOnTheScreenReloadsTheRows) {
    Seed(OwnPost("a", self, 1));
    ASSERT_NE(Open(), nullptr);
    const auto requestsBefore = CallsOf("/pb.PostService/GetPostList");
    // The seeded post holds only a solo picture, so this filter matches nothing and the reloaded
    // list is empty.
    model->SetFilterType(pb::GetPostListRequest::MIX);
    EXPECT_TRUE(RunUntil([&] { return CallsOf("/pb.PostService/GetPostList") == requestsBefore + 1 && !model->IsLoading(); }));
    EXPECT_TRUE(model->ViewModels().Value()->empty());
}

TEST_F(ThumbnailDownloadPresenterTest, DisposingThePresenterClosesWhatItOpenedAndEndsARun) {
    Seed(OwnPost("a", self, 2));
    ASSERT_NE(Open(), nullptr);
    Tap("a");
    render = [&](const Tamsine::ThumbTextureFactory::QueueData&) {
        // Disposes the presenter in the middle of its own run, while the first picture is being
        // made.
        presenter->Dispose();
        return FlatPicture(PostWidth, PostHeight);
    };
    Download();
    Press(0);
    // A fixed number of frames instead of RunToToast, because no toast is expected here.
    clock.AdvanceFrames(30);
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(Progress(), nullptr);
    EXPECT_TRUE(TopToasts().empty());
    // The picture returned after the disposal is not saved, in contrast to closing only the view,
    // where the picture of that frame still reaches the album.
    EXPECT_TRUE(AlbumFiles().empty());
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::SleepTimeout::SystemSetting);
}

}  // namespace
}  // namespace ThumbnailDownloadTesting

namespace ThumbnailDownloadTesting {
namespace {

TEST_F(ThumbnailDownloadPresenterTest, TheProgressBarNeverPassesTheWholeWhenTheTotalFallsShort) {
    Seed(OwnPost("a", self, 3));
    ASSERT_NE(Open(), nullptr);
    Tap("a");
    // The test calls the save loop directly, without the download dialog, so it brings the label
    // and strip surfaces itself and disposes them at the end.
    Tamsine::CanvasCapture::CanvasCaptureCreator header({750, 120});
    Tamsine::CanvasCapture::CanvasCaptureCreator footer({750, 120});
    std::vector<float> progress;
    Engine::Disposable progressSubscription;
    bool subscribed = false;
    render = [&](const Tamsine::ThumbTextureFactory::QueueData&) {
        auto* dialog = Progress();
        // The flag keeps it to one subscription; a second one would enter each value twice.
        if (dialog && !subscribed)
            progressSubscription = dialog->ProgressObs().Subscribe([&](float p) { progress.push_back(p); });
        subscribed = subscribed || dialog;
        return FlatPicture(PostWidth, PostHeight);
    };
    // A total below what is selected: 3 pictures against 1.
    auto saving = presenter->SaveSelectedThumbsAsync(1, nullptr, nullptr, &header, &footer, {});
    EXPECT_TRUE(RunUntil([&] { return saving.IsCompleted(); }));
    EXPECT_TRUE(saving.Result());
    // Three saved pictures over a total of 1 would give 3.0, but the bar is held at 1.0. There is
    // a single value because all three belong to one post.
    EXPECT_EQ(progress, std::vector<float>{1.0f});
    EXPECT_EQ(AlbumFiles().size(), 3u);
    // With no strip surface nothing would be marked: the run saves nothing.
    Tap("a");
    // The finished run had deselected "a", so it was tapped again; the refusal therefore comes
    // from the missing strip and not from an empty selection.
    auto unmarked = presenter->SaveSelectedThumbsAsync(3, nullptr, nullptr, &header, nullptr, {});
    EXPECT_TRUE(RunUntil([&] { return unmarked.IsCompleted(); }));
    EXPECT_FALSE(unmarked.Result());
    EXPECT_EQ(AlbumFiles().size(), 3u);
    progressSubscription.Dispose();
    header.Dispose();
    footer.Dispose();
}

}  // namespace
}  // namespace ThumbnailDownloadTesting

namespace ThumbnailDownloadTesting {
namespace {

TEST_F(ThumbnailDownloadPresenterTest, RepeatedRequestsWhileOneIsUnderWayDoNotStackUp) {
    Seed(OwnPost("a", self, 2));
    ThumbnailDownloadListView* first = Open();
    ASSERT_NE(first, nullptr);
    // A second opening while the screen is open reloads but opens no second screen.
    EXPECT_EQ(Open(), first);
    // Counts closed views as well, so a second screen that opened and shut at once would also show
    // up.
    EXPECT_EQ(canvasRoot->GetComponentsInChildren<ThumbnailDownloadListView>().size(), 1u);
    Tap("a");

    // A second press while the first one still asks opens no second dialog and no second run.
    Download();
    // The first click has already waited out the mash limit, so the button's own lock does not
    // explain why this press has no effect.
    Download();
    EXPECT_EQ(canvasRoot->GetComponentsInChildren<Tamsine::UI::DialogLayer>().size(), 1u);
    Press(0);
    EXPECT_EQ(RunToToast(), Texts{Saved});
    // Two files for two pictures: a second run hidden behind the first would have left four.
    EXPECT_EQ(AlbumFiles().size(), 2u);
    EXPECT_EQ(OpenDialog(), nullptr);
}

}  // namespace
}  // namespace ThumbnailDownloadTesting
