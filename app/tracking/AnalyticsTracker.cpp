#include "app/tracking/AnalyticsTracker.h"

#include "app/system/PushAnalyticsCore.h"
#include "engine/core/Exceptions.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
namespace {

using Engine::Platform::AnalyticsClient;
using Engine::Platform::AnalyticsParameter;

// joined with StringExtension::ToSnakeCase when that lands
// "_" between a lower-case ASCII letter and the upper-case one after it (pairs taken left to
// right, without overlap), then everything lower-cased; digits take no separator.
std::string AnalyticsSnakeCase(std::string_view input) {
    const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    std::string out;
    out.reserve(input.size() + input.size() / 2);
    for (std::size_t i = 0; i < input.size(); ++i) {
        out += input[i];
        if (lower(input[i]) && i + 1 < input.size() && upper(input[i + 1])) {
            out += '_';
            out += input[++i];
        }
    }
    for (char& c : out)
        if (upper(c)) c = static_cast<char>(c - 'A' + 'a');
    return out;
}

Engine::Task<void> AnalyticsSetUserId(std::shared_ptr<PushAnalyticsCore> core, std::string id) {
    auto valid = core->CheckValidAsync();
    if (!co_await valid) co_return;
    AnalyticsClient::SetUserId(id);
}

Engine::Task<void> AnalyticsTrackUserEvent(std::shared_ptr<PushAnalyticsCore> core, UserEvent userEvent,
                                           std::string value) {
    auto valid = core->CheckValidAsync();
    if (!co_await valid) co_return;
    if (userEvent == UserEvent::Unknown) co_return;
    const std::string name = AnalyticsTracker::EventName(userEvent);
    if (value.empty())
        AnalyticsClient::LogEvent(name);
    else
        AnalyticsClient::LogEvent(name, name, value);
}

Engine::Task<void> AnalyticsTrackNamed(std::shared_ptr<PushAnalyticsCore> core, std::string key,
                                       std::vector<AnalyticsParameter> parameters) {
    auto valid = core->CheckValidAsync();
    if (!co_await valid) co_return;
    if (parameters.empty())
        AnalyticsClient::LogEvent(key);
    else
        AnalyticsClient::LogEvent(key, parameters);
}

}  // namespace

AnalyticsTracker::AnalyticsTracker(std::shared_ptr<PushAnalyticsCore> core) : core_(std::move(core)) {
    if (!core_) throw Engine::ArgumentNullException("core");
}

std::string AnalyticsTracker::EventName(UserEvent userEvent) {
    const auto name = Engine::Enums::NameOf(userEvent);
    return name ? AnalyticsSnakeCase(*name) : std::string();
}

void AnalyticsTracker::SetUserId(std::string id) { AnalyticsSetUserId(core_, std::move(id)).Forget(); }

void AnalyticsTracker::TrackEvent(UserEvent userEvent, std::string value) {
    AnalyticsTrackUserEvent(core_, userEvent, std::move(value)).Forget();
}

void AnalyticsTracker::TrackEvent(std::string key, std::string paramName, std::string value) {
    std::vector<AnalyticsParameter> parameters;
    parameters.push_back({std::move(paramName), std::move(value)});
    AnalyticsTrackNamed(core_, std::move(key), std::move(parameters)).Forget();
}

void AnalyticsTracker::TrackEvent(std::string key, std::vector<AnalyticsParameter> parameters) {
    AnalyticsTrackNamed(core_, std::move(key), std::move(parameters)).Forget();
}

}  // namespace Tamsine
