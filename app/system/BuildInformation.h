#pragma once

#include <string>
#include <utility>

#include "app/define/ClientBuildKey.h"

namespace Tamsine {

// The running build.
struct BuildInformation {
    ClientBuildKey Key = ClientBuildKey::Production;
    std::string Number;
    std::string Branch;
    bool EnableLoginScene = false;

    BuildInformation() = default;
    BuildInformation(std::string number, ClientBuildKey key, std::string branch, bool enableLoginScene)
        : Key(key), Number(std::move(number)), Branch(std::move(branch)), EnableLoginScene(enableLoginScene) {}

    // No build of this app counts as a development build, whatever its key.
    bool IsDevelop() const { return false; }
};

}  // namespace Tamsine
