#pragma once

#include <string>
#include <string_view>

namespace Tamsine {

namespace User {
class IReadOnlyUserModel;
}

// Text helpers the screens share. Lengths count 16-bit units.
class StringExtension {
public:
    // `input` when it has at most maxLength units; otherwise the longest prefix of whole text
    // elements within maxLength - 3 units followed by "..." (a result ending in "...." loses its
    // last unit). ArgumentOutOfRangeException for a maxLength below 3.
    static std::string TruncateAndAppendEllipsis(std::string_view input, int maxLength);
    // Whether the text starts with a web address: "http://" or "https://" and a dotted host.
    static bool IsValidUrl(std::string_view input);
    // "[@mid]", "[@pid]" and "[@did]" replaced by the account's mid and user id and the device
    // identifier, each form-encoded first with isUrlEncode; a missing value is the empty text.
    static std::string ReplaceUserFormatString(std::string_view input, const User::IReadOnlyUserModel* userModel,
                                               bool isUrlEncode);
    // "userLoginEvent" -> "user_login_event": "_" between a lower-case and an upper-case ASCII
    // letter, then everything lower-cased.
    static std::string ToSnakeCase(std::string_view input);
};

}  // namespace Tamsine
