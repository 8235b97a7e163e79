#pragma once

#include <memory>
#include <optional>

#include "app/system/BuildInformation.h"
#include "app/system/IServiceProvider.h"
#include "engine/core/Guid.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/core/TimeLogger.h"
#include "framework/scene/AbstractScene.h"

namespace Tamsine {

// The base of every scene of the app. Each load gets a fresh identifier and cancellation source;
// what a scene collects in Disposable ends with its unload. Services are read from the provider
// at each call, never kept.
class AbstractScene : public Brivel::SceneManagement::AbstractScene<IApplicationProvider*> {
protected:
    AbstractScene() = default;

    void SetParameter(std::shared_ptr<Brivel::Stopwatch> sw, IApplicationProvider* appProvider) override;
    // Derived scenes run this first when they override it.
    Engine::Task<bool> Load(const Brivel::SceneManagement::SceneArgs& args) override;
    // Derived scenes run this when they override it.
    Engine::Task<void> Unload() override;
    // What the scene still holds ends while the derived scene is whole; derived scenes run this
    // when they override it.
    void OnDestroy() override;

    // Whether the device has a network connection. Without one it shows the no-connection dialog
    // on the System layer and waits up to 5 s, 300 ms and 5 s again for the connection to return,
    // then closes the dialogs it opened and reports the state. While the device stays offline a
    // closed no-connection dialog comes back. A cancelled token shortens the waits.
    Engine::Task<bool> CheckNetworkAsync(Engine::CancellationToken token);

    const Engine::Guid& SceneId() const { return sceneId; }
    Engine::CompositeDisposable& Disposable() { return disposable; }
    Engine::CancellationToken CancellationToken() const;
    const Brivel::TimeLogger& Logger() const { return *logger; }
    bool BackKeyIgnore() const { return provider->BackKeyIgnore(); }
    void SetBackKeyIgnore(bool ignore) { provider->SetBackKeyIgnore(ignore); }
    IServiceProvider* Provider() const { return provider; }
    BuildInformation Build() const { return provider->Build(); }
    ISceneHandler* Scene() const { return provider->Scene(); }
    LayerHandler* Layer() const { return provider->Layer(); }
    INetwork* Network() const { return provider->Network(); }
    AssetHandler* Asset() const { return provider->Asset(); }
    LocalizeService* Localize() const { return provider->Localize(); }
    PushService* Push() const { return provider->Push(); }
    UserPrefs* LocalData() const { return provider->LocalData(); }
    Tamsine::TemporaryData* TemporaryData() const { return provider->TemporaryData(); }
    SaveData::LocalDbAccessor* LocalDbAccessor() const { return provider->LocalDbAccessor(); }
    User::UserModel* UserModel() const { return provider->UserModel(); }

private:
    IApplicationProvider* provider = nullptr;
    Engine::Guid sceneId;
    Engine::CompositeDisposable disposable;
    std::optional<Engine::CancellationTokenSource> cancellationTokenSource;
    std::optional<Brivel::TimeLogger> logger;
};

}  // namespace Tamsine
