/*
 * Opens the settings page and the cache-clear page through the layer handler and answers their
 * button streams with a browser address or with a cache clear and its toast. The subscriptions
 * live in the shared disposable_, which is also handed to the layer handler with each page, so
 * Dispose ends them together. Continuations and stream callbacks hold their own copy of alive_ and
 * test it before touching the presenter, because they can run after it is gone.
 */
#include "app/setting/SettingPresenter.h"

#include <string>

#include "app/asset/facade/AssetHandler.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/WebUrlRepository.h"
#include "app/setting/SettingView.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/user/UserModel.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/platform/Browser.h"

namespace Tamsine::Setting {

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, User::UserModel& userModel,
                     const Master::WebUrlRepository& webUrlRepository, PushService* pushService, Model* model,
                     UserPrefs& localData, AssetHandler* asset)
    : id_(id), layerHandler_(layerHandler), userModel_(userModel), webUrlRepository_(webUrlRepository),
      pushService_(pushService), model_(model), localData_(localData), asset_(asset) {
    // The page builders have to be registered before a page is opened; constructing further
    // presenters is harmless because paths already registered are skipped.
    UI::Setting::SettingTemplates::Register();
}

Presenter::~Presenter() {
    // The flag drops only after Dispose, so callbacks fired while disposing still find a usable
    // presenter. Copies of the pointer keep the flag itself readable afterwards.
    Dispose();
    *alive_ = false;
}

void Presenter::Dispose() {
    // An explicit Dispose followed by the destructor runs the teardown once.
    if (disposed_) return;
    disposed_ = true;
    disposable_->Dispose();
    if (!cts_.IsCancellationRequested()) cts_.Cancel();
    accountLinkPageOpen_ = false;
    closedSubject_.OnCompleted();
    openBlockedUserListSubject_.OnCompleted();
    accountDeleteSubject_.OnCompleted();
}

bool Presenter::IsOpen() const { return settingView_.Get() != nullptr; }

void Presenter::Close() {
    // The reference is cleared as soon as the page starts closing, so a second call during the
    // close does nothing.
    if (UI::Setting::SettingView* view = settingView_.Get()) view->Close(false);
}

void Presenter::OpenAccountLinkPage() {
    // Once disposed, the flag can no longer become true.
    if (!disposed_) accountLinkPageOpen_ = true;
}

void Presenter::CloseAccountLinkPage() { accountLinkPageOpen_ = false; }

Engine::Task<void> Presenter::OpenSettingView(bool isTitle) {
    auto alive = alive_;
    Engine::Task<UI::Setting::SettingView*> opening =
        layerHandler_.AddFirstAsync<UI::Setting::SettingView>(LayerType::Middle, SubLayerType::Setting, disposable_);
    UI::Setting::SettingView* view = co_await opening;
    // The presenter may have been destroyed during the await, so the local copy is tested before
    // any member is used. A null view ends the flow quietly too.
    if (!*alive || !view) co_return;
    settingView_ = view;
    // The page counts as closed from the start of its close; the stream fires at its end.
    disposable_->Add(view->ClosingObservable().Subscribe([this, alive](bool closing) {
        if (!*alive) return;
        settingView_ = nullptr;
        if (!closing) closedSubject_.OnNext(Engine::Rx::Unit{});
    }));
    view->SetUp(isTitle);
    // Makes one handler per page, with the page captured by value: the terms row, for example,
    // ends in OpenWebView(WebUrlPage::TermsOfService).
    auto web = [this, alive](WebUrlPage page) {
        return [this, alive, page](Engine::Rx::Unit) {
            if (*alive) OpenWebView(page);
        };
    };
    disposable_->Add(view->OpenTermsObs().Subscribe(web(WebUrlPage::TermsOfService)));
    disposable_->Add(view->OpenPrivacyPolicyObs().Subscribe(web(WebUrlPage::PrivacyPolicy)));
    disposable_->Add(view->OpenLicenseObs().Subscribe(web(WebUrlPage::License)));
    disposable_->Add(view->OpenGuidelineObs().Subscribe(web(WebUrlPage::Guideline)));
    disposable_->Add(view->OpenContactObs().Subscribe(web(WebUrlPage::Contact)));
    disposable_->Add(view->OpenReviewObs().Subscribe([this, alive](Engine::Rx::Unit) {
        if (*alive) OpenWebBrowser(WebUrlPage::GoogleReview);
    }));
    disposable_->Add(view->OpenCacheClearObs().Subscribe([this, alive](Engine::Rx::Unit) {
        if (*alive) OpenCacheClearView();
    }));
}

void Presenter::OpenCacheClearView() {
    // The presenter and the flag are parameters, not captures: parameters are copied into the
    // coroutine frame, while captures would die with the temporary lambda at the end of this
    // statement, before the await resumes.
    [](Presenter* self, std::shared_ptr<bool> alive) -> Engine::Task<void> {
        Engine::Task<UI::Setting::SettingCashClearView*> opening =
            self->layerHandler_.AddFirstAsync<UI::Setting::SettingCashClearView>(
                LayerType::Middle, SubLayerType::SettingCashClear, self->disposable_);
        UI::Setting::SettingCashClearView* view = co_await opening;
        if (!*alive || !view) co_return;
        self->disposable_->Add(view->CacheClearObs().Subscribe([self, alive](Engine::Rx::Unit) {
            if (*alive) self->ClearCache().Forget();
        }));
    }(this, alive_).Forget();
}

Engine::Task<void> Presenter::ClearCache() {
    auto alive = alive_;
    // Stays false without an asset handler, so a null asset_ leads to the failure toast.
    bool cleared = false;
    if (asset_) {
        Engine::Task<bool> clearing = asset_->CacheClear(cts_.Token());
        cleared = co_await clearing;
    }
    if (!*alive) co_return;
    layerHandler_.AddTopToast(cleared ? "キャッシュクリアを行いました" : "キャッシュクリアに失敗しました", 1.5f).Forget();
}

void Presenter::OpenWebView(WebUrlPage page) {
    std::string url;
    if (!webUrlRepository_.TryGet(page, url) || url.empty()) return;
    // The contact page swaps the plain address for one built from the account's ids and the
    // locally stored user name; the lookup above must still have succeeded first.
    if (page == WebUrlPage::Contact) {
        const auto& account = userModel_.AccountEntity;
        url = webUrlRepository_.GetUrlWithUserInfo(page, account.Mid(), account.UserId(),
                                                   localData_.GetString(LocalSaveKey::UserName));
    }
    Engine::Platform::Browser::Instance().OpenURL(url);
}

void Presenter::OpenWebBrowser(WebUrlPage page) {
    std::string url;
    if (webUrlRepository_.TryGet(page, url) && !url.empty()) Engine::Platform::Browser::Instance().OpenURL(url);
}

}  // namespace Tamsine::Setting
