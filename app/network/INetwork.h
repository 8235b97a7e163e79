#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config/ServerConfiguration.h"
#include "app/network/MaintenanceStatus.h"
#include "app/utility/device/VersionStatus.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/net/GrpcClientException.h"

namespace Engine::Net {
class HttpClient;
}

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine {

class INetworkHeaderReceiver;

// The network session as scenes, features and the uploader see it.
class INetwork {
public:
    using ErrorPointer = std::shared_ptr<const Brivel::Net::GrpcClientException>;

    virtual ~INetwork() = default;

    // A client core exists.
    virtual bool IsReady() const = 0;
    // The current session's client core, or null.
    virtual std::shared_ptr<Brivel::Net::IGrpcClient> Client() const = 0;
    // The current session's HTTP client, or null.
    virtual std::shared_ptr<Engine::Net::HttpClient> HttpClient() const = 0;
    virtual INetworkHeaderReceiver& HeaderReceiver() = 0;
    // The configuration's server records in their order.
    virtual const std::vector<ServerConfiguration::Server>& Servers() const = 0;
    // The latest session's content-server address; nothing before the first session.
    virtual std::optional<std::string> CurrentAssetServerName() const = 0;
    virtual void CreateSession(const ServerConfiguration::Server& server) = 0;
    virtual Engine::Task<VersionStatus> StartUpAsync(std::string appVersion, bool isRegistered,
                                                     Engine::CancellationToken token) = 0;
    virtual Engine::Task<MaintenanceStatus> CheckMaintenanceAsync(Engine::CancellationToken token) = 0;
    virtual Engine::Rx::Observable<ErrorPointer> SystemErrorObservable() const = 0;
    virtual Engine::Rx::Observable<ErrorPointer> ControllableErrorObservable() const = 0;
};

}  // namespace Tamsine
