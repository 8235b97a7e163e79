#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/EnumInfo.h"

namespace Engine::Platform {

enum class AttributionEnvironment : std::int32_t { Sandbox = 0, Production = 1 };
ENGINE_ENUM(AttributionEnvironment, Sandbox, Production)

enum class AttributionLogLevel : std::int32_t { Verbose = 1, Debug = 2, Info = 3, Warn = 4, Error = 5, Assert = 6, Suppress = 7 };
ENGINE_ENUM(AttributionLogLevel, Verbose, Debug, Info, Warn, Error, Assert, Suppress)

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    bool adServicesAttribution = false;
};

struct AttributionEvent {
    explicit AttributionEvent(std::string eventToken) : eventToken(std::move(eventToken)) {}
    void AddCallbackParameter(std::string key, std::string value) {
        callbackParameters.emplace_back(std::move(key), std::move(value));
    }

    std::string eventToken;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
};

// The stand-in for the outside attribution client: it records every call as one JSON object per
// line of <persistent data>/platform/attribution.jsonl (owner-only), written off the main thread:
//   {"call":"start","appToken":"…","environment":"sandbox|production","logLevel":"info|suppress|…",
//    "adServices":true|false}
//   {"call":"trackEvent","eventToken":"…","callbackParameters":{"mid":"…",…},
//    "environment":…,"logLevel":…}
//   {"call":"setPushToken","pushToken":"…"}
// Names are the members' names in lower case. Like the real client it refuses to track before it
// was started and an empty app token (InvalidOperationException, ArgumentException). Main thread.
class AttributionClient {
public:
    static void Start(const AttributionConfig& config);
    static bool IsStarted();
    static void TrackEvent(const AttributionEvent& event);
    static void SetPushToken(std::string_view token);

    static bool IsIdle();
    static std::filesystem::path RecordFile();
};

}  // namespace Engine::Platform
