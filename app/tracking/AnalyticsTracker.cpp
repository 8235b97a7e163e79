/*
 * Each public call moves its arguments, with a shared reference to the core, into a coroutine that
 * awaits the core's validity check and then hands the data to the static analytics client. The
 * coroutines are free functions holding no pointer to the tracker, so an operation still waiting
 * can outlive it. They take their arguments by value because the caller's strings may be gone when
 * the wait ends.
 */
#include "app/tracking/AnalyticsTracker.h"

#include "app/system/PushAnalyticsCore.h"
#include "app/utility/text/StringExtension.h"
#include "engine/core/Exceptions.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
namespace {

using Engine::Platform::AnalyticsClient;
using Engine::Platform::AnalyticsParameter;

Engine::Task<void> AnalyticsSetUserId(std::shared_ptr<PushAnalyticsCore> core, std::string id) {
    auto valid = core->CheckValidAsync();
    if (!co_await valid) co_return;
    AnalyticsClient::SetUserId(id);
}

Engine::Task<void> AnalyticsTrackUserEvent(std::shared_ptr<PushAnalyticsCore> core, UserEvent userEvent,
                                           std::string value) {
    auto valid = core->CheckValidAsync();
    if (!co_await valid) co_return;
    // Dropped after the wait, so Unknown still runs the validity check but logs nothing.
    if (userEvent == UserEvent::Unknown) co_return;
    const std::string name = AnalyticsTracker::EventName(userEvent);
    // ShopGacha011st with value "5" is logged as shop_gacha011st with the parameter
    // shop_gacha011st = "5".
    if (value.empty())
        AnalyticsClient::LogEvent(name);
    else
        AnalyticsClient::LogEvent(name, name, value);
}

// The key goes out as given, without the snake-case conversion that enum events get.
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
    // The coroutines dereference the core without a check of their own.
    if (!core_) throw Engine::ArgumentNullException("core");
}

std::string AnalyticsTracker::EventName(UserEvent userEvent) {
    const auto name = Engine::Enums::NameOf(userEvent);
    return name ? StringExtension::ToSnakeCase(*name) : std::string();
}

void AnalyticsTracker::SetUserId(std::string id) { AnalyticsSetUserId(core_, std::move(id)).Forget(); }

void AnalyticsTracker::TrackEvent(UserEvent userEvent, std::string value) {
    AnalyticsTrackUserEvent(core_, userEvent, std::move(value)).Forget();
}

// The list always holds one entry, so an empty value is still sent as a parameter, unlike in the
// UserEvent overload.
void AnalyticsTracker::TrackEvent(std::string key, std::string paramName, std::string value) {
    std::vector<AnalyticsParameter> parameters;
    parameters.push_back({std::move(paramName), std::move(value)});
    AnalyticsTrackNamed(core_, std::move(key), std::move(parameters)).Forget();
}

void AnalyticsTracker::TrackEvent(std::string key, std::vector<AnalyticsParameter> parameters) {
    AnalyticsTrackNamed(core_, std::move(key), std::move(parameters)).Forget();
}

}  // namespace Tamsine
