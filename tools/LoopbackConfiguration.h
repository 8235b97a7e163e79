#pragma once

#include <memory>

#include "app/config/ApplicationConfiguration.h"
#include "app/config/ServerConfiguration.h"
#include "engine/core/Exceptions.h"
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

}  // namespace Tools
