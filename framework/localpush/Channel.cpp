/*
 * Registers one notification channel with the platform and schedules, cancels and tracks
 * notifications on it. Ids are integers on the platform and decimal text here: AddSchedule turns
 * the id from Send into text and lists it, and RemoveSchedule parses it back to cancel.
 * ClearSchedule and ClearedNotice both empty the list and publish, but only the first cancels on
 * the platform.
 */
#include "framework/localpush/Channel.h"

#include <charconv>
#include <optional>
#include <limits>

#include "engine/core/DateTime.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/PushMessaging.h"

namespace Brivel::LocalPush {
namespace {

// A decimal integer of the platform's id range, sign allowed, nothing around it.
std::optional<std::int32_t> DecimalNotificationId(const std::string& text) {
    std::int32_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts '-' but not '+', so a leading plus is skipped by hand: "+7" gives 7, a
    // lone "+" gives nothing.
    if (first != last && *first == '+') ++first;
    if (first == last) return std::nullopt;
    const auto [end, error] = std::from_chars(first, last, value);
    // The end check refuses trailing text such as "7x"; 2147483648 fails as out of range.
    if (error != std::errc{} || end != last) return std::nullopt;
    return value;
}

}  // namespace

const std::map<NotificationImportance, int>& ImportanceMap() {
    // The platform levels skip 1, so the enum cannot simply be cast: High is 3 here and 4 there.
    static const std::map<NotificationImportance, int> map{{NotificationImportance::None, 0},
                                                           {NotificationImportance::Low, 2},
                                                           {NotificationImportance::Default, 3},
                                                           {NotificationImportance::High, 4}};
    return map;
}

int PlatformImportance(NotificationImportance importance) {
    const auto& map = ImportanceMap();
    const auto found = map.find(importance);
    return found == map.end() ? 0 : found->second;
}

Channel::Channel(LocalPushChannelData data, std::shared_ptr<ILogger> logger)
    : data_(std::move(data)), logger_(std::move(logger)) {
    // Tests the member because the parameter has been moved from. The throw comes before the
    // platform hears of the channel.
    if (!logger_) throw Engine::ArgumentNullException("logger");
    Engine::Platform::PushMessaging::NotificationChannel record;
    record.id = data_.ChannelId;
    record.name = data_.ChannelName;
    record.description = data_.Description;
    record.importance = PlatformImportance(data_.Importance);
    record.showBadge = true;
    Engine::Platform::PushMessaging::Instance().RegisterChannel(std::move(record));
}

std::string Channel::AddSchedule(const std::string& title, const std::string& message, int badgeCount,
                                 std::int32_t elapsedSeconds) {
    Engine::Platform::PushMessaging::LocalNotification notification;
    notification.title = title;
    notification.body = message;
    notification.smallIcon = data_.SmallIconName;
    notification.largeIcon = data_.LargeIconName;
    notification.number = badgeCount;
    notification.group = data_.ChannelId;
    notification.showInForeground = data_.Importance != NotificationImportance::None;
    notification.fireTime = Engine::DateTime::Now().AddSeconds(elapsedSeconds);
    const std::int32_t id = Engine::Platform::PushMessaging::Instance().Send(data_.ChannelId, std::move(notification));
    std::string idText = std::to_string(id);
    // Recorded only once Send has returned, so an exception from it leaves the list unchanged. The
    // id stays listed after the notification has fired, until it is removed or the channel
    // cleared.
    scheduleIdList_.push_back(idText);
    logger_->Log("Add Local Push Schedule Channel:" + data_.ChannelId);
    return idText;
}

bool Channel::RemoveSchedule(const std::string& notificationId) {
    const auto id = DecimalNotificationId(notificationId);
    if (!id) return false;
    // A well-formed id is cancelled whether or not this channel scheduled it.
    Engine::Platform::PushMessaging::Instance().Cancel(*id);
    std::erase(scheduleIdList_, notificationId);
    return true;
}

void Channel::ClearSchedule() {
    // RemoveSchedule takes each out of the list: walk a copy.
    const std::vector<std::string> ids = scheduleIdList_;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) RemoveSchedule(*it);
    scheduleIdList_.clear();
    // Published after the list is emptied, so that subscribers do not see the cancelled ids.
    clearedSubject_.OnNext(Engine::Rx::Unit{});
}

void Channel::ClearedNotice() {
    scheduleIdList_.clear();
    clearedSubject_.OnNext(Engine::Rx::Unit{});
}

}  // namespace Brivel::LocalPush
