/*
 * Runs the account flows of the title and the settings: deleting the account, signing in through a
 * provider, and creating a new user. The flows are coroutines that may still be waiting when the
 * presenter is disposed, so they carry a copy of the shared alive_ flag and test it after a wait
 * before they touch the presenter again. Screens they open go through Keep and subscriptions into
 * disposable_, which lets Dispose end both. Provider sign-in and new-user creation meet in
 * SignInAsync, and on success both load the home scene.
 */
#include "app/setting/AccountPresenter.h"

#include <string>
#include <utility>

#include "app/asset/facade/AssetHandler.h"
#include "app/auth/AuthManager.h"
#include "app/define/LayerType.h"
#include "app/define/SceneType.h"
#include "app/define/SubLayerType.h"
#include "app/define/TemporaryKey.h"
#include "app/define/UserEvent.h"
#include "app/master/WebUrlRepository.h"
#include "app/savedata/PromptDataAccessor.h"
#include "app/scenes/ISceneHandler.h"
#include "app/setting/AccountDelete.h"
#include "app/setting/AccountMenu.h"
#include "app/setting/AccountModel.h"
#include "app/tracking/AuthorizationTrackingStatus.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/layer/AssetDownload.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/popup/PopUpWebView.h"
#include "app/user/UserModel.h"
#include "app/utility/TemporaryData.h"
#include "app/utility/device/UserPrefs.h"
#include "app/versioncheck/VersionCheckService.h"
#include "engine/scene/Component.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::Account {
namespace {

constexpr const char* errorTitleOfAccount = "エラー";
constexpr const char* okOfAccount = "OK";

// The loading indicator for one flow, closed however the flow ends. The presenter holds it too, so
// disposing the presenter closes it while the flow still waits on something that never answers.
class LoadingOfAccount {
public:
    // The owner is held by plain reference and may be gone before the flow's frame is, which is
    // why the alive flag comes along.
    LoadingOfAccount(LayerHandler& layers, Engine::CompositeDisposable& owner, std::shared_ptr<bool> alive)
        : scope_(layers.LoadingScope()), owner_(owner), alive_(std::move(alive)) {
        owner_.Add(scope_);
    }
    ~LoadingOfAccount() { Close(); }
    LoadingOfAccount(const LoadingOfAccount&) = delete;
    LoadingOfAccount& operator=(const LoadingOfAccount&) = delete;
    void Close() {
        // Once the presenter is disposed its disposable has already closed the scope, and the
        // reference may dangle, so it is left alone. Remove also keeps finished scopes from piling
        // up in the owner.
        if (*alive_) owner_.Remove(scope_);
        scope_.Dispose();
    }

private:
    Engine::Disposable scope_;
    Engine::CompositeDisposable& owner_;
    std::shared_ptr<bool> alive_;
};

// A screen that finished opening after its presenter was disposed goes at once.
void DropOfAccount(AbstractSubLayer* screen) {
    if (screen && !screen->Closed()) screen->Dispose();
}

// The lifetime of the view a flow was started from; cancelled once that view has gone.
template <class T>
Engine::CancellationToken LifetimeOfAccount(const Engine::ObjectRef<T>& view) {
    if (T* open = view.Get(); open && !open->Closed()) return open->GetCancellationTokenOnDestroy();
    // With no view left the caller gets a token that is already cancelled. AppTrackingRequest, for
    // example, then skips its wait and returns Denied.
    Engine::CancellationTokenSource gone;
    gone.Cancel();
    return gone.Token();
}

// Compares by identity. The callers rule out a null screen first, because null would match an
// entry whose screen has been destroyed.
bool IsKeptOfAccount(const std::vector<Engine::ObjectRef<AbstractSubLayer>>& kept, const AbstractSubLayer* screen) {
    for (const auto& open : kept)
        if (open.Get() == screen) return true;
    return false;
}

// Replaces the first occurrence only, and returns the text unchanged when the marker is missing.
std::string ReplaceOfAccount(std::string text, const std::string& marker, const std::string& value) {
    const auto at = text.find(marker);
    if (at != std::string::npos) text.replace(at, marker.size(), value);
    return text;
}

}  // namespace

// The objects passed by reference have to outlive the presenter. asset and promptDataAccessor may
// be null and are tested where they are used; onSuccessSignIn may be empty.
Presenter::Presenter(Engine::Guid id, ISceneHandler& sceneHandler, LayerHandler& layerHandler,
                     User::UserModel& userModel, Model& model, AssetHandler* asset, UserPrefs& localData,
                     TemporaryData& temporaryData, const Master::WebUrlRepository& webUrlRepository,
                     VersionCheckService& versionCheckService, SignInStep onSuccessSignIn,
                     SaveData::PromptData::PromptDataAccessor* promptDataAccessor)
    : id_(id), sceneHandler_(sceneHandler), layerHandler_(layerHandler), userModel_(userModel), model_(model),
      asset_(asset), localData_(localData), temporaryData_(temporaryData), webUrlRepository_(webUrlRepository),
      versionCheckService_(versionCheckService), onSuccessSignIn_(std::move(onSuccessSignIn)),
      promptDataAccessor_(promptDataAccessor) {
    // Done here so that the menu, login and deletion screens have templates before a flow opens
    // one.
    UI::Account::AccountTemplates::Register();
}

Presenter::~Presenter() { Dispose(); }

void Presenter::OpenAccountDelete() {
    if (!disposed_) OpenAccountDeleteCore(alive_, this).Forget();
}

// Static, with the flag and the pointer as parameters: both are copied into the coroutine's frame,
// so alive can still be read when self no longer points to anything.
Engine::Task<void> Presenter::OpenAccountDeleteCore(std::shared_ptr<bool> alive, Presenter* self) {
    // Opened once: asking again while it is open adds nothing.
    Engine::Task<UI::Account::AccountDelete*> opening =
        self->layerHandler_.AddFirstAsync<UI::Account::AccountDelete>(LayerType::Middle, SubLayerType::AccountDelete);
    UI::Account::AccountDelete* screen = co_await opening;
    if (!*alive) {
        DropOfAccount(screen);
        co_return;
    }
    if (!screen) co_return;
    // Two requests in one frame both pass the open check and get the same screen: wire it once,
    // or one press of execute would ask twice.
    if (IsKeptOfAccount(self->opened_, screen)) co_return;
    self->Keep(screen);
    Engine::ObjectRef<UI::Account::AccountDelete> ref(screen);
    // The subscription ends with the screen or with the presenter, whichever goes first.
    self->disposable_.Add(
        Engine::TakeUntilDestroy(screen->ExecuteObs(), *screen).Subscribe([self, alive, ref](const auto& reason) {
            if (!*alive) return;
            const auto& [code, text] = reason;
            // The text is copied into a string of its own, because the flow goes on after the
            // emitted value is gone.
            ConfirmDeletion(alive, self, ref, code, std::string(text)).Forget();
        }));
}

Engine::Task<void> Presenter::ConfirmDeletion(std::shared_ptr<bool> alive, Presenter* self,
                                              Engine::ObjectRef<UI::Account::AccountDelete> screen,
                                              pb::DeleteUserReasonCode::Enum code, std::string text) {
    Engine::Task<UI::DialogLayer*> opening = self->layerHandler_.AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await opening;
    if (!*alive) {
        DropOfAccount(dialog);
        co_return;
    }
    if (!dialog) co_return;
    // The lasting choice takes the warning colour.
    dialog->AddTitle("アカウント削除")
        .AddBody("データ削除後は復元できません\n削除してもよろしいですか？")
        .SetupTwoButtonReverseColor("完全に削除", "キャンセル");
    self->Keep(dialog);
    auto answered = std::make_shared<bool>(false);
    // The flag is shared by all calls of this handler, so only the first answer counts and a
    // second press cannot send another deletion.
    self->disposable_.Add(dialog->ButtonObs().Subscribe([alive, self, screen, code, text, answered](std::int32_t index) {
        if (*answered || !*alive) return;
        *answered = true;
        // Index 0 is the first button, the one that deletes; any other answer just leaves the
        // deletion screen as it was.
        if (index == 0) ExecuteDeletion(alive, self, screen, code, text).Forget();
    }));
}

Engine::Task<void> Presenter::ExecuteDeletion(std::shared_ptr<bool> alive, Presenter* self,
                                              Engine::ObjectRef<UI::Account::AccountDelete> screen,
                                              pb::DeleteUserReasonCode::Enum code, std::string text) {
    // The call is tied to the deletion screen: once that has gone, the token is cancelled and the
    // result reads as not deleted.
    Engine::Task<bool> deleting = self->model_.DeleteUser(code, text, LifetimeOfAccount(screen));
    const bool deleted = co_await deleting;
    if (!*alive) co_return;
    if (!deleted) {
        // The screen stays on its confirmation page for another try.
        self->layerHandler_.AddTopToast("アカウント削除に失敗しました。", 1.5f).Forget();
        co_return;
    }
    // Local user data goes only after the server has confirmed; a failed call leaves the device
    // signed in as before.
    self->DeleteUserAndGoToTitle();
}

void Presenter::Dispose() {
    // Makes a second call harmless, as when the owner disposes the presenter and the destructor
    // follows. It also stops a call that comes back in while screens are closing.
    if (disposed_) return;
    disposed_ = true;
    // Flows still running stop at their next step, and the screens closed here answer no one.
    *alive_ = false;
    // Subscriptions go before the screens are closed, so the onClose callback given to
    // OpenAccountMenu does not fire for a menu closed by this method.
    disposable_.Dispose();
    // Closing a screen may run code that reaches back here: walk a copy.
    auto opened = std::move(opened_);
    opened_.clear();
    for (auto& screen : opened)
        if (AbstractSubLayer* open = screen.Get(); open && !open->Closed()) open->Dispose();
    // Ends sign-in and sign-up requests still under way, which carry this token. Their flows then
    // find the alive flag false and stop.
    if (!cts_.IsCancellationRequested()) cts_.Cancel();
}

// Remembers a screen for Dispose to close; one that arrives after Dispose is closed at once.
// Entries are not removed when their screen closes, so readers of opened_ have to expect closed
// and destroyed ones.
void Presenter::Keep(AbstractSubLayer* screen) {
    if (!screen) return;
    if (disposed_) {
        screen->Dispose();
        return;
    }
    opened_.emplace_back(screen);
}

// The callbacks are taken by value because the coroutine needs them after the caller has returned.
// Either may be empty.
Engine::Task<void> Presenter::OpenAccountMenu(std::function<void(bool)> changeUi, std::function<void()> onClose) {
    auto alive = alive_;
    Engine::Task<UI::Account::AccountMenu*> opening =
        layerHandler_.AddAsync<UI::Account::AccountMenu>(LayerType::Back, SubLayerType::AccountMenu);
    UI::Account::AccountMenu* menu = co_await opening;
    if (!*alive) {
        DropOfAccount(menu);
        co_return;
    }
    if (!menu) co_return;
    // An open menu comes back when asked for again, already wired: wired twice, one tap of start
    // would make two accounts.
    if (IsKeptOfAccount(opened_, menu)) co_return;
    // Kept apart from opened_ because the tracking request in ProviderSignIn and StartNewUser
    // lasts only as long as this menu.
    accountMenu_ = menu;
    Keep(menu);
    disposable_.Add(menu->LoginObs().Subscribe([this, alive](Engine::Rx::Unit) {
        if (*alive) OpenAccountLoginDialog();
    }));
    disposable_.Add(menu->WebViewObs().Subscribe([this, alive](WebUrlPage page) {
        if (*alive) OpenWebView(page);
    }));
    disposable_.Add(menu->StartObs().Subscribe([this, alive](Engine::Rx::Unit) {
        if (!*alive) return;
        UserEventTracker::TrackEvent(UserEvent::NewBtnFinish, "");
        OnStart();
    }));
    disposable_.Add(menu->ChangeUiObs().Subscribe([changeUi](bool isTitle) {
        if (changeUi) changeUi(isTitle);
    }));
    disposable_.Add(menu->ClosingObservable().Subscribe([onClose](bool closing) {
        // The observable carries a bool, and only true, the start of closing, is passed on.
        if (closing && onClose) onClose();
    }));
}

void Presenter::OpenAccountLoginDialog() {
    auto alive = alive_;
    // The lambda captures nothing and takes its data as parameters. The closure is a temporary
    // that ends with this statement, so captures would be gone after the first wait, while
    // parameters live in the coroutine's frame.
    [](Presenter* self, std::shared_ptr<bool> alive) -> Engine::Task<void> {
        Engine::Task<UI::Account::AccountLoginDialog*> opening =
            self->layerHandler_.AddAsync<UI::Account::AccountLoginDialog>(LayerType::Back,
                                                                          SubLayerType::AccountLoginDialog);
        UI::Account::AccountLoginDialog* dialog = co_await opening;
        if (!*alive) {
            DropOfAccount(dialog);
            co_return;
        }
        if (!dialog) co_return;
        self->accountLoginDialog_ = dialog;
        self->Keep(dialog);
        dialog->UpdateStatus(static_cast<int>(Auth::AuthManager::SignInStatus::None));
        self->disposable_.Add(dialog->GoogleObs().Subscribe([self, alive](Engine::Rx::Unit) {
            if (*alive) self->ProviderSignIn(Provider::Google).Forget();
        }));
        self->disposable_.Add(dialog->AppleObs().Subscribe([self, alive](Engine::Rx::Unit) {
            if (*alive) self->ProviderSignIn(Provider::Apple).Forget();
        }));
        Engine::ObjectRef<UI::Account::AccountLoginDialog> ref(dialog);
        // Needs no alive flag: it touches only the dialog, through a reference that is tested
        // first.
        self->disposable_.Add(dialog->BackObs().Subscribe([ref](Engine::Rx::Unit) {
            if (auto* open = ref.Get(); open && !open->Closed()) open->Close(false);
        }));
    }(this, alive).Forget();
}

// Goes in a fixed order: health check, tracking permission, provider, server, home. Each step
// starts only after the one before it has ended, and a failure leaves the user on the dialog to
// choose again.
Engine::Task<void> Presenter::ProviderSignIn(Provider provider) {
    auto alive = alive_;
    // Without a session or an answering server the provider is not asked.
    Engine::Task<bool> checking = model_.HealthCheckAsync(LifetimeOfAccount(accountLoginDialog_));
    const bool healthy = co_await checking;
    if (!*alive || !healthy) co_return;
    Engine::Task<AuthorizationTrackingStatus> tracking = model_.AppTrackingRequest(LifetimeOfAccount(accountMenu_));
    // The answer is not used: a refusal does not keep the user from signing in. Only the end of
    // the prompt is waited for.
    co_await tracking;
    if (!*alive) co_return;
    // Opened after the permission prompt, so the indicator does not show while that is being
    // answered. It closes on each return below.
    LoadingOfAccount loading(layerHandler_, disposable_, alive);
    Engine::Task<bool> asking = provider == Provider::Google ? userModel_.SignInGoogle() : userModel_.SignInApple();
    const bool gotToken = co_await asking;
    if (!*alive) co_return;
    if (!gotToken) {
        layerHandler_.AddTopToast("ログイン失敗", 1.5f).Forget();
        co_return;
    }
    Engine::Task<bool> signingIn = SignInAsync();
    const bool signedIn = co_await signingIn;
    // No message here, since SignInAsync has dealt with its own failures.
    if (!*alive || !signedIn) co_return;
    if (promptDataAccessor_) {
        // Marked and saved only after a full sign-in, and before the scene changes.
        promptDataAccessor_->GetLinkageData()->IsComplete = true;
        promptDataAccessor_->Save();
    }
    sceneHandler_.LoadScene(SceneType::Home);
}

// Completes when the dialog is up, not when it is answered; the answer comes later through
// onAnswer, at most once. The result is null when no dialog came or the presenter was disposed
// meanwhile.
Engine::Task<UI::DialogLayer*> Presenter::OpenErrorDialog(std::string body, std::function<void(int)> onAnswer) {
    auto alive = alive_;
    Engine::Task<UI::DialogLayer*> opening = layerHandler_.AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await opening;
    if (!*alive) {
        DropOfAccount(dialog);
        co_return nullptr;
    }
    if (!dialog) co_return nullptr;
    dialog->AddTitle(errorTitleOfAccount).AddBody(body).AddPositiveButton(okOfAccount);
    Keep(dialog);
    if (onAnswer) {
        auto answered = std::make_shared<bool>(false);
        disposable_.Add(dialog->ButtonObs().Subscribe([answered, onAnswer](std::int32_t index) {
            if (*answered) return;
            *answered = true;
            onAnswer(index);
        }));
    }
    co_return dialog;
}

void Presenter::DeleteUserAndGoToTitle() {
    // The local user is removed before the load, so the title scene starts without it.
    userModel_.UserDelete();
    sceneHandler_.LoadScene(SceneType::Title);
}

// True only when the server answered SUCCESS, the optional follow-up step has finished and the
// presenter is still alive. The other outcomes show their own dialog and give false, so callers
// need no message of their own.
Engine::Task<bool> Presenter::SignInAsync() {
    auto alive = alive_;
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(cts_.Token());
    Engine::Task<User::UserModel::SignInResult> signingIn = userModel_.SignInAsync(args);
    const auto [result, errorCode] = co_await signingIn;
    if (!*alive) co_return false;

    // These codes are tested before the result and win over it. 14 gets the text for a missing
    // account, -1 and 18 the one asking for a new login; answering either dialog deletes the local
    // user and returns to the title.
    if (errorCode == -1 || errorCode == 14 || errorCode == 18) {
        Engine::Task<UI::DialogLayer*> showing =
            OpenErrorDialog(errorCode == 14 ? "アカウントが存在しません" : "再ログインが必要です",
                            [this, alive](int) {
                                if (*alive) DeleteUserAndGoToTitle();
                            });
        co_await showing;
        co_return false;
    }
    if (result == pb::SignInResponse::CLIENT_UPDATE_REQUIRED) {
        Engine::Task<UI::DialogLayer*> showing = versionCheckService_.OpenForceUpdateDialogAsync(false);
        UI::DialogLayer* dialog = co_await showing;
        if (*alive)
            Keep(dialog);
        else
            DropOfAccount(dialog);
        co_return false;
    }
    if (result == pb::SignInResponse::SUCCESS) {
        if (onSuccessSignIn_) {
            Engine::Task<void> step = onSuccessSignIn_();
            co_await step;
        }
        // The step may have taken a while, and the caller must not go on for a presenter disposed
        // meanwhile.
        co_return *alive;
    }

    std::string body = "ログインに失敗しました";
    std::function<void(int)> onAnswer;
    // Only NOT_FOUND sets an action. The others leave onAnswer empty, so OpenErrorDialog
    // subscribes to nothing and the answer has no further effect here.
    switch (result) {
        case pb::SignInResponse::NOT_FOUND:
            body = "アカウントが存在しません";
            onAnswer = [this, alive](int) {
                if (*alive) DeleteUserAndGoToTitle();
            };
            break;
        case pb::SignInResponse::DEVICE_SUSPENDED: body = "デバイスが凍結されています"; break;
        case pb::SignInResponse::ACCOUNT_BANNED: body = "アカウントがBANされています"; break;
        default:
            // A positive code is added on a second line, so 7 ends the text with "エラーコード：7". With
            // 0 or a negative code the plain text stays.
            if (errorCode >= 1) body = body + "\nエラーコード：" + std::to_string(errorCode);
            break;
    }
    Engine::Task<UI::DialogLayer*> showing = OpenErrorDialog(std::move(body), std::move(onAnswer));
    co_await showing;
    co_return false;
}

// Hands the server's result back unchanged on every path. Failures are shown here, but the caller
// still has to test Success to stop its own flow.
Engine::Task<Title::SignUpResult> Presenter::SignUpAsync() {
    auto alive = alive_;
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(cts_.Token());
    Engine::Task<Title::SignUpResult> signingUp = userModel_.SignUpAsync(args);
    const auto result = co_await signingUp;
    if (!*alive) co_return result;

    // Tested before Success: an outdated client gets the update dialog and no further error
    // dialog.
    if (result.Result == pb::SignUpResponse::CLIENT_UPDATE_REQUIRED) {
        Engine::Task<UI::DialogLayer*> showing = versionCheckService_.OpenForceUpdateDialogAsync(false);
        UI::DialogLayer* dialog = co_await showing;
        if (*alive)
            Keep(dialog);
        else
            DropOfAccount(dialog);
        co_return result;
    }
    if (result.Success) {
        localData_.SetBool(LocalSaveKey::IsSignedUp, true);
        co_return result;
    }

    Engine::Task<UI::DialogLayer*> opening = layerHandler_.AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await opening;
    if (!*alive) {
        DropOfAccount(dialog);
        co_return result;
    }
    if (!dialog) co_return result;
    dialog->AddTitle(errorTitleOfAccount);
    auto answered = std::make_shared<bool>(false);
    std::function<void(int)> onAnswer;
    // A retry would not help in these two cases, so there is a single button and it leads to the
    // title.
    if (result.Result == pb::SignUpResponse::DEVICE_INSTALL_LIMITED ||
        result.Result == pb::SignUpResponse::DEVICE_SUSPENDED) {
        dialog->AddBody(result.Result == pb::SignUpResponse::DEVICE_INSTALL_LIMITED
                            ? "本日のアカウント作成数上限に\n到達しています"
                            : "デバイスが凍結されています")
            .AddPositiveButton(okOfAccount);
        onAnswer = [this, alive](int) {
            if (*alive) sceneHandler_.LoadScene(SceneType::Title);
        };
    } else {
        dialog->AddBody("アカウント作成に失敗しました").SetupTwoButton("リトライ", "キャンセル");
        onAnswer = [this, alive](int index) {
            if (!*alive) return;
            // Retry runs the whole start again, permission and progress screen included. The flow
            // that failed has not waited for this answer: SignUpAsync returns with the dialog
            // still open, and StartNewUser then closes its progress screen.
            if (index == 0)
                OnStart();
            else
                sceneHandler_.LoadScene(SceneType::Title);
        };
    }
    Keep(dialog);
    disposable_.Add(dialog->ButtonObs().Subscribe([answered, onAnswer](std::int32_t index) {
        if (*answered) return;
        *answered = true;
        onAnswer(index);
    }));
    co_return result;
}

// Shared by the menu's start button and the retry in the sign-up error dialog.
void Presenter::OnStart() { StartNewUser().Forget(); }

// Creates an account and signs in with it, under a loading indicator and a progress screen.
// Sign-up has to succeed before sign-in is tried; if either fails, the progress screen is closed
// and the user stays on the title.
Engine::Task<void> Presenter::StartNewUser() {
    auto alive = alive_;
    LoadingOfAccount loading(layerHandler_, disposable_, alive);
    Engine::Task<AuthorizationTrackingStatus> tracking = model_.AppTrackingRequest(LifetimeOfAccount(accountMenu_));
    co_await tracking;
    if (!*alive) co_return;
    // The screen follows the content downloads that start after the sign-in.
    UI::Asset::AssetDownload::RegisterTemplate();
    Engine::Task<UI::Asset::AssetDownload*> showing =
        layerHandler_.AddAsync<UI::Asset::AssetDownload>(LayerType::System, SubLayerType::AssetDownload);
    UI::Asset::AssetDownload* shown = co_await showing;
    if (!*alive) {
        DropOfAccount(shown);
        co_return;
    }
    Engine::ObjectRef<UI::Asset::AssetDownload> progress(shown);
    if (shown) {
        Keep(shown);
        // Without a progress screen or an asset handler the flow goes on all the same, just with
        // nothing to show.
        if (asset_) shown->Setup(asset_->GetProgress());
    }
    // Holds a tested reference, so it can be called when the screen never came or has already
    // closed.
    const auto closeProgress = [progress] {
        if (auto* open = progress.Get(); open && !open->Closed()) open->Close(true);
    };
    Engine::Task<Title::SignUpResult> signingUp = SignUpAsync();
    const auto signUp = co_await signingUp;
    if (!*alive) co_return;
    // A closed service stops the flow even when the sign-up itself succeeded.
    if (!signUp.Success || signUp.IsServiceClosed) {
        closeProgress();
        co_return;
    }
    Engine::Task<bool> signingIn = SignInAsync();
    const bool signedIn = co_await signingIn;
    if (!*alive) co_return;
    if (!signedIn) {
        closeProgress();
        co_return;
    }
    // The progress screen stays: the switch home removes it.
    if (signUp.LimitCreateCount < 1 || signUp.LimitCreateCount != signUp.TodayCreateCount) {
        GoHomeFromNewAccount();
        co_return;
    }
    // This account used up the day's allowance: say so, then go home.
    Engine::Task<UI::DialogLayer*> opening = layerHandler_.AddDialog(LayerType::System);
    UI::DialogLayer* dialog = co_await opening;
    if (!*alive) {
        DropOfAccount(dialog);
        co_return;
    }
    if (!dialog) {
        // The account exists and is signed in, so a missing notice must not keep the user from
        // going home.
        GoHomeFromNewAccount();
        co_return;
    }
    std::string body = "アカウントが作成されました\n1日のアカウント作成数には制限があります\n({0}/{1})";
    // With 3 accounts out of 3 the last line reads "(3/3)".
    body = ReplaceOfAccount(ReplaceOfAccount(body, "{0}", std::to_string(signUp.TodayCreateCount)), "{1}",
                            std::to_string(signUp.LimitCreateCount));
    dialog->AddBody(body).AddPositiveButton(okOfAccount);
    Keep(dialog);
    // The back key after the press is a second event: home only once.
    auto answered = std::make_shared<bool>(false);
    disposable_.Add(dialog->ButtonObs().Subscribe([this, alive, answered](std::int32_t) {
        if (*answered || !*alive) return;
        *answered = true;
        GoHomeFromNewAccount();
    }));
    // Closed by hand so that the indicator is gone while the notice waits for its answer. The
    // destructor calls Close once more, so disposing the scope twice must do no harm.
    loading.Close();
}

// Both marks are stored before the load, so that they are in place when the home scene starts.
void Presenter::GoHomeFromNewAccount() {
    temporaryData_.Add(TemporaryKey::FromCreateAccount, true);
    temporaryData_.Add(TemporaryKey::TitleToHome, true);
    sceneHandler_.LoadScene(SceneType::Home);
}

void Presenter::OpenWebView(WebUrlPage page) {
    std::string url;
    // A page without an address, or with an empty one, opens nothing and shows no message.
    if (disposed_ || !webUrlRepository_.TryGet(page, url) || url.empty()) return;
    // Any page other than the terms gets the privacy title; the menu sends only these two.
    std::string title = page == WebUrlPage::TermsOfService ? "利用規約" : "プライバシーポリシー";
    OpenWebViewCore(alive_, this, std::move(title), std::move(url)).Forget();
}

// Title and address are taken by value, since the wait for the screen outlasts the caller's
// strings.
Engine::Task<void> Presenter::OpenWebViewCore(std::shared_ptr<bool> alive, Presenter* self, std::string title,
                                              std::string url) {
    UI::PopUpWebView::RegisterTemplate();
    Engine::Task<UI::PopUpWebView*> opening =
        self->layerHandler_.AddAsync<UI::PopUpWebView>(LayerType::Middle, SubLayerType::PopUpWebView);
    UI::PopUpWebView* web = co_await opening;
    if (!*alive) {
        DropOfAccount(web);
        co_return;
    }
    // The screen may have been closed by the time the wait ends, and is then neither kept nor
    // filled.
    if (!web || web->Closed()) co_return;
    self->Keep(web);
    web->Setup(title, url);
}

}  // namespace Tamsine::Account
