#include "app/ui/profile/ProfileLinkOpener.h"

#include "engine/platform/Browser.h"
#include "framework/core/R7Debug.h"

namespace Tamsine::UI::Profile {

bool ProfileLinkOpener::Open(const std::string& url) {
    if (url.empty()) return false;
    if (!Engine::Platform::Browser::IsWebAddress(url)) {
        // The address itself is another user's text and stays out of the log.
        Brivel::R7Debug::LogWarning("profile link refused: not an http or https address");
        return false;
    }
    return Engine::Platform::Browser::Instance().OpenURL(url);
}

}  // namespace Tamsine::UI::Profile
