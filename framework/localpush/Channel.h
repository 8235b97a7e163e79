#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "framework/core/ILogger.h"
#include "framework/localpush/LocalPushChannelData.h"

namespace Brivel::LocalPush {

// One notification channel of the app: registered with the platform when made, it schedules
// notifications on itself and remembers the ids of what it scheduled since it was made or last
// cleared (in memory only). Main thread.
class Channel {
public:
    using NotificationImportance = LocalPush::NotificationImportance;

    // Registers the platform channel at once.
    Channel(LocalPushChannelData data, std::shared_ptr<ILogger> logger);
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    const LocalPushChannelData& Data() const { return data_; }
    // Publishes when the channel forgets its schedules.
    Engine::Rx::Observable<Engine::Rx::Unit> ClearedObservable() const { return clearedSubject_; }
    // The ids, in decimal, in the order they were scheduled.
    const std::vector<std::string>& ScheduleIdList() const { return scheduleIdList_; }

    // Schedules a notification elapsedSeconds from the local time now and returns its id in decimal.
    // Platform failures reach the caller.
    std::string AddSchedule(const std::string& title, const std::string& message, int badgeCount,
                            std::int32_t elapsedSeconds);
    // False for an id that is not a decimal integer (nothing done); else cancels it on the platform,
    // forgets it when held and answers true.
    bool RemoveSchedule(const std::string& notificationId);
    // Cancels what the channel scheduled, the last first, then forgets it and publishes.
    void ClearSchedule();
    // The platform has cancelled everything already: forgets the ids and publishes.
    void ClearedNotice();

private:
    LocalPushChannelData data_;
    std::vector<std::string> scheduleIdList_;
    Engine::Rx::Subject<Engine::Rx::Unit> clearedSubject_;
    std::shared_ptr<ILogger> logger_;
};

}  // namespace Brivel::LocalPush
