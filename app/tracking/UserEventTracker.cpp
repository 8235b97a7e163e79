/*
 * Static methods share one process-wide set of trackers and pass each call on to those that exist.
 * The set is created on first access, so an observer or a tracking answer can be installed before
 * Initialize. User ids and push tokens are not kept here: one passed before Initialize is lost and
 * has to be passed again afterwards.
 */
#include "app/tracking/UserEventTracker.h"

#include <string>

#include "app/system/PushAnalyticsCore.h"
#include "app/tracking/AnalyticsTracker.h"
#include "app/tracking/AttributionTracker.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine {
namespace {

struct UserEventTrackers {
    bool initialized = false;
    std::unique_ptr<AttributionTracker> attribution;
    std::unique_ptr<AnalyticsTracker> analytics;
    std::function<void(UserEvent, std::string_view)> observer;
    UserEventTracker::AppTrackingAnswer trackingAnswer;
    int trackingRequests = 0;
};

UserEventTrackers& EventTrackers() {
    static UserEventTrackers trackers;
    return trackers;
}

}  // namespace

void UserEventTracker::Initialize(ClientBuildKey buildKey, std::shared_ptr<PushAnalyticsCore> core) {
    auto& trackers = EventTrackers();
    if (trackers.initialized) return;
    // Set before the trackers are built, so a constructor that throws is not retried by a later
    // call. With a null core, for example, the attribution tracker is already stored when
    // AnalyticsTracker throws, and events then reach attribution only.
    trackers.initialized = true;
    trackers.attribution = std::make_unique<AttributionTracker>(buildKey);
    trackers.analytics = std::make_unique<AnalyticsTracker>(std::move(core));
}

void UserEventTracker::SetUserId(std::string_view mid) {
    auto& trackers = EventTrackers();
    if (trackers.attribution) trackers.attribution->SetUserId(mid);
    if (trackers.analytics) trackers.analytics->SetUserId(std::string(mid));
}

void UserEventTracker::SetPushToken(std::string_view token) {
    auto& trackers = EventTrackers();
    if (trackers.attribution && trackers.attribution->initialized()) trackers.attribution->SetPushToken(token);
}

Engine::Task<AuthorizationTrackingStatus> UserEventTracker::AppTrackingRequest(Engine::CancellationToken cancellationToken) {
    auto& trackers = EventTrackers();
    // Counted before an answer is chosen, so requests made before Initialize or ending in an error
    // are included.
    ++trackers.trackingRequests;
    if (!trackers.trackingAnswer) return Engine::Tasks::FromResult(AuthorizationTrackingStatus::NotDetermined);
    // A copy: the answer may replace itself while it runs.
    const auto answer = trackers.trackingAnswer;
    return answer(cancellationToken);
}

void UserEventTracker::SetAppTrackingAnswer(AppTrackingAnswer answer) { EventTrackers().trackingAnswer = std::move(answer); }

int UserEventTracker::AppTrackingRequestCount() { return EventTrackers().trackingRequests; }

void UserEventTracker::TrackEvent(UserEvent userEvent, std::string_view value) {
    auto& trackers = EventTrackers();
    // Returning here also keeps the observer from hearing these events.
    if (!trackers.initialized || userEvent == UserEvent::Unknown) return;
    // A copy: the observer may replace itself while it runs.
    if (trackers.observer) {
        const auto observer = trackers.observer;
        // Runs synchronously ahead of the trackers, so an exception from the observer keeps the
        // event from both. The value is a view, and an observer that stores it must copy the text.
        observer(userEvent, value);
    }
    // A tracker is missing only when its creation failed in Initialize.
    if (trackers.attribution) trackers.attribution->TrackEvent(userEvent, value);
    // Given its own string because the analytics operation may still be waiting after the caller's
    // buffer is gone. The attribution tracker copies the view during its call.
    if (trackers.analytics) trackers.analytics->TrackEvent(userEvent, std::string(value));
}

void UserEventTracker::SetEventObserver(std::function<void(UserEvent, std::string_view)> observer) {
    EventTrackers().observer = std::move(observer);
}

bool UserEventTracker::initialized() { return EventTrackers().initialized; }
// Borrowed pointers, null until the tracker has been created and dangling after ResetForTesting.
AttributionTracker* UserEventTracker::attributionTracker() { return EventTrackers().attribution.get(); }
AnalyticsTracker* UserEventTracker::analyticsTracker() { return EventTrackers().analytics.get(); }

// Clearing the flag lets the next Initialize build new trackers. The event observer stays
// installed.
void UserEventTracker::ResetForTesting() {
    auto& trackers = EventTrackers();
    trackers.analytics.reset();
    trackers.attribution.reset();
    trackers.initialized = false;
    trackers.trackingAnswer = nullptr;
    trackers.trackingRequests = 0;
}

}  // namespace Tamsine
