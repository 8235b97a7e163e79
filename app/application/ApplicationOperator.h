#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/config/ApplicationConfiguration.h"
#include "app/master/MasterHandler.h"
#include "app/network/NetworkHandler.h"
#include "framework/asset/LoadException.h"
#include "app/system/BuildInformation.h"
#include "app/system/IServiceProvider.h"
#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/auth.pb.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine {

class AbstractSubLayer;
class ApplicationErrorProcessor;
class LocalCacheLoader;
class PushAnalyticsCore;
class SceneHandler;
class UIConfiguration;

// The composition root of the app: builds every application-wide service in a fixed order, wires
// the streams between them, installs the widgets' static hooks, shows the splash screen, and hands
// the services to the scenes. It routes the back key, pause, focus, unobserved task exceptions and
// the end of the process, and owns the app-wide reactions (the user's id, push token and language,
// refused token refreshes, identity-provider errors, scene changes). Built once; main thread only.
class ApplicationOperator final : public IApplicationProvider {
public:
    // What tests and tools put in place of a part of the real wiring; the defaults build the app.
    struct Options {
        Options() = default;
        // The network session's timeouts and channel set-up.
        NetworkSessionSettings network;
        // Builds the master handler in place of the app's own (a tool's recorder of its loads).
        std::function<std::unique_ptr<MasterHandler>(MasterHandler::ClientGetter getClient,
                                                     LocalCacheLoader* localCache, UserPrefs* localData,
                                                     std::shared_ptr<const WebUrlConfiguration> webUrl)>
            makeMaster;
    };

    ApplicationOperator(Engine::GameObject* managerObject, Engine::Transform* canvasRoot,
                        const ApplicationConfiguration& configuration, Options options = {});
    ~ApplicationOperator() override;
    ApplicationOperator(const ApplicationOperator&) = delete;
    ApplicationOperator& operator=(const ApplicationOperator&) = delete;

    // ---- the service provider
    bool BackKeyIgnore() const override { return backKeyIgnore; }
    void SetBackKeyIgnore(bool ignore) override;
    BuildInformation Build() const override { return build; }
    ISceneHandler* Scene() override;
    LayerHandler* Layer() override { return layer.get(); }
    INetwork* Network() override;
    AssetHandler* Asset() override { return asset.get(); }
    Audio::AudioPlayer* Audio() override { return audio.get(); }
    LocalizeService* Localize() override { return localize.get(); }
    PushService* Push() override { return push.get(); }
    UserPrefs* LocalData() override { return localData.get(); }
    Tamsine::TemporaryData* TemporaryData() override { return temporaryData.get(); }
    SaveData::LocalDbAccessor* LocalDbAccessor() override { return localDbAccessor.get(); }
    MasterHandler* Master() override { return master.get(); }
    User::UserModel* UserModel() override { return userModel.get(); }
    Tamsine::AwsFileUploader* AwsFileUploader() override { return awsFileUploader.get(); }
    HashTag::HashTagService* HashTag() override { return hashTag.get(); }
    ItemDetail::ItemDetailService* ItemDetail() override { return itemDetail.get(); }
    LocalAssetService* LocalAsset() override { return localAsset.get(); }
    VersionCheckService* VersionCheck() override;
    // Publishes one event on the quit stream, which ends the process.
    void ApplicationQuit() override;

    // ---- for the application root
    SceneHandler& SceneEntity() { return *sceneEntity; }
    NetworkHandler& NetworkEntity() { return *networkEntity; }
    Engine::Rx::Observable<Engine::Rx::Unit> ApplicationQuitObservable() const { return applicationQuitSubject; }
    // Starts the push and analytics client.
    void Initialize();
    void OnBack();
    void ApplicationPause(bool paused);
    // Runs as a task on the main loop; see the focus reaction.
    void ApplicationFocus(bool hasFocus);
    void OnUnobservedTaskException(std::exception_ptr exception);
    // Cancels the operator's token, then disposes every registered service and subscription in the
    // order of registration. Idempotent.
    void Dispose();

    // ---- records
    // The names of what is registered for disposal, in registration (and disposal) order.
    std::vector<std::string> DisposalOrder() const;
    bool IsDisposed() const { return disposed; }
    const std::shared_ptr<PushAnalyticsCore>& PushAnalytics() const { return pushAnalyticsCore; }
    ApplicationErrorProcessor* ErrorProcessor() { return errorProcessor.get(); }
    Engine::CancellationToken CancellationToken() const { return cancellationTokenSource.Token(); }

private:
    struct Registration {
        std::string name;
        Engine::Disposable disposable;
    };

    // The 29 construction steps.
    void Construct(Engine::Transform* canvasRoot, const ApplicationConfiguration& configuration, Options options);
    // Destroys the services, each before what it borrows.
    void ReleaseServices();
    // Adds to the registrations (disposed at once after Dispose); tied ones also end with the
    // manager's object.
    void Register(std::string name, Engine::Disposable disposable, bool tied = false);
    template <class T>
    void RegisterService(std::string name, T* service, bool tied = false);
    void WireSubscriptions();
    void InstallStaticHooks(const UIConfiguration& ui);
    void ShowSplashScreen();
    static Engine::Task<void> ShowSplashScreenAsync(std::shared_ptr<bool> alive, ApplicationOperator* self);

    // The reactions.
    void UpdateMid(const std::string& mid);
    void UpdateFcmToken(const std::string& token);
    void UpdateLanguageCode(const std::string& code);
    void ChangedScene(SceneType sceneType);
    void OnRefreshAccessToken(pb::RefreshAccessTokenResponse::ResultType resultType);
    void OnAuthProviderError(int errorCode);
    static Engine::Task<void> ApplicationFocusAsync(std::shared_ptr<bool> alive, ApplicationOperator* self,
                                                    bool hasFocus);
    static Engine::Task<void> FocusGainedAsync(std::shared_ptr<bool> alive, ApplicationOperator* self);
    static Engine::Task<void> OnRefreshAccessTokenAsync(std::shared_ptr<bool> alive, ApplicationOperator* self,
                                                        pb::RefreshAccessTokenResponse::ResultType resultType);
    static Engine::Task<void> OnAuthProviderErrorAsync(std::shared_ptr<bool> alive, ApplicationOperator* self,
                                                       int errorCode);
    static Engine::Task<void> OpenForceUpdateDialogAsync(std::shared_ptr<bool> alive, ApplicationOperator* self);
    // The error processor's handlers of the routed streams.
    void OnNetworkSystemError(const INetwork::ErrorPointer& exception);
    void OnNetworkControllableError(const INetwork::ErrorPointer& exception);
    void OnAssetLoadError(const Brivel::Asset::LoadException& error);
    // Registers an open sub-layer: disposing closes it at once.
    void RegisterSubLayer(std::string name, AbstractSubLayer* subLayer);

    bool backKeyIgnore = false;
    BuildInformation build;
    std::unique_ptr<SceneHandler> sceneEntity;
    std::unique_ptr<NetworkHandler> networkEntity;
    std::unique_ptr<LayerHandler> layer;
    std::unique_ptr<AssetHandler> asset;
    std::shared_ptr<Audio::AudioPlayer> audio;
    std::unique_ptr<MasterHandler> master;
    std::unique_ptr<LocalizeService> localize;
    std::unique_ptr<PushService> push;
    std::unique_ptr<UserPrefs> localData;
    std::unique_ptr<Tamsine::TemporaryData> temporaryData;
    std::unique_ptr<SaveData::LocalDbAccessor> localDbAccessor;
    std::unique_ptr<User::UserModel> userModel;
    std::unique_ptr<Tamsine::AwsFileUploader> awsFileUploader;
    std::unique_ptr<HashTag::HashTagService> hashTag;
    std::unique_ptr<ItemDetail::ItemDetailService> itemDetail;
    std::unique_ptr<LocalAssetService> localAsset;
    std::unique_ptr<VersionCheckService> versionCheck;
    std::shared_ptr<PushAnalyticsCore> pushAnalyticsCore;
    std::unique_ptr<ApplicationErrorProcessor> errorProcessor;
    Engine::DateTime unfocusTime = Engine::DateTime::MinValue;
    std::vector<Registration> disposables;
    bool disposablesDisposed = false;
    Engine::CancellationTokenSource cancellationTokenSource;
    Engine::Rx::Subject<Engine::Rx::Unit> applicationQuitSubject;

    Engine::ObjectRef<Engine::GameObject> managerObject;
    Engine::CompositeDisposable tiedToRoot;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine
