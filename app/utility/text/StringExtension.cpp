#include "app/utility/text/StringExtension.h"

#include "app/config/WebUrlConfiguration.h"
#include "app/user/IReadOnlyAccount.h"
#include "app/user/IReadOnlyUserModel.h"
#include "app/utility/device/DeviceIdWrapper.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Regex.h"
#include "engine/core/Utf16.h"

namespace Tamsine {

namespace {

void ReplacePlaceholder(std::string& text, std::string_view from, const std::string& to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

}  // namespace

std::string StringExtension::TruncateAndAppendEllipsis(std::string_view input, int maxLength) {
    if (maxLength < 3) throw Engine::ArgumentOutOfRangeException("maxLength", "maxLength must be at least 3.");
    if (Engine::Length16(input) <= maxLength) return std::string(input);
    std::string result = Engine::CutToTextElements16(input, maxLength - 3) + "...";
    if (result.ends_with("....")) result.pop_back();
    return result;
}

bool StringExtension::IsValidUrl(std::string_view input) {
    // Anchored: a text that merely contains an address ("javascript:...http://...") is no address.
    static const Engine::Regex url(R"(\Ahttp(s)?://([\w-]+\.)+[\w-]+(/[\w- ./?%&=]*)?)");
    return url.IsMatch(input);
}

std::string StringExtension::ReplaceUserFormatString(std::string_view input, const User::IReadOnlyUserModel* userModel,
                                                     bool isUrlEncode) {
    const auto value = [isUrlEncode](std::string text) {
        return isUrlEncode ? WebUrlConfiguration::UrlEncode(text) : text;
    };
    const User::IReadOnlyAccount* account = userModel ? userModel->Account() : nullptr;
    std::string text(input);
    if (text.find("[@mid]") != std::string::npos) ReplacePlaceholder(text, "[@mid]", value(account ? account->Mid() : ""));
    if (text.find("[@pid]") != std::string::npos)
        ReplacePlaceholder(text, "[@pid]", value(account ? account->UserId() : ""));
    if (text.find("[@did]") != std::string::npos)
        ReplacePlaceholder(text, "[@did]", value(DeviceIdWrapper::DeviceUniqueIdentifier()));
    return text;
}

std::string StringExtension::ToSnakeCase(std::string_view input) {
    if (input.empty()) return std::string(input);
    static const Engine::Regex boundary("([a-z])([A-Z])");
    return Engine::ToLowerInvariant(boundary.Replace(input, "$1_$2"));
}

}  // namespace Tamsine
