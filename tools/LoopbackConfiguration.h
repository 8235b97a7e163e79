#pragma once

#include <memory>

#include "app/config/ApplicationConfiguration.h"
#include "app/config/ServerConfiguration.h"
#include "engine/core/Exceptions.h"
#include "engine/core/SystemInfo.h"
#include "localserver/Server.h"

namespace Tools {

// The app's configuration with its server record pointing at a local server on loopback.
inline Tamsine::ApplicationConfiguration LoopbackConfiguration(const LocalServer::Server& server) {
    auto configuration = Tamsine::ApplicationConfiguration::Load();
    if (!configuration.Server() || configuration.Server()->List().empty())
        throw Engine::InvalidOperationException("the configuration has no server record");
    configuration.SetServer(std::make_shared<const Tamsine::ServerConfiguration>(
        configuration.Server()->WithDefaultAddresses("http://" + server.grpcTarget(), server.httpBaseUrl())));
    return configuration;
}

// The same for the app's own content facade, as scripts/run starts the app: the content address
// ends with "/", and the desktop's platform folder is the one the local server's content builds
// carry.
inline Tamsine::ApplicationConfiguration LoopbackContentConfiguration(const LocalServer::Server& server) {
    Engine::SystemInfo::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
    auto configuration = LoopbackConfiguration(server);
    configuration.SetServer(std::make_shared<const Tamsine::ServerConfiguration>(
        configuration.Server()->WithDefaultAddresses(std::nullopt, server.httpBaseUrl() + "/")));
    return configuration;
}

}  // namespace Tools
