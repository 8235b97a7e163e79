#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/config/ServerConfiguration.h"
#include "app/network/INetwork.h"
#include "app/network/NetworkHeaderReceiver.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"

namespace Brivel::Net {
class GrpcClient;
struct GrpcChannelOptions;
}  // namespace Brivel::Net

namespace Tamsine {

class IFadeHandler;

struct NetworkSessionSettings {
    NetworkSessionSettings() = default;

    // The whole-request timeout of each session's HTTP client, and the time limit of every unary
    // call of its client core (streams have none).
    std::chrono::milliseconds requestTimeLimit{10000};
    // Runs on each session's channel options before its core opens (a tool's recorder of the
    // calls that go out).
    std::function<void(Brivel::Net::GrpcChannelOptions&)> configureChannel;
};

// The app's connection to one game server at a time. CreateSession opens a session for a server
// record: an HTTP client, a client core on the record's API address, and the wiring of the core's
// loading flag, response metadata, cookies and error streams to the rest of the app. Clear ends
// it. The session sends no call itself; features reach the server through GetClientEntity.
//
// The clients it hands out are shared: whoever still holds one after Clear holds a closed HTTP
// client (every request fails at once) or a shut-down core (every call ends cancelled).
// Subscribers may end or replace the session from inside any publication of it. The fade handler
// must outlive this object. Main thread only.
class NetworkHandler final : public INetwork {
public:
    static constexpr std::string_view NetworkLogFormat = "[nlog] {0}";
    static constexpr double MaintenanceTimeoutSeconds = 10;

    // Throws ArgumentNullException without a configuration.
    NetworkHandler(std::shared_ptr<const ServerConfiguration> configuration, IFadeHandler& fadeHandler,
                   NetworkSessionSettings settings = {});
    ~NetworkHandler() override;
    NetworkHandler(const NetworkHandler&) = delete;
    NetworkHandler& operator=(const NetworkHandler&) = delete;

    bool IsReady() const override { return clientEntity != nullptr; }
    std::shared_ptr<Brivel::Net::IGrpcClient> Client() const override;
    std::shared_ptr<Engine::Net::HttpClient> HttpClient() const override { return httpClient; }
    INetworkHeaderReceiver& HeaderReceiver() override { return HeaderReceiverEntity; }
    const std::vector<ServerConfiguration::Server>& Servers() const override { return configuration->List(); }
    std::optional<std::string> CurrentAssetServerName() const override;
    // Ends the current session first. Throws ObjectDisposedException after Dispose.
    void CreateSession(const ServerConfiguration::Server& server) override;
    // Unknown without a session; otherwise Valid one frame later. The arguments are not used.
    Engine::Task<VersionStatus> StartUpAsync(std::string appVersion, bool isRegistered,
                                             Engine::CancellationToken token) override;
    // A plain GET of the latest record's maintenance address for this platform: Valid for a 2xx
    // answer, Error when `token` was cancelled, None otherwise (no address, no session yet, any
    // other answer or failure).
    Engine::Task<MaintenanceStatus> CheckMaintenanceAsync(Engine::CancellationToken token) override;
    Engine::Rx::Observable<ErrorPointer> SystemErrorObservable() const override { return systemErrorSubject; }
    Engine::Rx::Observable<ErrorPointer> ControllableErrorObservable() const override {
        return controllableErrorSubject;
    }

    // The latest record's name; nothing before the first session. Clear keeps it.
    std::optional<std::string> CurrentServerName() const;
    // Each new session's HTTP client. Clear publishes nothing.
    Engine::Rx::Observable<std::shared_ptr<Engine::Net::HttpClient>> ChangeHttpClientObservable() const {
        return httpClientSubject;
    }
    // The current server's name ("" before the first session): the current value first, then
    // each change.
    Engine::Rx::ReadOnlyReactiveProperty<std::string> ServerNameProperty() const { return serverNameProperty; }
    // Each new session's content-server address, then its localisation-sheet address.
    Engine::Rx::Observable<std::string> UpdateAssetUrl() const { return updateAssetUrl; }
    Engine::Rx::Observable<std::string> UpdateLocalizeCsvUrl() const { return updateLocalizeCsvUrl; }
    // The current session's core, or null.
    std::shared_ptr<Brivel::Net::GrpcClient> GetClientEntity() const { return clientEntity; }

    // Ends the current session: its subscriptions, the loading indicator it holds, its core (shut
    // down, pending calls cancelled) and its HTTP client (closed).
    void Clear();
    // Clear, then ends the error streams, the asset-address stream and the receiver. Idempotent.
    void Dispose();
    // The core's queue controls; nothing without a session.
    void PauseRequest(bool pause);
    void ResumeError(std::uint64_t id);
    void ClearRequest();
    // Follows the core's loading flag: opens the indicator once when it turns on, closes it when
    // it turns off.
    void SetConnecting(bool use);

    NetworkHeaderReceiver HeaderReceiverEntity;

private:
    // The API address the core opens its channel on: none for a secure record whose address is
    // plain http.
    static std::string SessionApiAddress(const ServerConfiguration::Server& server);
    void Subscribe(std::uint64_t session);
    bool IsSession(std::uint64_t session) const { return !disposed && session == sessionNumber; }

    std::shared_ptr<Engine::Net::HttpClient> httpClient;
    std::shared_ptr<const ServerConfiguration> configuration;
    IFadeHandler& fadeHandler;
    Engine::CompositeDisposable disposable;
    std::shared_ptr<Brivel::Net::GrpcClient> clientEntity;
    bool useConnecting = false;
    std::optional<ServerConfiguration::Server> currentServer;
    Engine::Rx::Subject<std::shared_ptr<Engine::Net::HttpClient>> httpClientSubject;
    Engine::Rx::ReactiveProperty<std::string> serverNameProperty;
    Engine::Rx::Subject<ErrorPointer> systemErrorSubject;
    Engine::Rx::Subject<ErrorPointer> controllableErrorSubject;
    Engine::Rx::Subject<std::string> updateAssetUrl;
    Engine::Rx::Subject<std::string> updateLocalizeCsvUrl;

    NetworkSessionSettings settings;
    // Counts sessions begun and ended, so work of an ended session that still runs can tell.
    std::uint64_t sessionNumber = 0;
    bool disposed = false;
};

}  // namespace Tamsine
