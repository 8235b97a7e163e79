/*
 * Hands out channels by id and clears notifications for the whole app. Channels live in a plain
 * list searched by id, shared with the callers, so a channel outlives its place in the list while
 * someone still holds it.
 */
#include "framework/localpush/LocalPushService.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/platform/PushMessaging.h"

namespace Brivel::LocalPush {

LocalPushService::LocalPushService(std::shared_ptr<ILogger> logger) : logger_(std::move(logger)) {
    if (!logger_) throw Engine::ArgumentNullException("logger");
}

std::shared_ptr<Channel> LocalPushService::CreateChannel(const LocalPushChannelData& channelData) {
    const auto found = std::find_if(localPushChannelList_.begin(), localPushChannelList_.end(),
                                    [&](const auto& channel) { return channel->Data().ChannelId == channelData.ChannelId; });
    // A held channel is returned as it is: a different name or importance in channelData has no
    // effect.
    if (found != localPushChannelList_.end()) return *found;
    auto channel = std::make_shared<Channel>(channelData, logger_);
    logger_->Log("Add Local Push Channel:" + channelData.ChannelId);
    localPushChannelList_.push_back(channel);
    return channel;
}

void LocalPushService::ClearDeliveredAndBadge() {
    Engine::Platform::PushMessaging::Instance().CancelAllShown();
    logger_->Log("Clear Local Push Delivered And Badge");
}

void LocalPushService::ClearAll() {
    Engine::Platform::PushMessaging::Instance().CancelAll();
    // A subscriber of a channel may call back in: take the list out first.
    const auto channels = std::move(localPushChannelList_);
    localPushChannelList_.clear();
    // The local list keeps the channels alive through this loop. One that a subscriber creates
    // meanwhile goes into the emptied member list and stays held.
    for (const auto& channel : channels) channel->ClearedNotice();
    logger_->Log("Clear Local Push Channel and Schedule All");
}

}  // namespace Brivel::LocalPush
