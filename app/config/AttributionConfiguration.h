#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/define/UserEvent.h"

namespace Tamsine {

// The attribution account's values, from the built-in record "Config/AttributionConfiguration":
//   {"appToken": "<12 lower-case letters and digits>",
//    "eventTokens": {"NewTitle": "<6 lower-case letters and digits>", ...}}
// keyed by UserEvent member names. A token of another shape, a name that is no member, and the
// members that are never sent (Unknown, ViewSwipe) are logged by name and left out; an app token
// of another shape leaves it empty, so the attribution side stays silent.
class AttributionConfiguration {
public:
    static constexpr std::string_view ResourcePath = "Config/AttributionConfiguration";
    static constexpr std::size_t AppTokenLength = 12;
    static constexpr std::size_t EventTokenLength = 6;

    AttributionConfiguration() = default;

    // A text that is no such record logs an error and gives no tokens.
    static AttributionConfiguration FromJson(std::string_view json);
    // The record at path; no tokens (logged) when there is no such resource.
    static AttributionConfiguration Load(std::string_view path = ResourcePath);

    const std::string& AppToken() const { return appToken_; }
    const std::map<UserEvent, std::string>& EventTokens() const { return eventTokens_; }

private:
    std::string appToken_;
    std::map<UserEvent, std::string> eventTokens_;
};

}  // namespace Tamsine
