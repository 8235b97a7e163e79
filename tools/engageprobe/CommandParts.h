#pragma once

// What the probe's command groups share: their argument check and the app's server client for a
// model.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "app/application/ApplicationOperator.h"
#include "framework/net/GrpcClient.h"
#include "tools/engageprobe/ProbeContext.h"

namespace EngageProbe {

// BadLine unless `COMMAND SUB` has exactly `count` arguments after it.
inline void ArgumentsAre(const Words& words, const std::string& command, std::size_t count) {
    if (words.size() == count + 2) return;
    const std::string sub = words.size() > 1 ? words[1] : std::string();
    throw BadLine{command + " " + sub + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s")};
}

// A model's client getter: the app's current server client, as the app hands it to its models.
inline std::function<std::shared_ptr<Brivel::Net::GrpcClient>()> ServerClientGetter(const ProbeContext& context) {
    return [network = &context.app.NetworkEntity()]() -> std::shared_ptr<Brivel::Net::GrpcClient> {
        return std::dynamic_pointer_cast<Brivel::Net::GrpcClient>(network->Client());
    };
}

}  // namespace EngageProbe
