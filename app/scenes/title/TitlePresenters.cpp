// The title's account and settings screens are the account and settings presenters', built per load
// with the scene's id (and the account's with the success hook).

#include <memory>

#include "app/master/MasterHandler.h"
#include "app/network/INetwork.h"
#include "framework/net/GrpcClient.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/scenes/title/TitleScene.h"
#include "app/setting/AccountModel.h"
#include "app/setting/AccountPresenter.h"
#include "app/setting/SettingPresenter.h"
#include "app/user/UserModel.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace Tamsine::Title {

namespace {

// Adapts the account presenter to the scene's interface and owns the model with it, because the
// presenter is built on a reference to that model.
class AccountPresenterOfTitle final : public TitleScene::IAccountPresenter {
public:
    AccountPresenterOfTitle(std::unique_ptr<Account::Model> model, Engine::Guid id, TitleScene& scene,
                            IServiceProvider& services)
        : model(std::move(model)) {
        // The success hook may run after the scene has gone. It therefore checks this reference
        // and, with no scene left, returns a finished task.
        Engine::ObjectRef<TitleScene> self(&scene);
        // Reads this->model, since the parameter of the same name was moved from and is null by
        // now.
        presenter = std::make_unique<Account::Presenter>(
            id, *services.Scene(), *services.Layer(), *services.UserModel(), *this->model, services.Asset(),
            *services.LocalData(), *services.TemporaryData(), services.Master()->WebUrl(), *services.VersionCheck(),
            [self]() -> Engine::Task<void> {
                if (TitleScene* title = self.Get()) return title->OnSuccessSignIn();
                return Engine::Tasks::CompletedTask();
            },
            &services.LocalDbAccessor()->PromptDataAccessor());
    }
    // The presenter's Dispose can be reached twice, once from the scene's disposal list and once
    // from here.
    ~AccountPresenterOfTitle() override { Dispose(); }

    Engine::Task<bool> SignInAsync() override { return presenter->SignInAsync(); }
    Engine::Task<void> OpenAccountMenu(std::function<void(bool)> changeUi, std::function<void()> onClose) override {
        return presenter->OpenAccountMenu(std::move(changeUi), std::move(onClose));
    }
    void Dispose() override {
        if (presenter) presenter->Dispose();
    }

private:
    // Declared before the presenter: members are destroyed in reverse order, so the presenter goes
    // while its model still exists.
    std::unique_ptr<Account::Model> model;
    std::unique_ptr<Account::Presenter> presenter;
};

// Adapts the settings presenter in the same way, but needs neither a model nor a scene reference,
// as there is no success hook.
class SettingPresenterOfTitle final : public TitleScene::ISettingPresenter {
public:
    SettingPresenterOfTitle(Engine::Guid id, IServiceProvider& services)
        : presenter(std::make_unique<Setting::Presenter>(id, *services.Layer(), *services.UserModel(),
                                                         services.Master()->WebUrl(), services.Push(), nullptr,
                                                         *services.LocalData(), services.Asset())) {}
    ~SettingPresenterOfTitle() override { Dispose(); }

    Engine::Task<void> OpenSettingView(bool isTitle) override { return presenter->OpenSettingView(isTitle); }
    void Dispose() override {
        if (presenter) presenter->Dispose();
    }

private:
    std::unique_ptr<Setting::Presenter> presenter;
};

}  // namespace

// The presenter takes the scene id of the moment; SettingPresenter() builds a new one when that id
// changes.
std::shared_ptr<TitleScene::ISettingPresenter> TitleScene::MakeSettingPresenter(TitleScene& scene) {
    return std::make_shared<SettingPresenterOfTitle>(scene.SceneId(), *scene.Provider());
}

std::shared_ptr<TitleScene::IAccountPresenter> TitleScene::MakeAccountPresenter(TitleScene& scene) {
    IServiceProvider& services = *scene.Provider();
    // getClient captures this raw pointer, so the network service has to outlive the account
    // model. The cast in it gives null both without a session and for a client of another type.
    INetwork* network = services.Network();
    // The client at each call, so that a session made after the presenter is seen.
    auto getClient = [network]() { return std::dynamic_pointer_cast<Brivel::Net::GrpcClient>(network->Client()); };
    auto model = std::make_unique<Account::Model>(getClient, *services.UserModel(), *services.LocalData());
    // Ownership of the model passes to the adapter here.
    return std::make_shared<AccountPresenterOfTitle>(std::move(model), scene.SceneId(), scene, services);
}

}  // namespace Tamsine::Title
