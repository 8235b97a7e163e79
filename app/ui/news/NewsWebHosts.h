#pragma once

#include <string_view>

namespace Tamsine::UI::News {

// Which web addresses a news item may load as its body or fill with the user's ids: whole http or
// https addresses with a host and, when the setting "NewsWebHosts" (a comma list of host names) is
// set, only those whose host is on the list. Host names compare without case; a port in the
// address does not matter. Main thread.
class NewsWebHosts {
public:
    static constexpr std::string_view SettingName = "NewsWebHosts";

    // Under the current setting.
    static bool Allows(std::string_view url);
    // Under the given setting (empty or blank: any host).
    static bool Allows(std::string_view url, std::string_view hostsSetting);
    // Whether the setting narrows the hosts at all.
    static bool IsRestricted();
};

}  // namespace Tamsine::UI::News
