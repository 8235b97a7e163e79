#pragma once

#include <memory>

#include "app/define/WebUrlPage.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class AssetHandler;
class LayerHandler;
class PushService;
class UserPrefs;
namespace Master {
class WebUrlRepository;
}
namespace UI::Setting {
class SettingView;
}
namespace User {
class UserModel;
}
}  // namespace Tamsine

namespace Tamsine::Setting {

class Model;

// The settings flows of a scene. The title's settings page offers the web pages and the cache
// clear only. Pages it opened close with it. Main thread.
class Presenter {
public:
    // `model` may be null when only the title's page is used; `asset` (null: the cache clear
    // fails) owns the cache of downloaded content packages.
    Presenter(Engine::Guid id, LayerHandler& layerHandler, User::UserModel& userModel,
              const Master::WebUrlRepository& webUrlRepository, PushService* pushService, Model* model,
              UserPrefs& localData, AssetHandler* asset = nullptr);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id_; }

    // Opens the top page on the Middle layer (nothing when it is open) and completes once it is wired.
    Engine::Task<void> OpenSettingView(bool isTitle);
    // Whether the top page is open.
    bool IsOpen() const;
    // Closes the open top page as its back button would; ClosedObservable fires at its end.
    void Close();
    // Fires when the top page has closed.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject_; }

    // Opens the account page (user id, link status, linking, deletion).
    void OpenAccountLinkPage();
    bool IsAccountLinkPageOpen() const { return accountLinkPageOpen_; }
    void CloseAccountLinkPage();

    // The blocked-user list and the account deletion asked for from the pages.
    Engine::Rx::Observable<Engine::Rx::Unit> OpenBlockedUserListObs() const { return openBlockedUserListSubject_; }
    Engine::Rx::Observable<Engine::Rx::Unit> AccountDeleteObs() const { return accountDeleteSubject_; }

    // Closes what it opened and ends its streams.
    void Dispose();

private:
    void OpenCacheClearView();
    // The page's address in the browser; the contact page's with the user's details.
    void OpenWebView(WebUrlPage page);
    void OpenWebBrowser(WebUrlPage page);
    Engine::Task<void> ClearCache();

    Engine::Guid id_;
    LayerHandler& layerHandler_;
    User::UserModel& userModel_;
    const Master::WebUrlRepository& webUrlRepository_;
    PushService* pushService_;
    Model* model_;
    UserPrefs& localData_;
    AssetHandler* asset_;
    std::shared_ptr<Engine::CompositeDisposable> disposable_ = std::make_shared<Engine::CompositeDisposable>();
    Engine::CancellationTokenSource cts_;
    Engine::ObjectRef<UI::Setting::SettingView> settingView_;
    bool accountLinkPageOpen_ = false;
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject_;
    Engine::Rx::Subject<Engine::Rx::Unit> openBlockedUserListSubject_;
    Engine::Rx::Subject<Engine::Rx::Unit> accountDeleteSubject_;
    bool disposed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Setting
