/*
 * Drives LocalAssetService through its confirmation and its download, with sizes, cache state,
 * button presses and the end of each download decided by the test. A download asks the content for
 * the names, takes a progress over the requests that made, and shows it on a gauge until the bulk
 * ends, fails, is cancelled or loses the network. Free space, reachability and the sleep timeout
 * are static state outside the service, so a test that changes them can affect the next one unless
 * they are put back. The last tests run the service on the app's own layers, where screens take
 * frames to open.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/asset/facade/ILocalAssetContent.h"
#include "app/asset/facade/LoadProgress.h"
#include "app/asset/facade/LocalAssetService.h"
#include "app/ui/layer/AssetDownload.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/RecordingLocalAssetLayer.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/asset/LoadException.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/CaseName.h"

namespace Tamsine {
namespace LocalAssetServiceTesting {

using Engine::Platform::NetworkReachability;
using Engine::Platform::Reachability;
using ::testing::ElementsAre;
using Dialog = RecordingLocalAssetLayer::Dialog;

// A content facade whose sizes, cache state and bulk downloads the test decides. A bulk download
// makes one pending request per name, finished by Finish().
class ScriptedContent final : public ILocalAssetContent {
public:
    // Records only how many keys and excludes came in, and hands back the scripted list as it is,
    // repeats included, so removing them is left to the service.
    std::vector<std::string> GetNotCachedAssetBundles(const std::vector<std::string>& keys,
                                                      const std::vector<std::string>& excludes) override {
        calls.push_back("notcached " + std::to_string(keys.size()) + " " + std::to_string(excludes.size()));
        return notCached;
    }
    double CalcDownloadSize(const std::vector<std::string>&) override { return sizeMb; }
    // The expected count is fixed from pending at this moment. Called before the bulk download, it
    // would build a progress over too few requests, or over none, which counts as done. The
    // finished count goes back to 0 before the progress subscribes, so an earlier download does
    // not show in the new gauge.
    std::shared_ptr<LoadProgress> GetProgress() override {
        calls.push_back("progress " + std::to_string(pending));
        finished.SetValue(0);
        auto progress = std::make_shared<LoadProgress>(pending, 0);
        progress->SetObservable(finished.AsObservable(), loaded.AsObservable());
        return progress;
    }
    // Each call gets its own completion source, stored in call order so that a test can end one
    // bulk by its index. The cancel callback, the stored entry and the returned task all belong to
    // that same source, so whichever ends it first decides the outcome.
    Engine::Task<void> LoadAssetBundlesAsync(std::int32_t parallelCount, std::int32_t oneFrameLimit,
                                             std::vector<std::string> names, Engine::CancellationToken token) override {
        calls.push_back("download " + std::to_string(parallelCount) + " " + std::to_string(oneFrameLimit) + " " +
                        std::to_string(names.size()));
        pending += static_cast<int>(names.size());
        Engine::TaskCompletionSource<void> bulk;
        // Ends the task before it is returned, so the caller finds it completed without a frame
        // passing.
        if (names.empty() || allCached) bulk.TrySetResult();
        registrations.push_back(token.Register([bulk]() mutable { bulk.TrySetCanceled(); }));
        bulks.push_back(bulk);
        return bulk.GetTask();
    }
    Engine::Rx::Observable<Brivel::Asset::LoadException> ErrorObservable() const override { return errors; }

    // One more package is in; the last of all ends every bulk download.
    void Finish() {
        // The new count goes out before any bulk is ended, so the gauge gets to 1 while it is
        // still open.
        finished.SetValue(finished.Value() + 1);
        if (finished.Value() >= static_cast<float>(pending))
            for (auto& bulk : bulks) bulk.TrySetResult();
    }

    double sizeMb = 0;
    bool allCached = false;
    std::vector<std::string> notCached;
    std::vector<std::string> calls;
    // The names of all download calls together; it is not lowered when a download ends.
    int pending = 0;
    Engine::Rx::ReactiveProperty<float> finished{0};
    Engine::Rx::ReactiveProperty<float> loaded{0};
    Engine::Rx::Subject<Brivel::Asset::LoadException> errors;
    std::vector<Engine::TaskCompletionSource<void>> bulks;
    std::vector<Engine::CancellationTokenRegistration> registrations;
};

// Starts with 1000 MB free, so the space check passes unless a test lowers it, and resets free
// space and reachability for the next test.
class LocalAssetServiceTest : public testing::Test {
protected:
    LocalAssetServiceTest() { Engine::Paths::SetFreeSpaceMb(1000); }
    ~LocalAssetServiceTest() override {
        Engine::Paths::SetFreeSpaceMb(std::nullopt);
        Reachability::Reset();
    }

    // Advances the clock one frame at a time until the task ends or the frames run out. An
    // unfinished task is reported as a failure and answered with T{}, so its result is not read;
    // for a bool that is false, and the check inside is what tells it from a real no.
    template <class T>
    T Run(Engine::Task<T> task, int frames = 10) {
        for (int i = 0; i < frames && !task.IsCompleted(); ++i) clock.Advance();
        EXPECT_TRUE(task.IsCompleted());
        return task.IsCompleted() ? task.Result() : T{};
    }

    static Dialog ErrorDialog(const std::string& body) { return Dialog{LayerType::Front, "エラー", body, {"OK"}, true, -1}; }

    // The two values ErrorDialog puts after the buttons are not compared, so an expected dialog
    // may leave them out.
    static void ExpectDialog(const Dialog& actual, const Dialog& expected) {
        EXPECT_EQ(actual.layer, expected.layer);
        EXPECT_EQ(actual.title, expected.title);
        EXPECT_EQ(actual.body, expected.body);
        EXPECT_EQ(actual.buttons, expected.buttons);
    }

    Engine::TestClock clock;
    RecordingLocalAssetLayer layer;
    ScriptedContent content;
    // Built from layer and content, so it is declared after them and is destroyed before them. The
    // lists are the default keys and the excludes, one entry each.
    LocalAssetService service{layer, content, {"avatar/items"}, {"avatar/items/x"}};
};

TEST_F(LocalAssetServiceTest, NotCachedPackagesOfTheDefaultKeysEachOnce) {
    content.notCached = {"a", "b", "a", "c", "b"};
    // Five names become three, in the order of their first appearance.
    EXPECT_THAT(service.GetNonCacheAssetBundles(), ElementsAre("a", "b", "c"));
    EXPECT_THAT(content.calls, ElementsAre("notcached 1 1"));
}

TEST_F(LocalAssetServiceTest, TheSizeTextIsTheShortestForm) {
    struct Case {
        double megabytes;
        const char* text;
    };
    // No trailing zeros, no exponent and no digit grouping: 20 gives "20", not "20.0".
    for (const Case& c : {Case{1.5, "1.5"}, Case{0.1, "0.1"}, Case{20, "20"}, Case{1234.5, "1234.5"}})
        EXPECT_EQ(LocalAssetService::SizeText(c.megabytes), c.text) << c.megabytes;
}

TEST_F(LocalAssetServiceTest, AnEmptyListIsNeverConfirmed) {
    EXPECT_FALSE(Run(service.DownloadConfirm({}, 0)));
    EXPECT_TRUE(layer.Dialogs().empty());
}

TEST_F(LocalAssetServiceTest, TooLittleSpaceShowsTheErrorAndAnswersAtOnce) {
    // 60 MB to fetch and the 50 passed in need 110, more than the 100 that are free. With 50 to
    // fetch the need is exactly 100, and the question comes.
    Engine::Paths::SetFreeSpaceMb(100);
    content.sizeMb = 60;
    auto confirming = service.DownloadConfirm({"a"}, 50);
    ASSERT_TRUE(confirming.IsCompleted()) << "the answer does not wait for the button";
    EXPECT_FALSE(confirming.Result());
    ASSERT_EQ(layer.Dialogs().size(), 1u);
    ExpectDialog(layer.Dialogs()[0], ErrorDialog("端末の容量が不足しています"));

    // Exactly enough space is enough: the user is asked.
    content.sizeMb = 50;
    auto asking = service.DownloadConfirm({"a"}, 50);
    ASSERT_EQ(layer.Dialogs().size(), 2u);
    EXPECT_EQ(layer.Dialogs()[1].title, "ダウンロード");
    ASSERT_TRUE(layer.Press(0));
    EXPECT_TRUE(Run(std::move(asking)));
}

TEST_F(LocalAssetServiceTest, UnderOneMegabyteNeedsNoQuestion) {
    // The size alone decides here: two packages are wanted, yet 0.9 MB is confirmed without a
    // dialog.
    content.sizeMb = 0.9;
    EXPECT_TRUE(Run(service.DownloadConfirm({"a", "b"}, 50)));
    EXPECT_TRUE(layer.Dialogs().empty());
}

struct AnswerCase {
    std::string name;
    int press;  // the button, or -1 to close the dialog without one, -2 to cancel the token
    bool confirmed;
};

// The base fixture is a plain Test, so the parameter is added through WithParamInterface.
class LocalAssetServiceAnswerTest : public LocalAssetServiceTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(LocalAssetServiceAnswerTest, OnlyYesConfirms) {
    const AnswerCase& c = GetParam();
    // Over one megabyte and well within the 1000 free, so the question is asked; the 20 also
    // appears in its text.
    content.sizeMb = 20;
    Engine::CancellationTokenSource cancel;
    auto confirming = service.DownloadConfirm({"a"}, 50, cancel.Token());
    ASSERT_EQ(layer.Dialogs().size(), 1u);
    ExpectDialog(layer.Dialogs()[0], Dialog{LayerType::Front, "ダウンロード",
                                            "20MBのデータをダウンロードします。\nよろしいですか？", {"はい", "キャンセル"}});
    EXPECT_FALSE(confirming.IsCompleted());
    if (c.press >= 0)
        ASSERT_TRUE(layer.Press(c.press));
    else if (c.press == -1)
        ASSERT_TRUE(layer.CloseDialog());
    else
        cancel.Cancel();
    // Closing the dialog and cancelling the token both end as a plain false, which Run can read
    // like any other answer.
    EXPECT_EQ(Run(std::move(confirming)), c.confirmed);
}

INSTANTIATE_TEST_SUITE_P(Buttons, LocalAssetServiceAnswerTest,
                         testing::Values(AnswerCase{"Yes", 0, true}, AnswerCase{"Cancel", 1, false},
                                         AnswerCase{"Closed", -1, false}, AnswerCase{"TokenCancelled", -2, false}),
                         [](const auto& info) { return Engine::Testing::CaseName(info.param.name); });

TEST_F(LocalAssetServiceTest, TheGaugeRunsFromZeroToOneOverTheDownload) {
    auto downloading = service.DownloadAssetAsync({"a", "b", "c", "d"});
    EXPECT_THAT(content.calls, ElementsAre("download 20 5 4", "progress 4"))
        << "the progress is taken once the download's requests exist";
    EXPECT_TRUE(layer.AssetDownloadOpen());
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::SleepTimeout::NeverSleep);
    // A frame passes before each package, and the download has to go on waiting through all of
    // them.
    for (int i = 0; i < 4; ++i) {
        clock.Advance();
        content.Finish();
    }
    EXPECT_TRUE(Run(std::move(downloading)));
    // 0 before any package is in, then a quarter for each of the four.
    EXPECT_THAT(layer.ProgressValues(), ElementsAre(0.0f, 0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_FALSE(layer.AssetDownloadOpen());
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::SleepTimeout::SystemSetting);
    EXPECT_TRUE(layer.Dialogs().empty());
}

TEST_F(LocalAssetServiceTest, EverythingCachedAnswersAsSoonAsTheBulkDownloadEnds) {
    content.allCached = true;
    // Finish() is not called, so the count stays at 0: the end comes from the bulk task, not from
    // a full gauge.
    auto downloading = service.DownloadAssetAsync({"a", "b"});
    ASSERT_TRUE(downloading.IsCompleted());
    EXPECT_TRUE(downloading.Result());
    EXPECT_FALSE(layer.AssetDownloadOpen());

    // Nothing to download at all: the gauge shows 1 at once.
    ScriptedContent empty;
    // No names leave pending at 0, and a progress that expects nothing stands at 1. The separate
    // layer keeps the values of the download above out of the list.
    empty.allCached = true;
    RecordingLocalAssetLayer screens;
    LocalAssetService nothing(screens, empty, {}, {});
    EXPECT_TRUE(Run(nothing.DownloadAssetAsync({})));
    EXPECT_THAT(screens.ProgressValues(), ElementsAre(1.0f));
}

TEST_F(LocalAssetServiceTest, ALostNetworkEndsTheDownloadWithItsDialog) {
    auto downloading = service.DownloadAssetAsync({"a", "b"});
    content.Finish();
    clock.Advance();
    Reachability::Set(NetworkReachability::NotReachable);
    // One of two packages is still out and nobody cancels, so the lost network alone has to end
    // the download, within two frames.
    EXPECT_FALSE(Run(std::move(downloading), 2));
    ASSERT_EQ(layer.Dialogs().size(), 1u);
    ExpectDialog(layer.Dialogs()[0], ErrorDialog("ネットワークに接続されていません"));
    EXPECT_FALSE(layer.AssetDownloadOpen());
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::SleepTimeout::SystemSetting);
}

TEST_F(LocalAssetServiceTest, AContentFailureEndsTheDownloadWithoutTheNetworkDialog) {
    auto downloading = service.DownloadAssetAsync({"a", "b"});
    content.Finish();
    // The second package is still out, so it is this error that ends the call and not the bulk.
    content.errors.OnNext(Brivel::Asset::LoadException(Brivel::Asset::ErrorType::ClientError, "b", 404));
    EXPECT_FALSE(Run(std::move(downloading), 2));
    EXPECT_TRUE(layer.Dialogs().empty()) << "the failure has the global error dialog";
    EXPECT_FALSE(layer.AssetDownloadOpen());

    // A failure before this call is not this call's.
    auto next = service.DownloadAssetAsync({"c"});
    // Ends the new bulk directly. pending is now 2 + 1 = 3 while the count restarted at 0, so a
    // single Finish() would not be enough.
    content.bulks.back().TrySetResult();
    EXPECT_TRUE(Run(std::move(next)));
}

TEST_F(LocalAssetServiceTest, CancellingClosesTheGaugeAtOnceAndAnswersFalse) {
    Engine::CancellationTokenSource cancel;
    auto downloading = service.DownloadAssetAsync({"a", "b"}, cancel.Token());
    ASSERT_TRUE(layer.AssetDownloadOpen());
    cancel.Cancel();
    // Checked before any frame passes: the gauge closes and the sleep timeout returns inside
    // Cancel().
    EXPECT_FALSE(layer.AssetDownloadOpen());
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::SleepTimeout::SystemSetting);
    EXPECT_FALSE(Run(std::move(downloading)));
    EXPECT_TRUE(layer.Dialogs().empty()) << "the network is there";

    Engine::CancellationTokenSource offline;
    auto lost = service.DownloadAssetAsync({"c"}, offline.Token());
    // No frame passes between the loss and the cancel, so a download ended by its token must still
    // look at the network to show this dialog.
    Reachability::Set(NetworkReachability::NotReachable);
    offline.Cancel();
    EXPECT_FALSE(Run(std::move(lost)));
    ASSERT_EQ(layer.Dialogs().size(), 1u);
    EXPECT_EQ(layer.Dialogs()[0].body, "ネットワークに接続されていません");
}

TEST_F(LocalAssetServiceTest, ASecondDownloadReusesTheOpenGaugeAndTheFirstToEndClosesIt) {
    auto first = service.DownloadAssetAsync({"a"});
    auto second = service.DownloadAssetAsync({"b"});
    EXPECT_EQ(layer.AssetDownloadOpenCount(), 1);
    EXPECT_EQ(layer.AssetDownloadSetupCount(), 1) << "the open gauge is not set up again";
    // The bulks stand in call order, so index 1 is the second download, which ends first here.
    content.bulks[1].TrySetResult();
    EXPECT_TRUE(Run(std::move(second)));
    EXPECT_FALSE(layer.AssetDownloadOpen());
    // The first download goes on without a gauge, and its own end neither needs one nor opens
    // another.
    EXPECT_FALSE(first.IsCompleted());
    content.bulks[0].TrySetResult();
    EXPECT_TRUE(Run(std::move(first)));
    EXPECT_EQ(layer.AssetDownloadOpenCount(), 1);
}

}  // namespace LocalAssetServiceTesting
}  // namespace Tamsine

namespace Tamsine {
namespace LocalAssetServiceTesting {

// The download against the app's own layer facade: screens open over frames there.
class LocalAssetServiceOnLayersTest : public UiKitTest::UiKitFixture {
protected:
    LocalAssetServiceOnLayersTest() { Engine::Paths::SetFreeSpaceMb(1000); }
    ~LocalAssetServiceOnLayersTest() override { Engine::Paths::SetFreeSpaceMb(std::nullopt); }

    // Null while the screen is not open, which the test below uses to wait for it.
    UI::Asset::AssetDownload* Gauge() {
        return layers->GetFirst<UI::Asset::AssetDownload>(LayerType::System, SubLayerType::AssetDownload);
    }

    ScriptedContent content;
};

TEST_F(LocalAssetServiceOnLayersTest, TheGaugeScreenFollowsTheDownloadAndClosesAtItsEnd) {
    LocalAssetService service(*layers, content, {}, {});
    auto downloading = service.DownloadAssetAsync({"a", "b"});
    // The screen opens over frames, so this waits for it, five frames at most.
    for (int i = 0; i < 5 && !Gauge(); ++i) clock.Advance();
    // The gauge is read once more after its screen has closed, so the pointer goes through Keep
    // first.
    UI::Asset::AssetDownload* gauge = Keep(Gauge());
    ASSERT_NE(gauge, nullptr);
    EXPECT_THAT(content.calls, ElementsAre("download 20 5 2", "progress 2"));
    EXPECT_FLOAT_EQ(gauge->GaugeValue(), 0.0f);
    content.Finish();
    // Read straight after Finish() with no frame between, so the gauge has to follow the progress
    // at once.
    EXPECT_FLOAT_EQ(gauge->GaugeValue(), 0.5f);
    content.Finish();
    EXPECT_TRUE(Await(std::move(downloading)));
    EXPECT_FLOAT_EQ(gauge->GaugeValue(), 1.0f);
    EXPECT_FALSE(layers->Exists(LayerType::System, SubLayerType::AssetDownload));
}

TEST_F(LocalAssetServiceOnLayersTest, TheConfirmationIsTheCommonDialog) {
    LocalAssetService service(*layers, content, {}, {});
    // Above one megabyte, so the dialog is really shown.
    content.sizeMb = 1.5;
    auto confirming = service.DownloadConfirm({"a"}, 0);
    UI::DialogLayer* dialog = nullptr;
    for (int i = 0; i < 5 && !dialog; ++i) {
        clock.Advance();
        dialog = layers->GetFirst<UI::DialogLayer>(LayerType::Front, SubLayerType::Dialog);
    }
    ASSERT_NE(Keep(dialog), nullptr);
    // One child for each button, in order: child 0 is the yes, as the true answer below confirms.
    ASSERT_EQ(dialog->contentRoot->childCount(), 2);
    UiKitTest::Click(dialog->contentRoot->GetChild(0)->GetComponent<UI::ExButton>());
    EXPECT_TRUE(Await(std::move(confirming)));
}

}  // namespace LocalAssetServiceTesting
}  // namespace Tamsine
