#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SignInFixture.h"
#include "app/define/TemporaryKey.h"
#include "app/master/MasterHandler.h"
#include "app/setting/AccountMenu.h"
#include "app/setting/AccountModel.h"
#include "app/setting/AccountPresenter.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/utility/TemporaryData.h"
#include "engine/platform/GoogleSignIn.h"

namespace AccountPresenterTests {

using Tamsine::LayerType;
using Tamsine::SceneType;
using Tamsine::SubLayerType;
using Tamsine::UI::Account::AccountLoginDialog;
using Tamsine::UI::Account::AccountMenu;
using UserSignInTests::SignInFixture;

class AccountPresenterTest : public SignInFixture {
protected:
    void SetUp() override {
        SignInFixture::SetUp();
        // Entering the title ends the session: open it again, as the title does.
        GoTo(SceneType::Title);
        op->NetworkEntity().CreateSession(configuration.Server()->Default());
        // The start-up splash goes, as the title's loading ends it.
        op->Layer()->Clear(LayerType::System);
        RunFor(3);
        model = std::make_unique<Tamsine::Account::Model>(
            [this] { return op->NetworkEntity().GetClientEntity(); }, user(), prefs());
        presenter = std::make_unique<Tamsine::Account::Presenter>(
            Engine::Guid::NewGuid(), *op->Scene(), *op->Layer(), user(), *model, op->Asset(), prefs(),
            *op->TemporaryData(), op->Master()->WebUrl(), *op->VersionCheck(),
            [this]() -> Engine::Task<void> {
                ++successSteps;
                co_return;
            },
            nullptr);
    }
    void TearDown() override {
        presenter.reset();
        model.reset();
        SignInFixture::TearDown();
    }

    bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 1500 && !done(); ++i) RunFor(1);
        return done();
    }
    AccountMenu* OpenMenu() {
        auto opening = presenter->OpenAccountMenu([this](bool isTitle) { uiChanges.push_back(isTitle); },
                                                  [this] { ++closes; });
        EXPECT_TRUE(RunUntil([&] { return opening.IsCompleted(); }));
        return op->Layer()->GetFirst<AccountMenu>(LayerType::Back, SubLayerType::AccountMenu);
    }
    static void Click(const Engine::ObjectRef<Tamsine::UI::ExButton>& button) {
        ASSERT_TRUE(button.Get());
        button->onClick().Invoke();
    }
    std::string TopToast() {
        auto* toast = op->Layer()->GetFirst<Tamsine::UI::TopToastLayer>(LayerType::Front, SubLayerType::TopToast);
        return toast && toast->messageText.Get() ? toast->messageText->text() : std::string();
    }
    bool IsHome() { return op->SceneEntity().CurrentType() == SceneType::Home && !op->SceneEntity().TransitionRunning(); }
    bool SignIn() {
        auto task = presenter->SignInAsync();
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }

    std::unique_ptr<Tamsine::Account::Model> model;
    std::unique_ptr<Tamsine::Account::Presenter> presenter;
    int successSteps = 0;
    std::vector<bool> uiChanges;
    int closes = 0;
};

TEST_F(AccountPresenterTest, ASignInTheServerAcceptsRunsTheSuccessStep) {
    ASSERT_TRUE(server->SeedGuest("seeded"));
    auth().UpdateUid("seeded");
    EXPECT_TRUE(SignIn());
    EXPECT_EQ(successSteps, 1);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(AccountPresenterTest, EachRefusalShowsItsDialog) {
    struct Case {
        const char* name;
        int refusal;  // 0: the account is unknown to the server
        std::string dialog;
        bool deletesUser;
    };
    const std::vector<Case> cases = {
        {"not found", 0, "エラー|アカウントが存在しません|OK", true},
        {"suspended", pb::SignInResponse::DEVICE_SUSPENDED, "エラー|デバイスが凍結されています|OK", false},
        {"banned", pb::SignInResponse::ACCOUNT_BANNED, "エラー|アカウントがBANされています|OK", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string uid = std::string("uid-") + c.name;
        if (c.refusal) {
            ASSERT_TRUE(server->SeedGuest(uid));
            server->accounts().SetSignInRefusal(uid, c.refusal);
        }
        auth().UpdateUid(uid);
        EXPECT_FALSE(SignIn());
        ASSERT_EQ(Dialogs(), std::vector<std::string>{"Front " + c.dialog});
        ASSERT_TRUE(Tamsine::DialogTrace::Press(*TopDialog(), 0));
        RunFor(5);
        EXPECT_EQ(auth().Uid().empty(), c.deletesUser);
        EXPECT_TRUE(RunUntil([&] { return Dialogs().empty(); }));
        GoTo(SceneType::Title);
    }
    EXPECT_EQ(successSteps, 0);
}

TEST_F(AccountPresenterTest, AStoredProviderTokenWithoutAProviderUserAsksToSignInAgain) {
    auth().UpdateUid("uid");
    auth().UpdateLoginToken("stale provider token");
    EXPECT_FALSE(SignIn());
    ASSERT_EQ(Dialogs(), std::vector<std::string>{"Front エラー|再ログインが必要です|OK"});
    Tamsine::DialogTrace::Press(*TopDialog(), 0);
    RunFor(5);
    EXPECT_FALSE(user().HasAccount());
}

TEST_F(AccountPresenterTest, AnUnansweredSignInSaysItFailedAndAnUpdateOpensTheUpdateDialog) {
    server->rpcScript().Enqueue(UserSignInTests::signInPath,
                                LocalServer::RpcOutcome{grpc::StatusCode::UNAVAILABLE, "down", {}, {}, false});
    ASSERT_TRUE(server->SeedGuest("seeded"));
    auth().UpdateUid("seeded");
    EXPECT_FALSE(SignIn());
    EXPECT_TRUE(RunUntil([&] {
        for (const auto& line : Dialogs())
            if (line == "Front エラー|ログインに失敗しました|OK") return true;
        return false;
    }));
    for (int i = 0; i < 5 && TopDialog(); ++i) {
        Tamsine::DialogTrace::Press(*TopDialog(), 0);
        RunFor(20);
    }

    server->accounts().SetSignInRefusal("seeded", pb::SignInResponse::CLIENT_UPDATE_REQUIRED);
    const auto before = Dialogs().size();
    EXPECT_FALSE(SignIn());
    EXPECT_EQ(Dialogs().size(), before + 1);
    EXPECT_EQ(auth().Uid(), "seeded");
}

TEST_F(AccountPresenterTest, TheMenuSwitchesItsGroupsAndTheBackKeyReturnsBeforeItCloses) {
    AccountMenu* menu = OpenMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->IsTitleGroupActive());
    Click(menu->createButton);
    EXPECT_FALSE(menu->IsTitleGroupActive());
    EXPECT_FALSE(menu->titleGroup->interactable());
    EXPECT_TRUE(menu->signupGroup->interactable());
    RunFor(30);
    EXPECT_FLOAT_EQ(menu->signupGroup->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(menu->titleGroup->alpha(), 0.0f);
    EXPECT_EQ(uiChanges, (std::vector<bool>{false}));

    op->OnBack();
    RunFor(5);
    EXPECT_TRUE(menu->IsTitleGroupActive());
    EXPECT_EQ(uiChanges, (std::vector<bool>{false, true}));
    EXPECT_EQ(closes, 0);
    op->OnBack();
    EXPECT_TRUE(RunUntil([&] { return !op->Layer()->Exists(LayerType::Back, SubLayerType::AccountMenu); }));
    EXPECT_EQ(closes, 1);
}

TEST_F(AccountPresenterTest, StartingANewUserSignsUpSignsInAndGoesHome) {
    AccountMenu* menu = OpenMenu();
    ASSERT_TRUE(menu);
    Click(menu->createButton);
    Click(menu->startButton);
    EXPECT_TRUE(RunUntil([&] { return IsHome(); }));
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(successSteps, 1);
    EXPECT_TRUE(server->accounts().Exists(auth().Uid()));
    // The home load that reached the feed took both sign-up flags.
    EXPECT_FALSE(prefs().GetBool(Tamsine::LocalSaveKey::IsSignedUp));
    EXPECT_FALSE(op->TemporaryData()->ContainsKey(Tamsine::TemporaryKey::FromCreateAccount));
    // The home scene takes TitleToHome as it opens.
}

TEST_F(AccountPresenterTest, TheAccountThatUsesUpTheDaysAllowanceIsToldBeforeHome) {
    server->accounts().SetDailyCreateLimit(1);
    AccountMenu* menu = OpenMenu();
    ASSERT_TRUE(menu);
    Click(menu->createButton);
    Click(menu->startButton);
    const std::string notice = "System |アカウントが作成されました\\n1日のアカウント作成数には制限があります\\n(1/1)|OK";
    ASSERT_TRUE(RunUntil([&] { return Dialogs() == std::vector<std::string>{notice}; })) << testing::PrintToString(Dialogs());
    RunFor(20);
    EXPECT_NE(op->SceneEntity().CurrentType(), SceneType::Home);
    Tamsine::DialogTrace::Press(*TopDialog(), 0);
    EXPECT_TRUE(RunUntil([&] { return IsHome(); }));

    // The next one that day is refused, and its answer leads back to the title.
    GoTo(SceneType::Title);
    op->NetworkEntity().CreateSession(configuration.Server()->Default());
    auto refused = presenter->SignUpAsync();
    ASSERT_TRUE(RunUntil([&] { return refused.IsCompleted(); }));
    EXPECT_EQ(refused.Result().Result, pb::SignUpResponse::DEVICE_INSTALL_LIMITED);
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"Front エラー|本日のアカウント作成数上限に\\n到達しています|OK"});
}

TEST_F(AccountPresenterTest, AProviderLoginGoesHomeAndAFailedOneShowsTheToast) {
    LinkedGoogleGuest();
    auth().SignOutProvider();
    auth().UpdateLoginToken(std::string());
    auth().UpdateUid(std::string());

    AccountMenu* menu = OpenMenu();
    ASSERT_TRUE(menu);
    Engine::Platform::GoogleSignIn::SetAnswer(
        Engine::Platform::GoogleSignInAnswer{Engine::Platform::GoogleSignInAnswer::Kind::Cancel, "", 0});
    Click(menu->loginButton);
    AccountLoginDialog* login = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        login = op->Layer()->GetFirst<AccountLoginDialog>(LayerType::Back, SubLayerType::AccountLoginDialog);
        return login != nullptr;
    }));
    Click(login->googleButton);
    EXPECT_TRUE(RunUntil([&] { return TopToast() == "ログイン失敗"; }));
    EXPECT_FALSE(IsHome());

    Engine::Platform::GoogleSignIn::SetAnswer(std::nullopt);
    RunFor(200);
    Click(login->googleButton);
    EXPECT_TRUE(RunUntil([&] { return IsHome(); }));
    EXPECT_EQ(successSteps, 1);
    EXPECT_FALSE(auth().LoginToken().empty());
}

TEST_F(AccountPresenterTest, DisposingClosesWhatThePresenterOpened) {
    ASSERT_TRUE(OpenMenu());
    auth().UpdateUid("nobody");
    SignIn();
    ASSERT_FALSE(Dialogs().empty());
    presenter->Dispose();
    RunFor(5);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_FALSE(op->Layer()->Exists(LayerType::Back, SubLayerType::AccountMenu));
}

TEST_F(AccountPresenterTest, TheDeletionPageIsOpenUntilClosedOrDisposed) {
    EXPECT_FALSE(presenter->IsAccountDeleteOpen());
    presenter->OpenAccountDelete();
    EXPECT_TRUE(presenter->IsAccountDeleteOpen());
    presenter->CloseAccountDelete();
    EXPECT_FALSE(presenter->IsAccountDeleteOpen());
    presenter->OpenAccountDelete();
    presenter->Dispose();
    EXPECT_FALSE(presenter->IsAccountDeleteOpen());
    presenter->OpenAccountDelete();
    EXPECT_FALSE(presenter->IsAccountDeleteOpen());
}

}  // namespace AccountPresenterTests
