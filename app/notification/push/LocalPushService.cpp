#include "app/notification/push/LocalPushService.h"

#include <limits>

#include "app/savedata/LocalPushCacheAccessor.h"
#include "engine/core/DateTime.h"
#include "framework/core/R7Debug.h"

namespace Tamsine {
namespace {

// The delay in whole seconds, truncated towards zero. Past the 32-bit range it is held at its
// end; a negative one fires at once.
std::int32_t WholeSecondsOfPush(const Engine::TimeSpan& elapsed) {
    const std::int64_t seconds = elapsed.Ticks() / Engine::TimeSpan::TicksPerSecond;
    if (seconds <= 0) return 0;
    if (seconds >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(seconds);
}

Brivel::LocalPush::LocalPushChannelData PushChannelOf(std::string id, std::string name, std::string description) {
    Brivel::LocalPush::LocalPushChannelData data;
    data.ChannelId = std::move(id);
    data.ChannelName = std::move(name);
    data.Importance = Brivel::LocalPush::NotificationImportance::High;
    data.Description = std::move(description);
    data.SmallIconName = "small_push_icon";
    return data;
}

}  // namespace

const std::map<LocalPushType, Brivel::LocalPush::LocalPushChannelData>& LocalPushService::ChannelDataDict() {
    static const std::map<LocalPushType, Brivel::LocalPush::LocalPushChannelData> dict{
        {LocalPushType::Plumetta, PushChannelOf("Plumetta", "Plumetta", "Plumettaの通知")},
        {LocalPushType::TicketExpire, PushChannelOf("TicketExpire", "チケット", "チケットの期限切れを通知")},
        {LocalPushType::NewLikeChallenge,
         PushChannelOf("NewLikeChallenge", "いいねチャレンジ", "新しいいいねチャレンジ発生を通知")},
    };
    return dict;
}

LocalPushService::LocalPushService(SaveData::LocalPushCacheAccessor& localPushCacheAccessor)
    : service_(Brivel::R7Debug::Logger()), localPushCacheAccessor_(localPushCacheAccessor) {
    service_.ClearDeliveredAndBadge();
}

std::shared_ptr<Brivel::LocalPush::Channel> LocalPushService::AddChannel(LocalPushType type) {
    const auto& dict = ChannelDataDict();
    const auto entry = dict.find(type);
    if (entry == dict.end()) return nullptr;
    return service_.CreateChannel(entry->second);
}

void LocalPushService::Add(LocalPushType type, bool isClear, const std::vector<LocalPushData>& datas) {
    Schedule(type, isClear, datas);
}

std::size_t LocalPushService::Schedule(LocalPushType type, bool isClear, const std::vector<LocalPushData>& datas) {
    std::size_t scheduled = 0;
    try {
        std::shared_ptr<Brivel::LocalPush::Channel> channel;
        if (auto found = channels_.find(type); found != channels_.end()) {
            channel = found->second;
            if (isClear) channel->ClearSchedule();
        } else {
            channel = AddChannel(type);
            if (!channel) return 0;
            channels_.emplace(type, channel);
        }
        for (const auto& data : datas) {
            channel->AddSchedule(data.title, data.message, 1, WholeSecondsOfPush(data.elapsed));
            ++scheduled;
        }
    } catch (...) {
        // Notices already handed over stay scheduled.
    }
    return scheduled;
}

void LocalPushService::AddAndCache(LocalPushType type, bool isClear, const std::vector<LocalPushData>& dataParams) {
    const auto now = Engine::DateTime::UtcNow();
    try {
        if (isClear && ChannelDataDict().contains(type)) localPushCacheAccessor_.DeleteByType(type);
    } catch (...) {
        Brivel::R7Debug::LogException(std::current_exception());
    }
    // Only what was scheduled is kept: a notice the platform refused would come back at every sign-in.
    const std::size_t scheduled = Schedule(type, isClear, dataParams);
    try {
        std::vector<SaveData::LocalPushCacheAccessor::Param> params;
        params.reserve(scheduled);
        for (std::size_t i = 0; i < scheduled; ++i) {
            const auto& data = dataParams[i];
            params.emplace_back(type, data.title, data.message, now + data.elapsed);
        }
        if (!params.empty()) localPushCacheAccessor_.Add(params);
    } catch (...) {
        // The notices are scheduled all the same; they only miss the next sign-in.
        Brivel::R7Debug::LogException(std::current_exception());
    }
}

void LocalPushService::ClearAll() { service_.ClearAll(); }

void LocalPushService::ReregisterActiveLocalPushes() {
    service_.ClearAll();
    std::vector<SaveData::LocalPushCacheAccessor::Data> active;
    try {
        active = localPushCacheAccessor_.GetActiveLocalPushes();
    } catch (...) {
        Brivel::R7Debug::LogException(std::current_exception());
        return;
    }
    for (const auto& document : active)
        Add(document.Type, false, {{document.Title, document.Message, document.Time - Engine::DateTime::Now()}});
}

}  // namespace Tamsine
