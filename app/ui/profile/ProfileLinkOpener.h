#pragma once

#include <string>

namespace Tamsine::UI::Profile {

// Opens a profile link in the device browser. A link is another user's text: only an absolute
// http or https address with a host is opened, anything else is refused with a warning.
class ProfileLinkOpener {
public:
    // Whether the browser took the address.
    static bool Open(const std::string& url);
};

}  // namespace Tamsine::UI::Profile
