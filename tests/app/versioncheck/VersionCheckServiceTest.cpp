/*
 * Opens the force update dialog in a test rig, answers it with its button or the back key, and
 * compares the recorded reactions: scene changes, opened addresses and closings, in order. The
 * platform is process-wide state that decides which store page is used, so tests that depend on
 * one set it before building the rig, and the fixture resets it afterwards. The other tests cover
 * addresses that must not open, disposal before, during and after opening, and plain web pages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/versioncheck/VersionCheckService.h"
#include "engine/core/SystemInfo.h"
#include "engine/platform/Browser.h"
#include "tools/ErrorDialogRig.h"

namespace VersionCheckServiceTest {
namespace {

using Engine::RuntimePlatform;
using Tamsine::LayerType;
using Tamsine::SceneType;
using Tamsine::VersionCheckService;
using Tamsine::WebUrlPage;
using Lines = std::vector<std::string>;

const std::string playStore = "https://play.example/store/plumetta";
const std::string appStore = "https://apps.example/app/plumetta";

class ForceUpdateTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The rig goes first, so that nothing in it is still alive when the platform changes back.
        rig.reset();
        Engine::SystemInfo::Reset();
    }

    Tools::ErrorDialogRig& MakeRig(std::vector<Tamsine::WebUrlConfiguration::Item> urls = {
                                       {WebUrlPage::GooglePlayStorePage, playStore}, {WebUrlPage::AppStorePage, appStore}}) {
        Tools::ErrorDialogRig::Options options;
        options.urls = std::move(urls);
        // Assigning alone would build the new rig before destroying the old one, and both would
        // exist for a moment.
        rig.reset();  // one test clock at a time
        rig = std::make_unique<Tools::ErrorDialogRig>(options);
        return *rig;
    }
    // Opens one more dialog and returns it. The count is taken before the call so that the wait is
    // for the new dialog, even with others already open. The task completes once the dialog is
    // open, not when it is answered.
    Tamsine::UI::DialogLayer* Open(bool returnTitle) {
        const std::size_t before = rig->DialogCount();
        auto opening = rig->versionCheck->OpenForceUpdateDialogAsync(returnTitle);
        EXPECT_TRUE(rig->WaitForDialog(before));
        rig->Frames(2);
        EXPECT_TRUE(opening.IsCompleted());
        // Result is read only from a completed task; otherwise the caller gets null and its own
        // assertion stops the test.
        return opening.IsCompleted() ? opening.Result() : nullptr;
    }

    std::unique_ptr<Tools::ErrorDialogRig> rig;
};

struct PlatformCase {
    const char* name;
    RuntimePlatform platform;
    bool returnTitle;
    // 0 presses the first button, -1 the back key.
    std::int32_t press;
    Lines reactions;
};

class ForceUpdatePlatformTest : public ForceUpdateTest, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(ForceUpdatePlatformTest, TheButtonOrTheBackKeyOpensThePlatformsStorePage) {
    const PlatformCase& c = GetParam();
    Engine::SystemInfo::SetPlatform(c.platform);
    MakeRig();
    Tamsine::UI::DialogLayer* dialog = Open(c.returnTitle);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog, rig->TopOpenDialog());
    const auto view = rig->ViewOf(0);
    EXPECT_EQ(view->layer, LayerType::Front);
    EXPECT_EQ(view->title, "");
    EXPECT_EQ(view->body, "最新バージョンへ\nアップデートが必要です");
    EXPECT_EQ(view->labels, Lines{"ストアへ"});
    EXPECT_EQ(view->positive, std::vector<bool>{true});
    EXPECT_FALSE(rig->Paused());

    ASSERT_TRUE(rig->Press(c.press));
    // The order is part of the check: when returning to the title, the scene change comes before
    // the store address.
    EXPECT_EQ(rig->TakeReactions(), c.reactions);
    // Without returnTitle the scene stays Home and nothing may be loaded.
    const SceneType after = c.returnTitle ? SceneType::Title : SceneType::Home;
    EXPECT_TRUE(rig->Settle(after));
    EXPECT_EQ(rig->TakeLoads(), c.returnTitle ? Lines{"Title"} : Lines{});
}

// The back key counts as an answer just like the button: on Android with returnTitle, -1 and 0
// both give "scene Title" and then the Play address. The Linux and Windows platforms open no
// address, so at most the title change remains.
const PlatformCase platformCases[] = {
    {"AndroidButton", RuntimePlatform::Android, false, 0, {"url " + playStore}},
    {"AndroidBackToTitle", RuntimePlatform::Android, true, -1, {"scene Title", "url " + playStore}},
    {"AndroidButtonToTitle", RuntimePlatform::Android, true, 0, {"scene Title", "url " + playStore}},
    {"IPhoneButton", RuntimePlatform::IPhonePlayer, false, 0, {"url " + appStore}},
    {"IPhoneBackKey", RuntimePlatform::IPhonePlayer, false, -1, {"url " + appStore}},
    {"IPhoneButtonToTitle", RuntimePlatform::IPhonePlayer, true, 0, {"scene Title", "url " + appStore}},
    {"LinuxButton", RuntimePlatform::LinuxPlayer, false, 0, {}},
    {"EditorBackToTitle", RuntimePlatform::LinuxEditor, true, -1, {"scene Title"}},
    {"WindowsButtonToTitle", RuntimePlatform::WindowsPlayer, true, 0, {"scene Title"}},
};

// The case names become part of the test names, where googletest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Platforms, ForceUpdatePlatformTest, ::testing::ValuesIn(platformCases),
                         [](const ::testing::TestParamInfo<PlatformCase>& info) { return std::string(info.param.name); });

TEST_F(ForceUpdateTest, ThisBuildTakesTheAndroidBranch) {
    // No platform is set here, so this reads the value the build reports by itself.
    EXPECT_EQ(VersionCheckService::StorePageOf(Engine::SystemInfo::platform()), WebUrlPage::GooglePlayStorePage);
}

TEST_F(ForceUpdateTest, AMissingEmptyOrNonWebStoreAddressOpensNothingButTheTitleStillLoads) {
    Engine::SystemInfo::SetPlatform(RuntimePlatform::Android);
    // The last configuration has only the other platform's store, which shows that Android does
    // not fall back to it.
    const std::vector<std::vector<Tamsine::WebUrlConfiguration::Item>> configurations{
        {},
        {{WebUrlPage::GooglePlayStorePage, ""}},
        {{WebUrlPage::GooglePlayStorePage, "market://details?id=plumetta"}},
        {{WebUrlPage::AppStorePage, appStore}},
    };
    for (std::size_t i = 0; i < configurations.size(); ++i) {
        SCOPED_TRACE(i);
        MakeRig(configurations[i]);
        ASSERT_NE(Open(true), nullptr);
        ASSERT_TRUE(rig->Press(0));
        EXPECT_EQ(rig->TakeReactions(), Lines{"scene Title"});
        EXPECT_TRUE(Engine::Platform::Browser::Instance().Opened().empty());
        EXPECT_TRUE(rig->Settle(SceneType::Title));
    }
}

TEST_F(ForceUpdateTest, EachCallOpensAFurtherDialogAndDisposeClosesThemAllWithoutAnAnswer) {
    Engine::SystemInfo::SetPlatform(RuntimePlatform::Android);
    MakeRig();
    Tamsine::UI::DialogLayer* first = Open(true);
    Tamsine::UI::DialogLayer* second = Open(true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    ASSERT_TRUE(rig->Press(0));
    EXPECT_EQ(rig->TakeReactions(), (Lines{"scene Title", "url " + playStore}));
    rig->Frames(5);

    rig->versionCheck->Dispose();
    // Forced: gone at once, and leaving is no answer: no title, no store.
    EXPECT_TRUE(rig->DialogAt(1) == nullptr || rig->DialogAt(1)->Closed());
    EXPECT_EQ(rig->TakeReactions(), Lines{"closed"});
    rig->Frames(2);
    EXPECT_EQ(rig->DialogAt(0), nullptr);
    EXPECT_EQ(rig->DialogAt(1), nullptr);

    // A call after Dispose still completes, with null instead of a dialog.
    auto late = rig->versionCheck->OpenForceUpdateDialogAsync(false);
    rig->Frames(10);
    ASSERT_TRUE(late.IsCompleted());
    EXPECT_EQ(late.Result(), nullptr);
    EXPECT_EQ(rig->TopOpenDialog(), nullptr);
}

TEST_F(ForceUpdateTest, DisposedWhileTheDialogOpensLeavesNoDialog) {
    MakeRig();
    auto opening = rig->versionCheck->OpenForceUpdateDialogAsync(true);
    // The service is destroyed before any frame has run, with the opening still pending. The task
    // must complete all the same, so that its caller is not left waiting.
    rig->versionCheck.reset();
    rig->Frames(30);
    ASSERT_TRUE(opening.IsCompleted());
    EXPECT_EQ(opening.Result(), nullptr);
    EXPECT_EQ(rig->TopOpenDialog(), nullptr);
    // How many closings are reported is left open, even none. What matters is that neither a title
    // change nor an address is among the reactions.
    for (const std::string& reaction : rig->TakeReactions()) EXPECT_EQ(reaction, "closed");
}

TEST_F(ForceUpdateTest, OpenWebPageOpensOnlyAConfiguredAddress) {
    // Contact is configured but empty and Unknown is not configured at all, so of the three calls
    // only the first may reach the browser.
    MakeRig({{WebUrlPage::OfficialX, "https://x.example/a"}, {WebUrlPage::Contact, ""}});
    rig->versionCheck->OpenWebPage(WebUrlPage::OfficialX);
    rig->versionCheck->OpenWebPage(WebUrlPage::Contact);
    rig->versionCheck->OpenWebPage(WebUrlPage::Unknown);
    EXPECT_EQ(Engine::Platform::Browser::Instance().Opened(), Lines{"https://x.example/a"});
}

}  // namespace
}  // namespace VersionCheckServiceTest
