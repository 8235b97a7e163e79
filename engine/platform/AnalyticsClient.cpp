/*
 * Turns analytics calls into JSON records and hands them to a line recorder. Each recording call
 * first checks the thread and the client package, then builds its record from the shared state.
 * That state also holds the current user id, which SetUserId stores and later events carry until
 * shutdown clears it.
 */
#include "engine/platform/AnalyticsClient.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/platform/ClientPackage.h"
#include "engine/platform/JsonLineRecorder.h"

namespace Engine::Platform {
namespace {

struct AnalyticsState {
    JsonLineRecorder recorder{"analytics.jsonl"};
    std::optional<std::string> userId;
    PlayerLoopRegistration shutdown;
};

AnalyticsState& AnalyticsRecorderState() {
    static AnalyticsState state;
    // Checked on each access, so the hook is registered again once an earlier registration is no
    // longer active. Clearing the id at shutdown keeps it from leaking into events recorded after
    // a restart within the same process.
    if (!state.shutdown.IsActive()) state.shutdown = Application::OnShutdown([] { AnalyticsRecorderState().userId.reset(); });
    return state;
}

// Runs before the state is touched or a record built, so a refused call leaves nothing behind.
void RequireStartedPackage() {
    ENGINE_ASSERT_MAIN_THREAD("AnalyticsClient");
    if (!ClientPackage::HasDefaultInstance())
        throw InvalidOperationException("The analytics client is used before the client package's app exists.");
}

bool IsAnalyticsEventName(std::string_view name) {
    // The empty test must come first, because front() on an empty view is undefined.
    if (name.empty() || name.size() > AnalyticsClient::MaxEventNameLength) return false;
    // Spelled-out ASCII ranges keep the result independent of the locale. "level_2" passes, while
    // "2nd" and "_level" fail on their first character.
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name.front())) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

void RecordAnalyticsEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    RequireStartedPackage();
    if (!IsAnalyticsEventName(name))
        throw ArgumentException("An analytics event name is 1 to 40 letters, digits and underscores starting with a letter.",
                                "name");
    auto& state = AnalyticsRecorderState();
    // The ordered variant writes keys in the order they are inserted, so the assignments below fix
    // the layout of the line.
    nlohmann::ordered_json record;
    record["call"] = "logEvent";
    record["event"] = std::string(name);
    // Created before the loop so that an event without parameters still has an empty array under
    // this key.
    record["parameters"] = nlohmann::ordered_json::array();
    for (const auto& parameter : parameters) {
        nlohmann::ordered_json entry;
        entry["name"] = parameter.name;
        entry["value"] = parameter.value;
        record["parameters"].push_back(std::move(entry));
    }
    // The key is left out, not written as null, while no id has been set.
    if (state.userId) record["userId"] = *state.userId;
    state.recorder.Append(record);
}

}  // namespace

void AnalyticsClient::SetUserId(std::string_view userId) {
    RequireStartedPackage();
    auto& state = AnalyticsRecorderState();
    // Stored as an owned copy, since the caller's view need not outlive this call.
    state.userId = std::string(userId);
    nlohmann::ordered_json record;
    record["call"] = "setUserId";
    record["userId"] = std::string(userId);
    state.recorder.Append(record);
}

void AnalyticsClient::LogEvent(std::string_view name) { RecordAnalyticsEvent(name, {}); }

void AnalyticsClient::LogEvent(std::string_view name, std::string_view parameterName, std::string_view value) {
    const AnalyticsParameter parameter{std::string(parameterName), std::string(value)};
    // The span points at the local above, which is enough because the strings are copied into the
    // record before the call returns.
    RecordAnalyticsEvent(name, std::span<const AnalyticsParameter>(&parameter, 1));
}

void AnalyticsClient::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    RecordAnalyticsEvent(name, parameters);
}

// Unlike the recording calls, this and RecordFile need no client package; either may be the first
// use that creates the state.
bool AnalyticsClient::IsIdle() { return AnalyticsRecorderState().recorder.IsIdle(); }

std::filesystem::path AnalyticsClient::RecordFile() { return AnalyticsRecorderState().recorder.File(); }

}  // namespace Engine::Platform
