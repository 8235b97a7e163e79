#pragma once

#include <string>
#include <string_view>

namespace Tamsine {

// Which addresses a GIF of another user's post may load from: the setting "GifHosts", a comma
// list of "host[:port]" (the port defaulting to the scheme's), or by default the host of the GIF
// service ("GifBaseUrl") and the hosts of the image addresses the service itself has handed out.
// An address must also have GifBaseUrl's scheme. Main thread.
class GifHosts {
public:
    // Under the current settings.
    static bool IsAllowed(std::string_view url);
    // Under the given GIF service address and GifHosts setting (empty: the default list).
    static bool IsAllowed(std::string_view url, std::string_view baseUrl, std::string_view hostsSetting);
    // An image address from a reply of the GIF service: its host joins the default list when it
    // has the service's scheme. Learned hosts are stored in the preferences (at most 32), so they
    // hold in later runs too.
    static void NoteServiceAddress(std::string_view url);
    // Forgets the hosts learned from replies, stored ones too.
    static void ResetLearned();
};

}  // namespace Tamsine
