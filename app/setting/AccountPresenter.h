#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/define/WebUrlPage.h"
#include "app/user/SignUpResult.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/user.pb.h"

namespace Tamsine {
class AbstractSubLayer;
class AssetHandler;
class ISceneHandler;
class LayerHandler;
class TemporaryData;
class UserPrefs;
class VersionCheckService;
namespace Master {
class WebUrlRepository;
}
namespace SaveData::PromptData {
class PromptDataAccessor;
}
namespace UI {
class DialogLayer;
}
namespace UI::Account {
class AccountDelete;
class AccountLoginDialog;
class AccountMenu;
}  // namespace UI::Account
namespace User {
class UserModel;
}
}  // namespace Tamsine

namespace Tamsine::Account {

class Model;

// The account flows of a scene: the title's account menu (provider sign-in, or a new account
// with the daily-limit notice) and the sign-in with one dialog per refusal and the forced update.
// Every screen and dialog it opened closes with it, and its pending requests end quietly. Main
// thread.
class Presenter {
public:
    // Awaited after every sign-in the server accepted.
    using SignInStep = std::function<Engine::Task<void>()>;

    // `asset` and `promptDataAccessor` may be null.
    Presenter(Engine::Guid id, ISceneHandler& sceneHandler, LayerHandler& layerHandler, User::UserModel& userModel,
              Model& model, AssetHandler* asset, UserPrefs& localData, TemporaryData& temporaryData,
              const Master::WebUrlRepository& webUrlRepository, VersionCheckService& versionCheckService,
              SignInStep onSuccessSignIn, SaveData::PromptData::PromptDataAccessor* promptDataAccessor);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // The owning scene's id.
    const Engine::Guid& Id() const { return id_; }

    // Opens the account menu on the Back layer and completes once it is wired. changeUi hears
    // the menu's group changes (true: the title group); onClose runs as the menu starts closing.
    Engine::Task<void> OpenAccountMenu(std::function<void(bool)> changeUi, std::function<void()> onClose = {});
    // True once signed in and the success step has run; a refusal shows its dialog.
    Engine::Task<bool> SignInAsync();
    Engine::Task<Title::SignUpResult> SignUpAsync();
    // The new-user flow: sign-up, sign-in, the daily-limit notice, home.
    void OnStart();
    void OpenAccountLoginDialog();
    // Opens the page in the in-app web view; nothing without an address.
    void OpenWebView(WebUrlPage page);
    // Opens the account deletion screen unless it is open; its execute asks once more, then deletes.
    void OpenAccountDelete();
    void Dispose();

private:
    enum class Provider { Google, Apple };
    Engine::Task<void> ProviderSignIn(Provider provider);
    Engine::Task<void> StartNewUser();
    static Engine::Task<void> OpenAccountDeleteCore(std::shared_ptr<bool> alive, Presenter* self);
    static Engine::Task<void> ConfirmDeletion(std::shared_ptr<bool> alive, Presenter* self,
                                              Engine::ObjectRef<UI::Account::AccountDelete> screen,
                                              pb::DeleteUserReasonCode::Enum code, std::string text);
    static Engine::Task<void> ExecuteDeletion(std::shared_ptr<bool> alive, Presenter* self,
                                              Engine::ObjectRef<UI::Account::AccountDelete> screen,
                                              pb::DeleteUserReasonCode::Enum code, std::string text);
    static Engine::Task<void> OpenWebViewCore(std::shared_ptr<bool> alive, Presenter* self, std::string title,
                                              std::string url);
    Engine::Task<UI::DialogLayer*> OpenErrorDialog(std::string body, std::function<void(int)> onAnswer);
    void Keep(AbstractSubLayer* screen);
    void DeleteUserAndGoToTitle();
    void GoHomeFromNewAccount();

    Engine::Guid id_;
    ISceneHandler& sceneHandler_;
    LayerHandler& layerHandler_;
    User::UserModel& userModel_;
    Model& model_;
    AssetHandler* asset_;
    UserPrefs& localData_;
    TemporaryData& temporaryData_;
    const Master::WebUrlRepository& webUrlRepository_;
    VersionCheckService& versionCheckService_;
    SignInStep onSuccessSignIn_;
    SaveData::PromptData::PromptDataAccessor* promptDataAccessor_;

    Engine::CompositeDisposable disposable_;
    std::vector<Engine::ObjectRef<AbstractSubLayer>> opened_;
    Engine::CancellationTokenSource cts_;
    Engine::ObjectRef<UI::Account::AccountMenu> accountMenu_;
    Engine::ObjectRef<UI::Account::AccountLoginDialog> accountLoginDialog_;
    bool disposed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Account
