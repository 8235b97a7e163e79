#include "engine/platform/AttributionClient.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/platform/JsonLineRecorder.h"

namespace Engine::Platform {
namespace {

struct AttributionState {
    JsonLineRecorder recorder{"attribution.jsonl"};
    std::optional<AttributionConfig> config;
    PlayerLoopRegistration shutdown;
};

AttributionState& AttributionRecorderState() {
    static AttributionState state;
    if (!state.shutdown.IsActive()) state.shutdown = Application::OnShutdown([] { AttributionRecorderState().config.reset(); });
    return state;
}

std::string AttributionLowerName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace

void AttributionClient::Start(const AttributionConfig& config) {
    ENGINE_ASSERT_MAIN_THREAD("AttributionClient");
    if (config.appToken.empty()) throw ArgumentException("The attribution client needs an app token.", "appToken");
    auto& state = AttributionRecorderState();
    state.config = config;
    nlohmann::ordered_json record;
    record["call"] = "start";
    record["appToken"] = config.appToken;
    record["environment"] = AttributionLowerName(Enums::ToString(config.environment));
    record["logLevel"] = AttributionLowerName(Enums::ToString(config.logLevel));
    record["adServices"] = config.adServicesAttribution;
    state.recorder.Append(record);
}

bool AttributionClient::IsStarted() { return AttributionRecorderState().config.has_value(); }

void AttributionClient::TrackEvent(const AttributionEvent& event) {
    ENGINE_ASSERT_MAIN_THREAD("AttributionClient");
    auto& state = AttributionRecorderState();
    if (!state.config) throw InvalidOperationException("The attribution client tracks an event before it was started.");
    nlohmann::ordered_json record;
    record["call"] = "trackEvent";
    record["eventToken"] = event.eventToken;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.callbackParameters) parameters[key] = value;
    record["callbackParameters"] = std::move(parameters);
    record["environment"] = AttributionLowerName(Enums::ToString(state.config->environment));
    record["logLevel"] = AttributionLowerName(Enums::ToString(state.config->logLevel));
    state.recorder.Append(record);
}

void AttributionClient::SetPushToken(std::string_view token) {
    ENGINE_ASSERT_MAIN_THREAD("AttributionClient");
    nlohmann::ordered_json record;
    record["call"] = "setPushToken";
    record["pushToken"] = std::string(token);
    AttributionRecorderState().recorder.Append(record);
}

bool AttributionClient::IsIdle() { return AttributionRecorderState().recorder.IsIdle(); }

std::filesystem::path AttributionClient::RecordFile() { return AttributionRecorderState().recorder.File(); }

}  // namespace Engine::Platform
