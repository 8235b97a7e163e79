#pragma once

#include <string>
#include <vector>

#include "framework/asset/ManifestType.h"

namespace Brivel::Asset {

// One entry of the routes document.
struct ManifestItem {
    ManifestType type = ManifestType::Default;
    std::string hash;                  // the build's folder; an entry without one is ignored
    std::string version;               // Version entries: the app version served, compared exactly
    std::vector<std::string> targets;  // Fixed entries: the packages taken from this build

    ManifestType Type() const { return type; }
    const std::string& Hash() const { return hash; }
    const std::string& Version() const { return version; }
    const std::vector<std::string>& Targets() const { return targets; }
};

}  // namespace Brivel::Asset
