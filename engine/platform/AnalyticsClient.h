#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace Engine::Platform {

// One named value of an analytics event.
struct AnalyticsParameter {
    std::string name;
    std::string value;
};

// The stand-in for the outside analytics client: it records every call as one JSON object per
// line of <persistent data>/platform/analytics.jsonl (owner-only), written off the main thread:
//   {"call":"setUserId","userId":"…"}
//   {"call":"logEvent","event":"…","parameters":[{"name":"…","value":"…"},…],"userId":"…"}
// ("userId" on an event only once one was set). Like the real client it belongs to the client
// package's app: a call before ClientPackage::DefaultInstance exists is an
// InvalidOperationException, and so is an event name that is not 1 to 40 letters, digits and
// underscores starting with a letter. Main thread only.
class AnalyticsClient {
public:
    static constexpr std::size_t MaxEventNameLength = 40;

    static void SetUserId(std::string_view userId);
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value);
    static void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters);

    // Every record so far is in its file.
    static bool IsIdle();
    static std::filesystem::path RecordFile();
};

}  // namespace Engine::Platform
