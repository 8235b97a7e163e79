#pragma once

// The app's operator as the probes and benchmarks run it against their in-process server.

#include <functional>
#include <memory>

#include "app/application/ApplicationOperator.h"
#include "app/config/ApplicationConfiguration.h"
#include "app/config/ServerConfiguration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "framework/net/GrpcClient.h"
#include "tools/UnaryCallCounter.h"

namespace Tools {

// Builds the operator under a new root kept across scene loads (stored in `root`), with a UI canvas
// and the channel's unary calls counted by `unaryCalls`; initialised, its session open on the
// configuration's default server. `moreChannel`, when given, adds to the channel's options (another
// interceptor, say).
inline std::unique_ptr<Tamsine::ApplicationOperator> StartApplication(
    Engine::ObjectRef<Engine::GameObject>& root, const Tamsine::ApplicationConfiguration& configuration,
    const UnaryCallCounter& unaryCalls,
    std::function<void(Brivel::Net::GrpcChannelOptions&)> moreChannel = {}) {
    root = Engine::GameObject::Create("ApplicationManager");
    Engine::DontDestroyOnLoad(root.Get());
    Engine::Transform* canvas = Engine::GameObject::CreateUI("CanvasRoot", root->transform())->transform();
    Tamsine::ApplicationOperator::Options build;
    build.network.configureChannel = [&unaryCalls, moreChannel](Brivel::Net::GrpcChannelOptions& channel) {
        channel.interceptors.push_back(unaryCalls.CreateFactory());
        if (moreChannel) moreChannel(channel);
    };
    auto app = std::make_unique<Tamsine::ApplicationOperator>(root.Get(), canvas, configuration, std::move(build));
    app->Initialize();
    app->NetworkEntity().CreateSession(configuration.Server()->Default());
    return app;
}

}  // namespace Tools
