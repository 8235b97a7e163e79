// The title scene over the real application operator under the test clock, with account and
// settings screens that write down what the title asks of them and a thumbnail renderer of the
// test's own.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/define/ClientBuildKey.h"
#include "app/define/LocalSaveKey.h"
#include "app/define/TemporaryKey.h"
#include "app/scenes/title/TitleScene.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/tracking/UserEventTracker.h"
#include "app/user/UserModel.h"
#include "app/utility/TemporaryData.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Settings.h"
#include "engine/render/Texture.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "localserver/Server.h"
#include "engine/tasks/Tasks.h"
#include "tests/app/application/OperatorFixture.h"

namespace TitleSceneTests {

using Tamsine::SceneType;
using Tamsine::TemporaryKey;
using Tamsine::Title::TitleScene;

// Shared record of what the title scene asks of its two presenters. The fakes append to the lines
// in call order, the fixture's factories count the builds, and a test sets the sign-in result
// before the scene asks for it. It is held by shared pointer from the fixture and from each fake.
struct Journal {
    std::vector<std::string> lines;
    int accountBuilds = 0;
    int settingBuilds = 0;
    // Read when SignInAsync is called. For an automatic sign-in that happens during Enter, so it
    // has to be set before.
    bool signInResult = false;
    // The account menu's hooks, to call as the menu would.
    std::function<void(bool)> changeUi;
    std::function<void()> onClose;
};

// Stands in for sign-in and the account menu. Both calls complete at once, so a test sees the
// scene's own steps without waiting for a user or a server.
class FakeAccount final : public TitleScene::IAccountPresenter {
public:
    explicit FakeAccount(std::shared_ptr<Journal> journal) : journal(std::move(journal)) {}
    Engine::Task<bool> SignInAsync() override {
        journal->lines.push_back("sign in");
        return Engine::Tasks::FromResult(journal->signInResult);
    }
    // The task ends at once, yet the menu counts as open until the test calls the stored hooks.
    // The scene must therefore react to the hooks and not to the end of the task.
    Engine::Task<void> OpenAccountMenu(std::function<void(bool)> changeUi, std::function<void()> onClose) override {
        journal->lines.push_back("account menu");
        journal->changeUi = std::move(changeUi);
        journal->onClose = std::move(onClose);
        return Engine::Tasks::CompletedTask();
    }
    // Written down so that a test can see the scene give up its presenter when it is left.
    void Dispose() override { journal->lines.push_back("account disposed"); }

private:
    // Shared: the scene may outlive the test.
    std::shared_ptr<Journal> journal;
};

class FakeSetting final : public TitleScene::ISettingPresenter {
public:
    explicit FakeSetting(std::shared_ptr<Journal> journal) : journal(std::move(journal)) {}
    // The two texts keep apart whether the scene asked for the settings in title mode.
    Engine::Task<void> OpenSettingView(bool isTitle) override {
        journal->lines.push_back(isTitle ? "settings title" : "settings");
        return Engine::Tasks::CompletedTask();
    }
    // Writes nothing, so the "account disposed" line is the only trace of disposal in the journal.
    void Dispose() override {}

private:
    // Shared: the scene may outlive the test.
    std::shared_ptr<Journal> journal;
};

// Builds the configuration from the two values the back key depends on: the build key and whether
// the login scene is enabled. The other entries are the same for each test.
std::string ConfigurationJsonOfTitle(Tamsine::ClientBuildKey key, bool enableLoginScene) {
    nlohmann::json record = {{"fps", 60},
                             {"defaultSceneType", "Unknown"},
                             {"buildNo", "7"},
                             {"buildKey", Engine::Enums::ToString(key)},
                             {"buildBranch", "main"},
                             {"enableLoginScene", enableLoginScene},
                             {"uiConfiguration", "Config/UIConfiguration"},
                             {"localize", "Config/LocalizeConfiguration"},
                             {"serverConfiguration", "Config/ServerConfiguration"},
                             {"webUrlConfiguration", "Config/WebUrlConfiguration"}};
    return record.dump();
}

// Runs the real title scene with fake presenters and a settable amount of free space. A test calls
// BuildAs, then StoreAccount if it wants a signed-up user, then Enter, since the scene decides on
// entry whether to sign in by itself. After that it acts through Tap, the header or the back key,
// lets frames pass, and compares the journal, the dialogs and the open layers.
class TitleSceneTest : public OperatorTests::OperatorFixture {
protected:
    void SetUp() override {
        OperatorFixture::SetUp();
        TitleScene::Register();
        // The counts go up here, in the factories, so they show how often the scene asks for a new
        // presenter.
        TitleScene::SetPresenterFactory(
            {[this](TitleScene& scene) {
                 ++journal.accountBuilds;
                 current = &scene;
                 return std::make_shared<FakeAccount>(journalEntry);
             },
             [this](TitleScene&) {
                 ++journal.settingBuilds;
                 return std::make_shared<FakeSetting>(journalEntry);
             }});
        // Reads the member on each call, so a test can change the free space while the scene is
        // open.
        Tamsine::Title::Model::SetDefaultFreeSpaceSource([this] { return freeMb; });
    }
    void TearDown() override {
        // The operator goes first, while the scene's factories are still in place. The static
        // hooks are cleared after that, because they point at this fixture and would outlive it.
        OperatorFixture::TearDown();
        TitleScene::SetPresenterFactory({});
        TitleScene::SetThumbnailRenderer({});
        Tamsine::Title::Model::SetDefaultFreeSpaceSource({});
    }

    void BuildAs(Tamsine::ClientBuildKey key, bool enableLoginScene = false) {
        // The trackers start with each operator, as in a fresh process.
        Tamsine::UserEventTracker::ResetForTesting();
        configuration = Tamsine::ApplicationConfiguration::FromJson(ConfigurationJsonOfTitle(key, enableLoginScene));
        // Sets the servers on the fresh configuration, so it belongs after the assignment and
        // before Build.
        UseLoopbackServer();
        Build();
        // As at start-up, the splash is up before the title loads.
        for (int i = 0; i < 60 && !SplashOpen(); ++i) Frames();
        // A fatal failure here leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_TRUE(SplashOpen());
    }
    void UseLoopbackServer() {
        nlohmann::json servers = nlohmann::json::array();
        // Calls to this address are refused, so no test depends on a real server. The first name,
        // "local", is the one a default key picks.
        for (const char* name : {"local", "stg"}) servers.push_back({{"name", name}, {"api", "http://127.0.0.1:1"}});
        nlohmann::json root{{"servers", servers}};
        configuration.SetServer(
            std::make_shared<const Tamsine::ServerConfiguration>(Tamsine::ServerConfiguration::FromJson(root.dump())));
    }
    // Both values go under the current user key of the operator, so this works only after BuildAs
    // and has an effect only before Enter. The UserId is the one the header shows as "ID:U123".
    void StoreAccount() {
        op->LocalData()->SetString(Tamsine::LocalSaveKey::Uid, "guest-1");
        op->LocalData()->SetString(Tamsine::LocalSaveKey::UserId, "U123");
    }
    // Looks the scene up by name on each call, because every load may bring a new one; null when
    // the title is not loaded.
    TitleScene* Scene() {
        Engine::GameObject* go = Engine::GameObject::Find("TitleScene");
        return go ? go->GetComponent<TitleScene>() : nullptr;
    }
    void Enter(Brivel::SceneManagement::SceneArgs args = {}) {
        op->SceneEntity().LoadScene(SceneType::Title, std::move(args));
        Settle();
    }
    void Settle(int frames = 120) {
        for (int i = 0; i < frames; ++i) Frames();
    }
    // Frames until the home is open with no loading left: on a loaded machine the refused
    // connection of its load may end only at the load's own deadline.
    void SettleHome() {
        Settle();
        // Waits for two things, the home as current scene and a loading count of zero, for up to
        // 1200 more rounds. Reaching the limit is not a failure here, so callers check the scene
        // themselves.
        for (int i = 0; i < 1200 && (op->SceneEntity().CurrentType() != SceneType::Home || op->Layer()->LoadingCount() > 0);
             ++i)
            Frames();
    }
    // True only for a layer that both exists and is active; a hidden header, for example, gives
    // false.
    bool Shown(Tamsine::SubLayerType kind) {
        auto* layer = op->Layer()->GetFirst<Tamsine::AbstractSubLayer>(Tamsine::LayerType::Back, kind);
        return layer && layer->gameObject()->activeSelf();
    }
    bool SplashOpen() { return op->Layer()->Exists(Tamsine::LayerType::System, Tamsine::SubLayerType::Splash); }
    Tamsine::UI::TitleHeaderView* Header() { return Scene() ? Scene()->TitleHeader() : nullptr; }
    void Tap() {
        ASSERT_NE(Scene(), nullptr);
        // Calls the scene's start action directly instead of sending a touch.
        Scene()->Login();
        Settle(30);
    }

    std::shared_ptr<Journal> journalEntry = std::make_shared<Journal>();
    // Must stay below journalEntry: members are initialised in the order of their declaration, and
    // this one refers to what the pointer holds.
    Journal& journal = *journalEntry;
    TitleScene* current = nullptr;
    double freeMb = 1000;
};

TEST_F(TitleSceneTest, WithoutAStoredAccountTheTitleShowsWithTheHeaderHidden) {
    BuildAs(Tamsine::ClientBuildKey::Production);
    Enter();
    ASSERT_EQ(op->SceneEntity().CurrentType(), SceneType::Title);
    EXPECT_TRUE(Shown(Tamsine::SubLayerType::Title));
    // The header is built along with the title but switched off, so it is there to be shown later.
    // Its existence and its visibility are checked separately.
    ASSERT_NE(Header(), nullptr);
    EXPECT_FALSE(Header()->gameObject()->activeSelf());
    EXPECT_FALSE(Header()->idText->gameObject()->activeSelf());
    EXPECT_FALSE(SplashOpen());
    // With no stored account, nothing was asked of the presenter on entry.
    EXPECT_TRUE(journal.lines.empty());
    // No session until a sign-in starts.
    EXPECT_FALSE(op->NetworkEntity().IsReady());
}

TEST_F(TitleSceneTest, TheStartTapWithoutAnAccountOpensTheMenuAndBringsTheHeaderBack) {
    BuildAs(Tamsine::ClientBuildKey::Production);
    Enter();
    Tap();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"account menu"}));
    ASSERT_NE(Header(), nullptr);
    EXPECT_TRUE(Header()->gameObject()->activeSelf());
    // The tap, not the entry into the scene, is what makes the session.
    EXPECT_TRUE(op->NetworkEntity().IsReady());
    // The menu shows and hides the header through this hook: false hides it, true brings it back.
    journal.changeUi(false);
    Settle(30);
    EXPECT_FALSE(Header()->gameObject()->activeSelf());
    journal.changeUi(true);
    Settle(30);
    EXPECT_TRUE(Header()->gameObject()->activeSelf());
    // Closing the menu hides the header again, even though the last changeUi call had shown it.
    journal.onClose();
    Settle(30);
    EXPECT_FALSE(Header()->gameObject()->activeSelf());
}

TEST_F(TitleSceneTest, TheStartTapNeedsFiftyMegabytesFree) {
    BuildAs(Tamsine::ClientBuildKey::Production);
    Enter();
    // One below the limit. The scene sees the change at the next tap, since the source reads the
    // member each time.
    freeMb = 49;
    Tap();
    // Each entry gives the dialog's layer and title, then its message, then its buttons.
    EXPECT_EQ(Dialogs(), (std::vector<std::string>{"Front エラー|端末の容量が不足しています|OK"}));
    // The storage check comes before any sign-in or menu, so the presenter was not asked for
    // anything.
    EXPECT_TRUE(journal.lines.empty());
    // The session the tap made stays.
    EXPECT_TRUE(op->NetworkEntity().IsReady());
    // The error has to be closed and its frames run, or it would still be listed after the second
    // tap.
    TopDialog()->Close(false);
    Settle(30);
    freeMb = 50;
    Tap();
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"account menu"}));
}

TEST_F(TitleSceneTest, AStoredAccountSignsInByItselfOncePerRun) {
    BuildAs(Tamsine::ClientBuildKey::Production);
    StoreAccount();
    journal.signInResult = true;
    Enter();
    SettleHome();
    EXPECT_EQ(op->SceneEntity().CurrentType(), SceneType::Home);
    // The sign-in on entry, then the disposal of the presenter as the title gives way to the home.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"sign in", "account disposed"}));
    // Kept in the operator's temporary data and so it outlasts the scene. It is what holds the
    // second entry back from signing in again.
    EXPECT_TRUE(op->TemporaryData()->Get<bool>(TemporaryKey::AutoSignedIn));
    EXPECT_EQ(op->Layer()->LoadingCount(), 0);

    // The second entry shows the title screen; the tap signs in without the hand-over flag.
    journal.lines.clear();
    Enter();
    EXPECT_EQ(op->SceneEntity().CurrentType(), SceneType::Title);
    EXPECT_TRUE(journal.lines.empty());
    ASSERT_NE(Header(), nullptr);
    EXPECT_TRUE(Header()->gameObject()->activeSelf());
    EXPECT_TRUE(Header()->idText->gameObject()->activeSelf());
    EXPECT_EQ(Header()->idText->text(), "ID:U123");
    // Login is called without the frames that Tap adds, so the hand-over flag is checked before
    // the scene change has had a chance to run.
    Scene()->Login();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"sign in"}));
    EXPECT_FALSE(op->TemporaryData()->ContainsKey(TemporaryKey::TitleToHome));
    SettleHome();
    EXPECT_EQ(op->SceneEntity().CurrentType(), SceneType::Home);
}

TEST_F(TitleSceneTest, AFailedAutomaticSignInShowsTheTitleScreen) {
    BuildAs(Tamsine::ClientBuildKey::Production);
    StoreAccount();
    journal.signInResult = false;
    Enter();
    // Falling back to the screen also shows the header, since the account is still stored.
    EXPECT_EQ(op->SceneEntity().CurrentType(), SceneType::Title);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"sign in"}));
    EXPECT_TRUE(Shown(Tamsine::SubLayerType::Title));
    EXPECT_TRUE(Shown(Tamsine::SubLayerType::TitleHeader));
    EXPECT_FALSE(SplashOpen());
    // Only a successful automatic sign-in sets the flag.
    EXPECT_FALSE(op->TemporaryData()->Get<bool>(TemporaryKey::AutoSignedIn));
    // The loading display raised for the attempt must be taken down on failure too, or it would
    // stay over the title.
    EXPECT_EQ(op->Layer()->LoadingCount(), 0);
}

TEST_F(TitleSceneTest, TheMaintenanceArgumentSkipsTheAutomaticSignInWhateverItsValue) {
    // The string shows that the value is not even read as a bool: the presence of the argument is
    // what counts.
    for (std::any value : {std::any(true), std::any(false), std::any(std::string("x"))}) {
        SCOPED_TRACE(value.type().name());
        BuildAs(Tamsine::ClientBuildKey::Production);
        StoreAccount();
        // Assigns into the shared journal rather than replacing it, so the factories and the
        // reference keep working. The result is then set to true, so that a sign-in would lead to
        // the home and be noticed.
        journal = {};
        journal.signInResult = true;
        Enter({{"maintenance_check", value}});
        EXPECT_EQ(op->SceneEntity().CurrentType(), SceneType::Title);
        EXPECT_TRUE(journal.lines.empty());
        EXPECT_TRUE(Shown(Tamsine::SubLayerType::Title));
        // Ends this round's operator before the next BuildAs makes a new one.
        op->Dispose();
        op.reset();
    }
}

TEST_F(TitleSceneTest, ThePresentersAreBuiltOncePerLoad) {
    BuildAs(Tamsine::ClientBuildKey::Production);
    Enter();
    ASSERT_NE(Scene(), nullptr);
    // The same pointer on a second call shows that the presenter is kept after it is built.
    auto* first = Scene()->AccountPresenter();
    EXPECT_EQ(Scene()->AccountPresenter(), first);
    Scene()->SettingPresenter();
    Scene()->SettingPresenter();
    EXPECT_EQ(journal.accountBuilds, 1);
    EXPECT_EQ(journal.settingBuilds, 1);
    // Loading the title again gives a scene with no presenters yet, so each factory runs once
    // more.
    Enter();
    Scene()->AccountPresenter();
    Scene()->SettingPresenter();
    EXPECT_EQ(journal.accountBuilds, 2);
    EXPECT_EQ(journal.settingBuilds, 2);
}

TEST_F(TitleSceneTest, TheSettingsButtonOpensTheSettingsInTitleMode) {
    BuildAs(Tamsine::ClientBuildKey::Production);
    StoreAccount();
    // The argument keeps the stored account from signing in, so the title stays open with its
    // header and the journal starts empty.
    Enter({{"maintenance_check", std::any(true)}});
    ASSERT_NE(Header(), nullptr);
    Header()->settingButton->onClick().Invoke();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"settings title"}));
}

// One build and what its back key should do. The test reads the outcome text itself: "quit dialog"
// expects the dialog, "login" expects the login scene, and with "nothing" the title stays without
// a dialog.
struct BackCase {
    const char* name;
    Tamsine::ClientBuildKey key;
    bool enableLoginScene;
    // What the back key leads to: "quit dialog", "login" or "nothing".
    const char* outcome;
};

class TitleBackKeyTest : public TitleSceneTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(TitleBackKeyTest, TheBackKeyFollowsTheBuild) {
    BuildAs(GetParam().key, GetParam().enableLoginScene);
    Enter();
    // Goes through the operator, as the device's back key does, and not straight to the scene.
    op->OnBack();
    Settle(30);
    const std::string outcome = GetParam().outcome;
    if (outcome == "quit dialog") {
        // The dialog has an empty title, so the entry goes from the layer's name directly to the
        // separator.
        EXPECT_EQ(Dialogs(), (std::vector<std::string>{"Front |アプリケーションを終了します|OK,キャンセル"}));
    } else {
        EXPECT_TRUE(Dialogs().empty());
    }
    // Opening the quit dialog does not leave the title, so only "login" expects another scene.
    EXPECT_EQ(op->SceneEntity().CurrentType(), outcome == "login" ? SceneType::Login : SceneType::Title);
}

// Production has the login scene enabled and still shows the quit dialog, so the flag matters only
// in a Develop build. There it decides between going to the login scene and doing nothing.
INSTANTIATE_TEST_SUITE_P(Builds, TitleBackKeyTest,
                         ::testing::Values(BackCase{"Production", Tamsine::ClientBuildKey::Production, true, "quit dialog"},
                                           BackCase{"Daily", Tamsine::ClientBuildKey::Daily, false, "quit dialog"},
                                           BackCase{"DevelopWithLogin", Tamsine::ClientBuildKey::Develop, true, "login"},
                                           BackCase{"DevelopWithoutLogin", Tamsine::ClientBuildKey::Develop, false, "nothing"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleSceneTest, OnlyTheQuitDialogsOkQuits) {
    BuildAs(Tamsine::ClientBuildKey::Production);
    Enter();
    op->OnBack();
    Settle(30);
    ASSERT_NE(TopDialog(), nullptr);
    // First way out: the dialog is closed without a button, which must not quit.
    TopDialog()->Close(false);
    Settle(30);
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    op->OnBack();
    Settle(30);
    ASSERT_NE(TopDialog(), nullptr);
    // Button 1 is the second one listed, キャンセル. It closes the dialog as well, so the back key can
    // open a new one.
    Tamsine::DialogTrace::Press(*TopDialog(), 1);
    Settle(30);
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    op->OnBack();
    Settle(30);
    ASSERT_NE(TopDialog(), nullptr);
    // Button 0 is OK. The request is made while the button is handled, so it is checked without
    // running further frames.
    Tamsine::DialogTrace::Press(*TopDialog(), 0);
    EXPECT_TRUE(Engine::Application::isQuitRequested());
}

}  // namespace TitleSceneTests

namespace TitleSceneTests {

// Own avatars: 1 has a thumbnail, 2 wears nothing, 3 and 4 need one.
void SeedAvatarsOfTitleTest(Tamsine::User::UserModel& user) {
    pb::UserProfile profile;
    for (std::int64_t id : {1, 2, 3, 4}) {
        auto* avatar = profile.add_avatars();
        avatar->set_avatar_id(id);
        if (id == 1) avatar->set_thumb_url("http://127.0.0.1/file/old");
        // Gives avatars 1, 3 and 4 one item each, with the ids 1001, 1003 and 1004. Avatar 2 gets
        // no item and so has nothing to draw a thumbnail of.
        if (id != 2) avatar->add_fashion_list()->set_id(std::to_string(1000 + id));
    }
    user.ProfileEntity.UpdateProfile(profile);
}

TEST_F(TitleSceneTest, TheFirstThumbnailThatCannotBeRenderedStopsTheRefresh) {
    BuildAs(Tamsine::ClientBuildKey::Production);
    Enter();
    SeedAvatarsOfTitleTest(*op->UserModel());
    std::vector<std::int64_t> rendered;
    TitleScene::SetThumbnailRenderer([&rendered](const Tamsine::ClientUser::AvatarData& avatar, Engine::CancellationToken) {
        rendered.push_back(avatar.AvatarId());
        // An empty optional tells the scene that this avatar could not be rendered.
        return Engine::Tasks::FromResult(std::optional<std::string>());
    });
    Engine::Task<bool> refresh = Scene()->UpdateAvatarThumbnails();
    Settle(10);
    ASSERT_TRUE(refresh.IsCompleted());
    EXPECT_FALSE(refresh.Result());
    // Avatar 1 is passed over for its thumbnail and 2 for its empty list. Rendering 3 fails, and 4
    // is not tried after that.
    EXPECT_EQ(rendered, (std::vector<std::int64_t>{3}));
    for (const auto& avatar : op->UserModel()->ProfileEntity.OwnAvatars()) {
        if (avatar->AvatarId() != 1) {
            // The failed refresh must not leave an address behind on any avatar that had none.
            EXPECT_EQ(avatar->ThumbUrl().Value(), "") << avatar->AvatarId();
        }
    }
}

TEST_F(TitleSceneTest, AThumbnailThatCannotBeUploadedStopsTheRefresh) {
    BuildAs(Tamsine::ClientBuildKey::Production);
    Enter();
    SeedAvatarsOfTitleTest(*op->UserModel());
    std::vector<std::int64_t> rendered;
    TitleScene::SetThumbnailRenderer([&rendered](const Tamsine::ClientUser::AvatarData& avatar, Engine::CancellationToken) {
        rendered.push_back(avatar.AvatarId());
        // Rendering succeeds here with some bytes, so the refresh gets one step further, to the
        // upload.
        return Engine::Tasks::FromResult(std::optional<std::string>("jpeg bytes"));
    });
    // No session: the upload fails.
    Engine::Task<bool> refresh = Scene()->UpdateAvatarThumbnails();
    // The upload has its own steps to go through, so this waits for the task, for at most 600
    // rounds, instead of a fixed time.
    for (int i = 0; i < 600 && !refresh.IsCompleted(); ++i) Frames();
    ASSERT_TRUE(refresh.IsCompleted());
    EXPECT_FALSE(refresh.Result());
    // The same list as for a failed rendering: a failed upload also keeps the refresh from going
    // on to avatar 4.
    EXPECT_EQ(rendered, (std::vector<std::int64_t>{3}));
}

}  // namespace TitleSceneTests

namespace TitleSceneTests {

TEST_F(TitleSceneTest, TheTitleVideoFillsTheScreenHeightLoopsAndFadesIn) {
    // Local to this test and started first, because its address has to be known before the
    // operator is built.
    LocalServer::Server server;
    server.Start();
    const std::string variable = Engine::Settings::EnvironmentName(Tamsine::UI::TitleLayer::ImageHostSetting);
    // Points the title's image host at the local server. The last argument replaces a value that
    // may already be set, and the layer must find it when it opens.
    setenv(variable.c_str(), server.httpBaseUrl().c_str(), 1);
    BuildAs(Tamsine::ClientBuildKey::Production);
    // Frame by frame, to see the fade from its start.
    op->SceneEntity().LoadScene(SceneType::Title);
    Tamsine::UI::TitleLayer* layer = nullptr;
    // Stops at the first frame in which the layer exists. The usual Settle would run 120 rounds
    // and could miss the start of the fade.
    for (int i = 0; i < 600 && !layer; ++i) {
        Frames();
        layer = op->Layer()->GetFirst<Tamsine::UI::TitleLayer>(Tamsine::LayerType::Back, Tamsine::SubLayerType::Title);
    }
    ASSERT_NE(layer, nullptr);
    auto* parts = layer->GetComponent<Tamsine::UI::ComponentGetter>();
    auto* player = parts->Get<Engine::VideoPlayer>("VideoPlayer");
    auto* image = parts->Get<Engine::RawImage>("VideoImage");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(image, nullptr);
    // The host comes from the setting above and the rest of the address from the layer.
    EXPECT_EQ(player->Url(), server.httpBaseUrl() + "/title_movie/plumetta_title.mp4");
    EXPECT_TRUE(player->IsLooping());

    // The image has no texture until the video is prepared, so its arrival marks the moment to
    // check. Preparing takes real time, hence the high limit.
    for (int i = 0; i < 3000 && !image->texture(); ++i) {
        clock.PumpUntil([] { return true; }, 0.01);
        Frames();
    }
    ASSERT_NE(image->texture(), nullptr) << "the video was not prepared";
    // The player draws into the very texture the image shows.
    EXPECT_EQ(player->TargetTexture(), image->texture());
    EXPECT_TRUE(player->IsPlaying());
    auto* rect = static_cast<Engine::RectTransform*>(image->transform());
    const float h = rect->rect().height();
    // The height is fixed and the width follows the video's shape: at a height of 900, a 16:9
    // video is 1600 wide. The small tolerance allows for float rounding.
    EXPECT_NEAR(rect->rect().width(), h * player->Width() / player->Height(), 0.01);
    const auto size = Tamsine::UI::TitleLayer::TextureSize(rect->rect().width(), h);
    EXPECT_EQ(image->texture()->width(), size.x);
    EXPECT_EQ(image->texture()->height(), size.y);

    // From clear to opaque white over 0.3 s.
    EXPECT_LT(image->color().a, 0.2f);
    // Nine frames of 1/60 s are 0.15 s, half of the fade, so the image is partly visible.
    clock.AdvanceFrames(9, 1.0 / 60);
    EXPECT_GT(image->color().a, 0.2f);
    EXPECT_LT(image->color().a, 1.0f);
    // Twelve more add 0.2 s, 0.35 s in all and past the 0.3 s of the fade, so the colour can be
    // compared exactly.
    clock.AdvanceFrames(12, 1.0 / 60);
    EXPECT_EQ(image->color(), (Engine::Color{1, 1, 1, 1}));
    unsetenv(variable.c_str());
    // The operator is taken down while the server still runs, so the player does not lose its
    // source first. The fixture's TearDown calls the same method again afterwards, so it has to
    // bear a second call.
    OperatorFixture::TearDown();
    server.Shutdown();
}

}  // namespace TitleSceneTests
