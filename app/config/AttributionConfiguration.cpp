#include "app/config/AttributionConfiguration.h"

#include "app/config/ConfigurationReader.h"
#include "framework/core/R7Debug.h"

namespace Tamsine {
namespace {

constexpr std::string_view AttributionRecordName = "AttributionConfiguration";

bool IsAttributionToken(const std::string& text, std::size_t length) {
    if (text.size() != length) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

}  // namespace

AttributionConfiguration AttributionConfiguration::FromJson(std::string_view json) {
    AttributionConfiguration configuration;
    auto root = ConfigurationReader::Parse(json, AttributionRecordName);
    if (!root) return configuration;
    ConfigurationReader reader(*root, AttributionRecordName);

    std::string appToken;
    if (reader.Read("appToken", appToken)) {
        if (IsAttributionToken(appToken, AppTokenLength))
            configuration.appToken_ = std::move(appToken);
        else
            Brivel::R7Debug::LogWarning("The configuration AttributionConfiguration: \"appToken\" is not 12 lower-case "
                                        "letters and digits; the attribution side stays off.");
    }

    const auto tokens = root->find("eventTokens");
    if (tokens == root->end()) return configuration;
    if (!tokens->is_object()) {
        Brivel::R7Debug::LogWarning("The configuration AttributionConfiguration: \"eventTokens\" is not an object.");
        return configuration;
    }
    for (const auto& [name, value] : tokens->items()) {
        const auto event = Engine::Enums::Parse<UserEvent>(name);
        if (!event || *event == UserEvent::Unknown || *event == UserEvent::ViewSwipe) {
            Brivel::R7Debug::LogWarning("The configuration AttributionConfiguration has a token for \"" + name +
                                        "\", which is no event that is sent; it is left out.");
            continue;
        }
        if (!value.is_string() || !IsAttributionToken(value.get<std::string>(), EventTokenLength)) {
            Brivel::R7Debug::LogWarning("The configuration AttributionConfiguration: the token of " + name +
                                        " is not 6 lower-case letters and digits; it is left out.");
            continue;
        }
        configuration.eventTokens_[*event] = value.get<std::string>();
    }
    return configuration;
}

AttributionConfiguration AttributionConfiguration::Load(std::string_view path) {
    auto text = ConfigurationReader::LoadText(path, AttributionRecordName);
    if (!text) return {};
    return FromJson(*text);
}

}  // namespace Tamsine
