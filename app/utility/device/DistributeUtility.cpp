/*
 * Builds the distribution page address for a build variant and opens it in the browser.
 * GetDistributePageUrl picks the variant's pattern from a fixed table, fills in the name of the
 * running platform and joins the result to the configured base path.
 */
#include "app/utility/device/DistributeUtility.h"

#include "engine/core/Settings.h"
#include "engine/core/SystemInfo.h"
#include "engine/platform/Browser.h"

namespace Tamsine {

std::string DistributeUtility::Path() { return Engine::Settings::GetOr("DistributePath", ""); }

const std::map<ClientBuildKey, std::string>& DistributeUtility::ProjectNameDict() {
    static const std::map<ClientBuildKey, std::string> names{
        {ClientBuildKey::Develop, "Tamsine-{0}-Dev"},     {ClientBuildKey::Daily, "Tamsine-{0}-Day"},
        {ClientBuildKey::Beta, "plumetta-{0}-Beta"},      {ClientBuildKey::Purchase, "plumetta-{0}-Billing"},
        {ClientBuildKey::Production, "plumetta-{0}"},
    };
    return names;
}

std::string DistributeUtility::PlatformName() {
    switch (Engine::SystemInfo::platform()) {
        case Engine::RuntimePlatform::IPhonePlayer: return "iOS";
        case Engine::RuntimePlatform::Android: return "Android";
        default: return "";
    }
}

std::string DistributeUtility::GetDistributePageUrl(ClientBuildKey buildKey) {
    const auto& names = ProjectNameDict();
    const auto found = names.find(buildKey);
    // at throws for a missing key, so the Production entry must stay in the table for this
    // fallback to work.
    std::string pattern = found != names.end() ? found->second : names.at(ClientBuildKey::Production);
    const std::string platform = PlatformName();
    // The search resumes after the inserted name, so inserted text is not scanned again: with
    // "Android" put in at index 8, it goes on from 15.
    for (std::size_t at = pattern.find("{0}"); at != std::string::npos; at = pattern.find("{0}", at + platform.size()))
        pattern.replace(at, 3, platform);
    return Path() + "/" + pattern;
}

void DistributeUtility::OpenDistributePage(ClientBuildKey buildKey) {
    if (Engine::SystemInfo::isEditor()) return;
    Engine::Platform::Browser::Instance().OpenURL(GetDistributePageUrl(buildKey));
}

}  // namespace Tamsine
