#pragma once

#include <map>
#include <string>

#include "app/define/ClientBuildKey.h"

namespace Tamsine {

// The test-build distribution service's page of each build variant, opened from the developer
// login scene.
class DistributeUtility {
public:
    // The base address of its app pages: the setting "DistributePath".
    static std::string Path();
    // "{0}" stands for the platform name.
    static const std::map<ClientBuildKey, std::string>& ProjectNameDict();
    // "iOS" on iPhone, "Android" on Android (this build), else empty.
    static std::string PlatformName();
    // Path, "/", and the variant's pattern (Production's for a variant without one) filled in.
    static std::string GetDistributePageUrl(ClientBuildKey buildKey);
    // Opens it in the browser; nothing in the editor.
    static void OpenDistributePage(ClientBuildKey buildKey);
    static void CheckForUpdate() {}
};

}  // namespace Tamsine
