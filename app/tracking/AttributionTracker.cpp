/*
 * An event passes through a token lookup in the configuration, gains the stored mid and its value
 * as callback parameters, and goes to the static attribution client. The client must be started
 * first: initialized_ is set after Start and gates both event and push token calls. The user id is
 * only stored, so it reaches the client solely with events tracked after it was set.
 */
#include "app/tracking/AttributionTracker.h"

#include "app/config/AttributionConfiguration.h"

namespace Tamsine {
namespace {

// Loaded on first use and kept for the rest of the process. If Load throws, the static stays unset
// and the next call loads again.
const AttributionConfiguration& AttributionAccount() {
    static const AttributionConfiguration configuration = AttributionConfiguration::Load();
    return configuration;
}

}  // namespace

AttributionTracker::AttributionTracker(ClientBuildKey buildKey) : AttributionTracker(buildKey, AttributionAppToken()) {}

AttributionTracker::AttributionTracker(ClientBuildKey buildKey, const std::string& appToken) {
    using Engine::Platform::AttributionEnvironment;
    using Engine::Platform::AttributionLogLevel;
    if (appToken.empty()) return;
    Engine::Platform::AttributionConfig config;
    config.appToken = appToken;
    config.environment = buildKey == ClientBuildKey::Production || buildKey == ClientBuildKey::Beta
                             ? AttributionEnvironment::Production
                             : AttributionEnvironment::Sandbox;
    // This tests Production alone, so a Beta build reports to the production environment yet logs
    // at Info.
    config.logLevel = buildKey == ClientBuildKey::Production ? AttributionLogLevel::Suppress : AttributionLogLevel::Info;
    config.adServicesAttribution = true;
    Engine::Platform::AttributionClient::Start(config);
    initialized_ = true;
}

const std::string& AttributionTracker::AttributionAppToken() { return AttributionAccount().AppToken(); }

const std::map<UserEvent, std::string>& AttributionTracker::AttributionEventTokens() { return AttributionAccount().EventTokens(); }

void AttributionTracker::SetPushToken(std::string_view token) {
    if (initialized_) Engine::Platform::AttributionClient::SetPushToken(token);
}

std::optional<Engine::Platform::AttributionEvent> AttributionTracker::CreateEvent(UserEvent userEvent) {
    if (userEvent == UserEvent::Unknown) return std::nullopt;
    const auto& tokens = AttributionEventTokens();
    // An event without a configured token gives nullopt, which TrackEvent drops silently. A new
    // UserEvent member therefore sends nothing here until the configuration has a token for it.
    const auto token = tokens.find(userEvent);
    if (token == tokens.end()) return std::nullopt;
    return Engine::Platform::AttributionEvent(token->second);
}

void AttributionTracker::TrackEvent(UserEvent userEvent, std::string_view value) {
    if (!initialized_) return;
    auto event = CreateEvent(userEvent);
    if (!event) return;
    if (!mid_.empty()) event->AddCallbackParameter("mid", mid_);
    if (!value.empty()) event->AddCallbackParameter("value", std::string(value));
    Engine::Platform::AttributionClient::TrackEvent(*event);
}

}  // namespace Tamsine
