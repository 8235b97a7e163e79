// The title screen and the system's dialogs, toasts and sheets as a user sees them: each is drawn
// headless and its texts are read back from the picture.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/LocalSaveKey.h"
#include "app/define/SubLayerType.h"
#include "app/scenes/title/TitleScene.h"
#include "app/system/ApplicationErrorProcessor.h"
#include "app/ui/layer/BottomDialogLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/utility/device/UserPrefs.h"
#include "app/versioncheck/VersionCheckService.h"
#include "engine/core/SystemInfo.h"
#include "engine/render/ImageCodec.h"
#include "engine/scene/RectTransform.h"
#include "framework/net/GrpcClientException.h"
#include "tests/app/screens/ScreenFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace ScreenTests {
namespace {

using Tamsine::LayerType;
using Tamsine::SceneType;
using Tamsine::Title::TitleScene;

// The title's presenters: the sign-in answers as the test says, the menus open nothing.
struct TitlePresenterScript {
    // False keeps the title screen up, as a successful sign-in would lead away from it.
    bool signInResult = false;
};

// Reads the shared script at the moment of the sign-in, so a test can change the answer after the
// presenter is made. Its tasks are complete when returned, so no frames pass waiting for them.
class ScriptedAccountOfScreens final : public TitleScene::IAccountPresenter {
public:
    explicit ScriptedAccountOfScreens(std::shared_ptr<TitlePresenterScript> script) : script(std::move(script)) {}
    Engine::Task<bool> SignInAsync() override { return Engine::Tasks::FromResult(script->signInResult); }
    Engine::Task<void> OpenAccountMenu(std::function<void(bool)>, std::function<void()>) override {
        return Engine::Tasks::CompletedTask();
    }
    void Dispose() override {}

private:
    std::shared_ptr<TitlePresenterScript> script;
};

class QuietSettingOfScreens final : public TitleScene::ISettingPresenter {
public:
    Engine::Task<void> OpenSettingView(bool) override { return Engine::Tasks::CompletedTask(); }
    void Dispose() override {}
};

class SystemScreensTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        TitleScene::Register();
        // The factory copies the shared pointer, so each presenter it makes reads the same script
        // as the fixture. It has to be set before a test enters the title, where the presenters
        // are made.
        TitleScene::SetPresenterFactory({[script = script](TitleScene&) { return std::make_shared<ScriptedAccountOfScreens>(script); },
                                         [](TitleScene&) { return std::make_shared<QuietSettingOfScreens>(); }});
        // The sign-in is answered by the scripted presenter, so this fixture starts no server
        // behind the address.
        nlohmann::json servers = nlohmann::json::array({{{"name", "local"}, {"api", "http://127.0.0.1:1"}}});
        configuration.SetServer(std::make_shared<const Tamsine::ServerConfiguration>(
            Tamsine::ServerConfiguration::FromJson(nlohmann::json{{"servers", servers}}.dump())));
        Build();
        // As at start-up, the splash is up before the title loads (the title takes it down).
        for (int i = 0; i < 120 && !SplashOpened(); ++i) Frames();
        // The loop above also ends when its 120 frames run out, so the splash is checked once
        // more.
        ASSERT_TRUE(SplashOpened());
    }
    // The factory is static, so it is emptied for later tests, after the operator that used it is
    // gone.
    void TearDown() override {
        ScreenFixture::TearDown();
        TitleScene::SetPresenterFactory({});
    }

    // The splash counts as opened only when it exists and its show animation has ended. A missing
    // splash answers false, which lets the set-up loop poll from the first frame.
    bool SplashOpened() {
        auto* splash = op->Layer()->GetFirst<Tamsine::AbstractSubLayer>(LayerType::System, Tamsine::SubLayerType::Splash);
        return splash && !splash->ShowPlaying();
    }
    void EnterTitle() {
        GoTo(SceneType::Title);
        Settle();
    }
    // Gives the dialog up to 60 frames to open and returns null if it has not, so callers must
    // check the pointer. The dialog comes back empty; the test fills in its texts.
    Tamsine::UI::DialogLayer* OpenDialog() {
        EnterTitle();
        auto opening = op->Layer()->AddDialog(LayerType::Front);
        for (int i = 0; i < 60 && !opening.IsCompleted(); ++i) Frames();
        return opening.IsCompleted() ? opening.Result() : nullptr;
    }

    static Engine::DecodedImage PictureOf(const std::filesystem::path& png) {
        std::ifstream in(png, std::ios::binary);
        // The extra parentheses around the first iterator keep this a variable; without them the
        // line would declare a function.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Engine::DecodedImage picture;
        std::string error;
        EXPECT_TRUE(Engine::ImageCodec::Decode(bytes, picture, error)) << error;
        return picture;
    }

    std::shared_ptr<TitlePresenterScript> script = std::make_shared<TitlePresenterScript>();
};

TEST_F(SystemScreensTest, TheTitleShowsItsStartButton) {
    EnterTitle();
    EXPECT_TRUE(ScreenText::Shows(Shot("title"), {"START"}));
}

TEST_F(SystemScreensTest, TheTitleOfAStoredAccountShowsTheIdAndVersionInItsHeader) {
    op->LocalData()->SetString(Tamsine::LocalSaveKey::Uid, "guest-1");
    // The header shows this user id, not the uid: the uid only marks the account as stored.
    op->LocalData()->SetString(Tamsine::LocalSaveKey::UserId, "U8812");
    // The automatic sign-in is refused, so the title screen stays.
    EnterTitle();
    EXPECT_TRUE(ScreenText::Shows(Shot("title_account"),
                                  {"START", "ID:U8812", "v" + Engine::SystemInfo::appVersion(), "設定"}));
}

TEST_F(SystemScreensTest, ANetworkErrorOnTheTitleShowsItsDialog) {
    EnterTitle();
    using Brivel::Net::GrpcClientException;
    // The error is handed straight to the processor, so the dialog is tested without a real
    // failing call.
    op->ErrorProcessor()->OnNetworkSystemError(std::make_shared<const GrpcClientException>(
        std::make_shared<const GrpcClientException::Param>(1, "SandboxServiceRpcClient.Echo",
                                                           Brivel::Net::StatusCode::Unavailable, "grpc_unknown_err", ""),
        false));
    Settle();
    EXPECT_TRUE(ScreenText::Shows(Shot("network_error"), {"エラー", "ネットワークエラー", "公式Xへ", "OK"}));
}

TEST_F(SystemScreensTest, ALongDialogBodyStartsAtItsTopAndIsCutInsideItsPanel) {
    Tamsine::UI::DialogLayer* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->AddTitle("お知らせ").AddBody("メンテナンスのお知らせ").AddPositiveButton("とじる");
    Settle();
    // This picture of the one-line body is the reference for the pixel comparison at the end. The
    // same dialog is used for both, so the body is the only thing changed between them.
    const Engine::DecodedImage shortBody = PictureOf(Shot("short_dialog"));

    std::string body = "メンテナンスのお知らせ";
    // Forty numbered lines are far more than the panel can show. The expected text further down
    // leaves out the space that stands before the number here.
    for (int i = 0; i < 40; ++i) body += "\n長いお知らせの行 " + std::to_string(i + 1);
    dialog->ChangeBody(body);
    Settle();
    const std::filesystem::path file = Shot("long_dialog");
    // Its beginning shows; the rest is cut at the panel's buttons.
    EXPECT_TRUE(ScreenText::Shows(file, {"お知らせ", "メンテナンスのお知らせ", "長いお知らせの行1", "とじる"}));

    // Outside the panel the picture is what it was with a one-line body.
    Engine::RectTransform* panel = static_cast<Engine::RectTransform*>(dialog->transform()->Find("panel"));
    ASSERT_NE(panel, nullptr);
    Engine::Vector3 corners[4];
    panel->GetWorldCorners(corners);
    // Corner 1 is the top left and corner 0 the bottom left. World y grows upwards while picture
    // rows count downwards, so y is taken from the screen height: a top edge at y 1000 is row 334.
    const int top = 1334 - static_cast<int>(corners[1].y), bottom = 1334 - static_cast<int>(corners[0].y);
    const Engine::DecodedImage longBody = PictureOf(file);
    // Both pictures are indexed with the same offsets, so their sizes must match before any byte
    // is compared.
    ASSERT_EQ(longBody.width, shortBody.width);
    ASSERT_EQ(longBody.height, shortBody.height);
    int changedOutside = 0;
    for (int y = 0; y < longBody.height; ++y) {
        // Whole rows from top up to but not including bottom are left out, so changes to the left
        // or right of the panel within those rows are not noticed.
        if (y >= top && y < bottom) continue;
        // Four bytes make a pixel, so at width 750 row 2 starts at byte 6000. The count below is
        // of differing bytes, so one pixel can add up to four.
        const std::size_t row = static_cast<std::size_t>(y) * longBody.width * 4;
        for (std::size_t i = 0; i < static_cast<std::size_t>(longBody.width) * 4; ++i)
            if (longBody.rgba.data()[row + i] != shortBody.rgba.data()[row + i]) ++changedOutside;
    }
    EXPECT_EQ(changedOutside, 0) << "the body changed pixels outside the panel rows " << top << ".." << bottom;
}

TEST_F(SystemScreensTest, ATopToastShowsItsMessage) {
    EnterTitle();
    auto toast = op->Layer()->AddTopToast("プロフィールを保存しました", 5.0f);
    // Fewer frames than the default 90, so the picture is taken while the toast is still up.
    Settle(40);
    EXPECT_TRUE(ScreenText::Shows(Shot("top_toast"), {"プロフィールを保存しました"}));
}

TEST_F(SystemScreensTest, TheForcedUpdateAsksForTheStore) {
    EnterTitle();
    auto opening = op->VersionCheck()->OpenForceUpdateDialogAsync(false);
    Settle();
    // No button is pressed here, so the task must end once the dialog is open and not wait for the
    // user's answer.
    ASSERT_TRUE(opening.IsCompleted());
    EXPECT_TRUE(ScreenText::Shows(Shot("force_update"), {"最新バージョンへ", "アップデートが必要です", "ストアへ"}));
}

TEST_F(SystemScreensTest, TheFollowSheetShowsItsTitleMessageAndButton) {
    EnterTitle();
    auto opening = op->Layer()->AddAsync<Tamsine::UI::BottomDialogLayer>(LayerType::System, Tamsine::SubLayerType::FollowDialog);
    for (int i = 0; i < 60 && !opening.IsCompleted(); ++i) Frames();
    ASSERT_TRUE(opening.IsCompleted());
    Tamsine::UI::BottomDialogLayer* sheet = opening.Result();
    ASSERT_NE(sheet, nullptr);
    // The texts can be set only on the opened layer, so the frames that draw them are run after
    // this call.
    sheet->Setup("フォローしました", "新しい投稿をお知らせします", "とじる");
    Settle();
    EXPECT_TRUE(ScreenText::Shows(Shot("follow_sheet"), {"フォローしました", "新しい投稿をお知らせします", "とじる"}));
}

}  // namespace
}  // namespace ScreenTests
