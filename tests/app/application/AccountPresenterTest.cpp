/*
 * Drives the account presenter through the application's own layers, scenes and preferences
 * against the local server, from sign-in and sign-up to provider login, deletion and web pages. A
 * test prepares the server's accounts and scripted answers, starts a presenter action or clicks a
 * button, and runs the application step by step until something shows. Scripted answers must be
 * set first, since the next matching call uses them up. Results are read from the dialog trace,
 * the layers, counters filled by callbacks and a list of the scene switches asked for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SignInFixture.h"
#include "app/config/WebUrlConfiguration.h"
#include "app/define/TemporaryKey.h"
#include "app/master/WebUrlRepository.h"
#include "app/master/MasterHandler.h"
#include "app/setting/AccountDelete.h"
#include "app/setting/AccountMenu.h"
#include "app/setting/AccountModel.h"
#include "app/setting/AccountPresenter.h"
#include "app/ui/layer/AssetDownload.h"
#include "app/ui/popup/PopUpWebView.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/utility/TemporaryData.h"
#include "engine/platform/GoogleSignIn.h"
#include "engine/platform/PageView.h"
#include "localserver/AuthServiceHandler.h"

namespace AccountPresenterTests {

using Tamsine::LayerType;
using Tamsine::SceneType;
using Tamsine::SubLayerType;
using Tamsine::UI::Account::AccountLoginDialog;
using Tamsine::UI::Account::AccountMenu;
using UserSignInTests::SignInFixture;

// Hands every call on to the app's scene handler and keeps the switches asked for, so a test sees
// a second switch that the running transition would swallow.
class SwitchesOfAccountTest final : public Tamsine::ISceneHandler {
public:
    explicit SwitchesOfAccountTest(Tamsine::ISceneHandler& inner) : inner_(inner) {}
    SceneType CurrentType() const override { return inner_.CurrentType(); }
    SceneType BeforeType() const override { return inner_.BeforeType(); }
    void LoadScene(SceneType sceneType, Tamsine::SceneArgs args = {}) override {
        // Noted before the call goes on, so the request is kept whatever the inner handler makes
        // of it.
        loads.push_back(sceneType);
        inner_.LoadScene(sceneType, std::move(args));
    }
    void LoadScene(SceneType sceneType, Tamsine::SceneLoadParam param, Tamsine::SceneArgs args) override {
        // Both forms of LoadScene are recorded. Additive loads and unloads pass through
        // unrecorded, so loads holds full switches only.
        loads.push_back(sceneType);
        inner_.LoadScene(sceneType, param, std::move(args));
    }
    Engine::Task<void> AddSceneAsync(SceneType sceneType, Tamsine::SceneArgs args = {}) override {
        return inner_.AddSceneAsync(sceneType, std::move(args));
    }
    Engine::Task<void> AddSceneAsync(std::string sceneName, Tamsine::SceneArgs args) override {
        return inner_.AddSceneAsync(std::move(sceneName), std::move(args));
    }
    Engine::Task<void> UnloadSceneAsync(SceneType sceneType) override { return inner_.UnloadSceneAsync(sceneType); }
    Engine::Task<void> UnloadSceneAsync(std::string sceneName) override {
        return inner_.UnloadSceneAsync(std::move(sceneName));
    }
    bool ExistAdditiveScene(SceneType sceneType) const override { return inner_.ExistAdditiveScene(sceneType); }
    void SchemeAction(const std::string& scheme) override { inner_.SchemeAction(scheme); }

    // In the order asked for. Tests clear it between their parts to look at the switches of one
    // part alone.
    std::vector<SceneType> loads;

private:
    // Not owned: the handler inside must outlive this wrapper.
    Tamsine::ISceneHandler& inner_;
};

// Sets the presenter up at the title with an open session and an empty system layer, the state in
// which a user meets the account menu. The counters and lists record which callbacks the presenter
// runs, so a test can tell a step that ran twice from one that ran once.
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
        // Comes before the presenter, which is given this wrapper in place of the application's
        // scene handler; otherwise its switches would go unseen.
        scenes = std::make_unique<SwitchesOfAccountTest>(*op->Scene());
        presenter = std::make_unique<Tamsine::Account::Presenter>(
            Engine::Guid::NewGuid(), *scenes, *op->Layer(), user(), *model, op->Asset(), prefs(),
            *op->TemporaryData(), webUrls, *op->VersionCheck(),
            [this]() -> Engine::Task<void> {
                // Counts the step that the presenter runs after an accepted sign-in, so tests can
                // expect exactly one or none.
                ++successSteps;
                co_return;
            },
            nullptr);
    }
    void TearDown() override {
        // Goes before the wrapper and the model, because it was built with references to both.
        presenter.reset();
        scenes.reset();
        model.reset();
        SignInFixture::TearDown();
    }

    bool RunUntil(const std::function<bool()>& done) {
        // The condition is tested before each step and once more for the result. Conditions that
        // store a pointer, as several below do, therefore leave the latest one behind.
        for (int i = 0; i < 1500 && !done(); ++i) RunFor(1);
        return done();
    }
    AccountMenu* OpenMenu() {
        // The first callback gets true for the title group and false for the sign-up group; the
        // second counts the menu's closing.
        auto opening = presenter->OpenAccountMenu([this](bool isTitle) { uiChanges.push_back(isTitle); },
                                                  [this] { ++closes; });
        EXPECT_TRUE(RunUntil([&] { return opening.IsCompleted(); }));
        // Null when the menu did not open, so each caller asserts on the result before using it.
        return op->Layer()->GetFirst<AccountMenu>(LayerType::Back, SubLayerType::AccountMenu);
    }
    static void Click(const Engine::ObjectRef<Tamsine::UI::ExButton>& button) {
        // A missing button fails the test but returns from this helper only; the calling test goes
        // on.
        ASSERT_TRUE(button.Get());
        button->onClick().Invoke();
    }
    std::string TopToast() {
        auto* toast = op->Layer()->GetFirst<Tamsine::UI::TopToastLayer>(LayerType::Front, SubLayerType::TopToast);
        // An empty string stands for no toast as well as for a toast without a text object.
        return toast && toast->messageText.Get() ? toast->messageText->text() : std::string();
    }
    // The scene type alone is not enough: it also waits for the transition to end, so no switch is
    // still running when a test goes on.
    bool IsHome() { return op->SceneEntity().CurrentType() == SceneType::Home && !op->SceneEntity().TransitionRunning(); }
    bool SignIn() {
        auto task = presenter->SignInAsync();
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }

    Tamsine::UI::Asset::AssetDownload* Progress() {
        // Null while no progress screen is open, which the retry test uses to see one go and a new
        // one come.
        return op->Layer()->GetFirst<Tamsine::UI::Asset::AssetDownload>(LayerType::System, SubLayerType::AssetDownload);
    }
    // Starts a new user and runs until a dialog shows or the scene is home.
    void StartNewUser() {
        presenter->OnStart();
        // Either end will do here, a dialog or home; the caller checks which of them came.
        EXPECT_TRUE(RunUntil([&] { return !Dialogs().empty() || IsHome(); }));
    }

    // Two pages with an address, one with an empty one; the rest have none.
    Tamsine::Master::WebUrlRepository webUrls{std::make_shared<const Tamsine::WebUrlConfiguration>(
        std::vector<Tamsine::WebUrlConfiguration::Item>{
            {Tamsine::WebUrlPage::TermsOfService, "https://example.test/terms"},
            {Tamsine::WebUrlPage::PrivacyPolicy, "https://example.test/privacy"},
            {Tamsine::WebUrlPage::Contact, ""},
        })};
    std::unique_ptr<Tamsine::Account::Model> model;
    std::unique_ptr<SwitchesOfAccountTest> scenes;
    std::unique_ptr<Tamsine::Account::Presenter> presenter;
    // Stays 0 when a sign-in is refused or fails.
    int successSteps = 0;
    std::vector<bool> uiChanges;
    int closes = 0;
};

TEST_F(AccountPresenterTest, ASignInTheServerAcceptsRunsTheSuccessStep) {
    // The account is made on the server alone; the uid must then be stored locally for the sign-in
    // to find it.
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
        // With refusal 0 nothing is seeded, so the uid is unknown to the server and the sign-in
        // gives "not found".
        if (c.refusal) {
            ASSERT_TRUE(server->SeedGuest(uid));
            server->accounts().SetSignInRefusal(uid, c.refusal);
        }
        auth().UpdateUid(uid);
        EXPECT_FALSE(SignIn());
        // A trace line gives the layer, a space, then title, text and buttons parted by "|". An
        // empty title leaves the space directly before the first "|".
        ASSERT_EQ(Dialogs(), std::vector<std::string>{"Front " + c.dialog});
        ASSERT_TRUE(Tamsine::DialogTrace::Press(*TopDialog(), 0));
        RunFor(5);
        // Only the unknown account is deleted locally. A suspended device or a banned account
        // keeps its uid after the dialog is answered.
        EXPECT_EQ(auth().Uid().empty(), c.deletesUser);
        EXPECT_TRUE(RunUntil([&] { return Dialogs().empty(); }));
        GoTo(SceneType::Title);
    }
    EXPECT_EQ(successSteps, 0);
}

TEST_F(AccountPresenterTest, AStoredProviderTokenWithoutAProviderUserAsksToSignInAgain) {
    auth().UpdateUid("uid");
    // Stores a token while no provider user is signed in, so the stored login cannot be renewed
    // and has to be given up.
    auth().UpdateLoginToken("stale provider token");
    EXPECT_FALSE(SignIn());
    ASSERT_EQ(Dialogs(), std::vector<std::string>{"Front エラー|再ログインが必要です|OK"});
    Tamsine::DialogTrace::Press(*TopDialog(), 0);
    RunFor(5);
    // Answering the dialog removes the local account, so the next start does not run into the same
    // stale token.
    EXPECT_FALSE(user().HasAccount());
}

TEST_F(AccountPresenterTest, AnUnansweredSignInSaysItFailedAndAnUpdateOpensTheUpdateDialog) {
    server->rpcScript().Enqueue(UserSignInTests::signInPath,
                                LocalServer::RpcOutcome{grpc::StatusCode::UNAVAILABLE, "down", {}, {}, false});
    ASSERT_TRUE(server->SeedGuest("seeded"));
    auth().UpdateUid("seeded");
    EXPECT_FALSE(SignIn());
    // Searches all open dialogs, since the failed call may have brought up another one besides
    // this.
    EXPECT_TRUE(RunUntil([&] {
        for (const auto& line : Dialogs())
            if (line == "Front エラー|ログインに失敗しました|OK") return true;
        return false;
    }));
    // Answers whatever is open, at most five dialogs, with time between the presses for each to
    // close or the next to come up.
    for (int i = 0; i < 5 && TopDialog(); ++i) {
        Tamsine::DialogTrace::Press(*TopDialog(), 0);
        RunFor(20);
    }

    server->accounts().SetSignInRefusal("seeded", pb::SignInResponse::CLIENT_UPDATE_REQUIRED);
    // Counts dialogs instead of naming them, so one left over from the first part does not disturb
    // the check.
    const auto before = Dialogs().size();
    EXPECT_FALSE(SignIn());
    EXPECT_EQ(Dialogs().size(), before + 1);
    // An outdated client is no reason to drop the account: the uid stays for the sign-in after the
    // update.
    EXPECT_EQ(auth().Uid(), "seeded");
}

TEST_F(AccountPresenterTest, TheMenuSwitchesItsGroupsAndTheBackKeyReturnsBeforeItCloses) {
    AccountMenu* menu = OpenMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->IsTitleGroupActive());
    Click(menu->createButton);
    EXPECT_FALSE(menu->IsTitleGroupActive());
    // Input moves to the other group at once, while the fade is still to run, so a quick second
    // press cannot hit the group that is going.
    EXPECT_FALSE(menu->titleGroup->interactable());
    EXPECT_TRUE(menu->signupGroup->interactable());
    // Leaves time for the fade to finish before the exact alpha values are compared.
    RunFor(30);
    EXPECT_FLOAT_EQ(menu->signupGroup->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(menu->titleGroup->alpha(), 0.0f);
    // One report for one switch; opening the menu did not report the title group.
    EXPECT_EQ(uiChanges, (std::vector<bool>{false}));

    // The first back key undoes the switch to the sign-up group and leaves the menu open. Only the
    // second, at the title group, closes it and runs the closing callback.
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
    // Sign-up, sign-in and scene switch all follow from the one press, with no dialog in between.
    EXPECT_TRUE(RunUntil([&] { return IsHome(); }));
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(successSteps, 1);
    // The uid stored locally is one that the server really created.
    EXPECT_TRUE(server->accounts().Exists(auth().Uid()));
    // The home load that reached the feed took both sign-up flags.
    EXPECT_FALSE(prefs().GetBool(Tamsine::LocalSaveKey::IsSignedUp));
    EXPECT_FALSE(op->TemporaryData()->ContainsKey(Tamsine::TemporaryKey::FromCreateAccount));
    // The home scene takes TitleToHome as it opens.
}

TEST_F(AccountPresenterTest, TheAccountThatUsesUpTheDaysAllowanceIsToldBeforeHome) {
    // With a limit of 1 the first account already uses up the day, which gives the "(1/1)" of the
    // notice.
    server->accounts().SetDailyCreateLimit(1);
    AccountMenu* menu = OpenMenu();
    ASSERT_TRUE(menu);
    Click(menu->createButton);
    Click(menu->startButton);
    // The expected text holds a backslash followed by an n, not a line break, so each dialog stays
    // on one line of the trace.
    const std::string notice = "System |アカウントが作成されました\\n1日のアカウント作成数には制限があります\\n(1/1)|OK";
    ASSERT_TRUE(RunUntil([&] { return Dialogs() == std::vector<std::string>{notice}; })) << testing::PrintToString(Dialogs());
    // Runs on with the notice unanswered, to show that the switch home waits for the answer and is
    // not merely slow.
    RunFor(20);
    EXPECT_NE(op->SceneEntity().CurrentType(), SceneType::Home);
    Tamsine::DialogTrace::Press(*TopDialog(), 0);
    EXPECT_TRUE(RunUntil([&] { return IsHome(); }));

    // The next one that day is refused, and its answer leads back to the title.
    GoTo(SceneType::Title);
    // The earlier session ended on entering the title; without a new one the sign-up would have
    // nothing to send through.
    op->NetworkEntity().CreateSession(configuration.Server()->Default());
    auto refused = presenter->SignUpAsync();
    ASSERT_TRUE(RunUntil([&] { return refused.IsCompleted(); }));
    EXPECT_EQ(refused.Result().Result, pb::SignUpResponse::DEVICE_INSTALL_LIMITED);
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"Front エラー|本日のアカウント作成数上限に\\n到達しています|OK"});
}

TEST_F(AccountPresenterTest, AProviderLoginGoesHomeAndAFailedOneShowsTheToast) {
    LinkedGoogleGuest();
    // The linked account stays on the server while the provider user, token and uid are taken from
    // the device, so only the provider login can bring it back.
    auth().SignOutProvider();
    auth().UpdateLoginToken(std::string());
    auth().UpdateUid(std::string());

    AccountMenu* menu = OpenMenu();
    ASSERT_TRUE(menu);
    // Makes the provider answer as if the user had cancelled its dialog, until another answer is
    // set.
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

    // Takes the scripted cancel away, so the second press gets the provider's ordinary answer.
    Engine::Platform::GoogleSignIn::SetAnswer(std::nullopt);
    // Lets the failed attempt run out before the same button is clicked again.
    RunFor(200);
    Click(login->googleButton);
    EXPECT_TRUE(RunUntil([&] { return IsHome(); }));
    EXPECT_EQ(successSteps, 1);
    // The login stored a new provider token in place of the one cleared at the start.
    EXPECT_FALSE(auth().LoginToken().empty());
}

TEST_F(AccountPresenterTest, DisposingClosesWhatThePresenterOpened) {
    ASSERT_TRUE(OpenMenu());
    auth().UpdateUid("nobody");
    // The uid is unknown to the server, so this leaves a dialog open beside the menu; its result
    // does not matter here.
    SignIn();
    ASSERT_FALSE(Dialogs().empty());
    // Has to take away both, the menu on the back layer and the dialog in front, though neither
    // was answered.
    presenter->Dispose();
    RunFor(5);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_FALSE(op->Layer()->Exists(LayerType::Back, SubLayerType::AccountMenu));
}

TEST_F(AccountPresenterTest, TheMenusPageButtonsOpenTheInAppWebViewWithTheirTitles) {
    AccountMenu* menu = OpenMenu();
    ASSERT_TRUE(menu);
    Click(menu->createButton);
    struct Case {
        const char* name;
        Engine::ObjectRef<Tamsine::UI::ExButton> button;
        std::string title;
        std::string url;
    };
    const std::vector<Case> cases = {
        {"terms", menu->termsOfServiceButton, "利用規約", "https://example.test/terms"},
        {"privacy", menu->privacyPolicyButton, "プライバシーポリシー", "https://example.test/privacy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Click(c.button);
        Tamsine::UI::PopUpWebView* web = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            web = op->Layer()->GetFirst<Tamsine::UI::PopUpWebView>(LayerType::Middle, SubLayerType::PopUpWebView);
            // The screen exists before its address is set, so the wait includes a non-empty
            // address and not just the screen.
            return web && web->webView.Get() && !web->webView->Url().empty();
        }));
        EXPECT_EQ(web->titleText->text(), c.title);
        EXPECT_EQ(web->webView->Url(), c.url);
        web->Close(true);
        // The old page must be gone first, or the next case would find it again and compare the
        // wrong title and address.
        ASSERT_TRUE(RunUntil([&] { return !op->Layer()->Exists(LayerType::Middle, SubLayerType::PopUpWebView); }));
    }

    // A page without an address, or with an empty one, opens nothing.
    presenter->OpenWebView(Tamsine::WebUrlPage::Contact);
    presenter->OpenWebView(Tamsine::WebUrlPage::License);
    // A page would take some steps to appear, so the check for none waits as long as one could
    // need.
    RunFor(30);
    EXPECT_FALSE(op->Layer()->Exists(LayerType::Middle, SubLayerType::PopUpWebView));

    // The presenter closes the page it opened.
    presenter->OpenWebView(Tamsine::WebUrlPage::TermsOfService);
    ASSERT_TRUE(RunUntil([&] { return op->Layer()->Exists(LayerType::Middle, SubLayerType::PopUpWebView); }));
    // No close is asked for here: disposing the presenter alone has to remove the page.
    presenter->Dispose();
    EXPECT_TRUE(RunUntil([&] { return !op->Layer()->Exists(LayerType::Middle, SubLayerType::PopUpWebView); }));
}

TEST_F(AccountPresenterTest, TheSignUpAnswersAndTheRetryThatStartsOverWithANewProgressScreen) {
    // Already registered is a success: the flag is stored and the sign-in follows.
    ASSERT_TRUE(Await(auth().SignUpAsync(Args())).Success);
    // Puts the answer in place for the next sign-up only.
    server->auth().EnqueueResult("SignUp", pb::SignUpResponse::ALREADY_REGISTERED);
    auto registered = presenter->SignUpAsync();
    ASSERT_TRUE(RunUntil([&] { return registered.IsCompleted(); }));
    EXPECT_TRUE(registered.Result().Success);
    EXPECT_TRUE(prefs().GetBool(Tamsine::LocalSaveKey::IsSignedUp));
    EXPECT_TRUE(Dialogs().empty());
    // Cleared by hand, since the success above set it and the next part expects it unset after a
    // failure.
    prefs().SetBool(Tamsine::LocalSaveKey::IsSignedUp, false);

    // A closed service offers a retry; the progress screen goes with the failure.
    server->auth().EnqueueResult("SignUp", pb::SignUpResponse::SERVICE_CLOSED);
    StartNewUser();
    ASSERT_EQ(Dialogs(), std::vector<std::string>{"Front エラー|アカウント作成に失敗しました|リトライ,キャンセル"});
    EXPECT_TRUE(RunUntil([&] { return Progress() == nullptr; }));
    EXPECT_FALSE(prefs().GetBool(Tamsine::LocalSaveKey::IsSignedUp));
    // Taken while the dialog is open, as the mark against which the retry is measured.
    const auto loadingBefore = op->Layer()->LoadingCount();
    Tamsine::DialogTrace::Press(*TopDialog(), 0);
    EXPECT_TRUE(RunUntil([&] { return Progress() != nullptr; }));
    EXPECT_TRUE(RunUntil([&] { return IsHome(); }));
    // Exactly one switch: the failed first attempt asked for none and the retry for one.
    EXPECT_EQ(scenes->loads, std::vector<SceneType>{SceneType::Home});
    EXPECT_EQ(successSteps, 1);
    // The retry must give back every loading indicator it adds; ending lower than before is also
    // fine.
    EXPECT_LE(op->Layer()->LoadingCount(), loadingBefore);

    // Cancel, or closing the dialog, goes back to the title.
    GoTo(SceneType::Title);
    op->NetworkEntity().CreateSession(configuration.Server()->Default());
    // Drops the home switch of the part above, so the list shows just what the cancel causes.
    scenes->loads.clear();
    server->auth().EnqueueResult("SignUp", pb::SignUpResponse::NONE);
    StartNewUser();
    ASSERT_EQ(Dialogs().size(), 1u);
    // Button 1 is the cancel, button 0 the retry.
    Tamsine::DialogTrace::Press(*TopDialog(), 1);
    EXPECT_TRUE(RunUntil([&] { return !scenes->loads.empty(); }));
    EXPECT_EQ(scenes->loads, std::vector<SceneType>{SceneType::Title});
}

TEST_F(AccountPresenterTest, OnlyTheAccountThatReachesTheDailyLimitIsToldOfIt) {
    server->accounts().SetDailyCreateLimit(3);
    // Uses the first of three places, so the two cases below create the second and third accounts.
    ASSERT_TRUE(Await(auth().SignUpAsync(Args())).Success);  // the day's first on this device
    struct Case {
        const char* name;
        // An empty list means that no dialog shows and the new user goes straight home.
        std::vector<std::string> notice;
    };
    const std::vector<Case> cases = {
        {"2 of 3", {}},
        {"3 of 3", {"System |アカウントが作成されました\\n1日のアカウント作成数には制限があります\\n(3/3)|OK"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scenes->loads.clear();
        StartNewUser();
        EXPECT_EQ(Dialogs(), c.notice);
        if (!c.notice.empty()) {
            // While the notice is open no switch has been asked for yet.
            EXPECT_TRUE(scenes->loads.empty());
            // The indicator went as the notice opened, not when it is answered.
            EXPECT_EQ(op->Layer()->LoadingCount(), 0);
            // The back key right after the press is a second answer: it must not switch again.
            Tamsine::DialogTrace::Press(*TopDialog(), 0);
            op->OnBack();
            EXPECT_TRUE(RunUntil([&] { return IsHome(); }));
        }
        // A second switch might come a little later, so the list is compared only after some more
        // steps.
        RunFor(30);
        EXPECT_EQ(scenes->loads, std::vector<SceneType>{SceneType::Home});
        GoTo(SceneType::Title);
        op->NetworkEntity().CreateSession(configuration.Server()->Default());
    }
}

TEST_F(AccountPresenterTest, ASignInDialogTakesItsFirstAnswerOnly) {
    auth().UpdateUid("nobody");
    EXPECT_FALSE(SignIn());
    ASSERT_EQ(Dialogs(), std::vector<std::string>{"Front エラー|アカウントが存在しません|OK"});
    Tamsine::DialogTrace::Press(*TopDialog(), 0);
    // The back key comes while the pressed dialog may still be closing and would count as another
    // answer. The list below holds one switch to the title, so only the first was taken.
    op->OnBack();
    RunFor(30);
    EXPECT_EQ(scenes->loads, std::vector<SceneType>{SceneType::Title});
}

TEST_F(AccountPresenterTest, DisposingDuringAProviderSignInLeavesNoIndicatorCounted) {
    LinkedGoogleGuest();
    auth().SignOutProvider();
    auth().UpdateLoginToken(std::string());
    auth().UpdateUid(std::string());
    AccountMenu* menu = OpenMenu();
    ASSERT_TRUE(menu);
    Click(menu->loginButton);
    AccountLoginDialog* login = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        login = op->Layer()->GetFirst<AccountLoginDialog>(LayerType::Back, SubLayerType::AccountLoginDialog);
        return login != nullptr;
    }));
    RunFor(30);
    // Both counts are taken after the dialog has settled, so they differ later only if the login
    // changes them.
    const auto before = op->Layer()->LoadingCount();
    const auto signInsBefore = SignInsSent().size();
    Click(login->googleButton);
    // The provider answers a frame later; the presenter goes first.
    presenter->Dispose();
    // The press had raised the count, so disposing must give the indicator back at once, before
    // the provider has answered.
    EXPECT_EQ(op->Layer()->LoadingCount(), before);
    // Long enough for the late answer to arrive. It must then neither change the indicator nor
    // send a sign-in nor switch scenes.
    RunFor(60);
    EXPECT_EQ(op->Layer()->LoadingCount(), before);
    EXPECT_EQ(SignInsSent().size(), signInsBefore);
    EXPECT_TRUE(scenes->loads.empty());
}

TEST_F(AccountPresenterTest, TheDeletionScreenOpensOnceAndAsksBeforeDeleting) {
    ASSERT_TRUE(server->SeedGuest("leaving"));
    auth().UpdateUid("leaving");
    ASSERT_TRUE(SignIn());
    using Tamsine::UI::Account::AccountDelete;
    presenter->OpenAccountDelete();
    presenter->OpenAccountDelete();
    AccountDelete* screen = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        screen = op->Layer()->GetFirst<AccountDelete>(LayerType::Middle, SubLayerType::AccountDelete);
        return screen != nullptr;
    }));
    // Time for a second screen to appear, in case the repeated call had started one.
    RunFor(30);
    int screens = 0;
    for (const auto& open : op->Layer()->GetAll<AccountDelete>(LayerType::Middle, SubLayerType::AccountDelete))
        screens += open != nullptr;
    // The second call, made before the first screen had come up, was ignored.
    EXPECT_EQ(screens, 1);

    // A reason, next, execute: the confirmation.
    screen->OnToggle(screen->toggles[0].Get());
    // Moves from the choice of a reason to the confirmation page, whose execute button the test
    // presses next.
    screen->OnNext();
    Click(screen->executeButton);
    const std::string confirm = "Front アカウント削除|データ削除後は復元できません\\n削除してもよろしいですか？|完全に削除,キャンセル";
    ASSERT_TRUE(RunUntil([&] { return Dialogs() == std::vector<std::string>{confirm}; }));
    // "キャンセル" sends nothing and leaves the screen as it was.
    Tamsine::DialogTrace::Press(*TopDialog(), 1);
    RunFor(30);
    EXPECT_TRUE(server->rpcScript().CallsOf("/pb.UserService/DeleteUser").empty());
    EXPECT_TRUE(op->Layer()->Exists(LayerType::Middle, SubLayerType::AccountDelete));

    // A refused deletion: the toast, and the screen stays on its confirmation page.
    server->rpcScript().Enqueue("/pb.UserService/DeleteUser",
                                LocalServer::RpcOutcome{grpc::StatusCode::UNAVAILABLE, "down", {}, {}, false});
    Click(screen->executeButton);
    // The dialog asks anew on each try; an earlier answer does not carry over.
    ASSERT_TRUE(RunUntil([&] { return Dialogs() == std::vector<std::string>{confirm}; }));
    Tamsine::DialogTrace::Press(*TopDialog(), 0);
    EXPECT_TRUE(RunUntil([&] { return TopToast() == "アカウント削除に失敗しました。"; }));
    // The user can try again from where they were, without choosing the reason a second time.
    EXPECT_TRUE(screen->confirmContent->activeSelf());
    EXPECT_EQ(auth().Uid(), "leaving");
    // A refused deletion neither removed the uid nor led to the title.
    EXPECT_TRUE(scenes->loads.empty());

    // Deleted: the local user goes and the title follows; the account no longer signs in.
    Click(screen->executeButton);
    ASSERT_TRUE(RunUntil([&] { return Dialogs() == std::vector<std::string>{confirm}; }));
    Tamsine::DialogTrace::Press(*TopDialog(), 0);
    // Waits for the switch being asked for, which the wrapper records before the transition has
    // run.
    EXPECT_TRUE(RunUntil([&] { return !scenes->loads.empty(); }));
    EXPECT_EQ(scenes->loads, std::vector<SceneType>{SceneType::Title});
    EXPECT_FALSE(user().HasAccount());
    // The account is gone on the server as well, not just on the device.
    EXPECT_FALSE(server->accounts().Exists("leaving"));
}

TEST_F(AccountPresenterTest, AFailedHealthCheckStopsBeforeTheProvider) {
    AccountMenu* menu = OpenMenu();
    ASSERT_TRUE(menu);
    Click(menu->loginButton);
    AccountLoginDialog* login = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        login = op->Layer()->GetFirst<AccountLoginDialog>(LayerType::Back, SubLayerType::AccountLoginDialog);
        return login != nullptr;
    }));
    // The count runs on across tests, so it is noted here and compared after the failed login.
    const auto asked = Engine::Platform::GoogleSignIn::DialogCount();
    server->rpcScript().Enqueue("/pb.SystemService/HealthCheck",
                                LocalServer::RpcOutcome{grpc::StatusCode::INVALID_ARGUMENT, "refused", {}, {}, false});
    Click(login->googleButton);
    // The error processor tells of the failed check; its dialog is answered.
    ASSERT_TRUE(RunUntil([&] { return TopDialog() != nullptr; }));
    // Answers the error dialog and any that follow, up to five, so that a provider dialog held
    // back by them would get its chance to open.
    for (int i = 0; i < 5 && TopDialog(); ++i) {
        Tamsine::DialogTrace::Press(*TopDialog(), 0);
        RunFor(30);
    }
    // Unchanged: the login checks the server's health first and asks the provider only when that
    // succeeds.
    EXPECT_EQ(Engine::Platform::GoogleSignIn::DialogCount(), asked);
    // The failure is told by the dialog alone; the login's own failure toast does not appear on
    // top of it.
    EXPECT_EQ(TopToast(), "");
    EXPECT_TRUE(scenes->loads.empty());
}

}  // namespace AccountPresenterTests
