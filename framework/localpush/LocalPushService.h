#pragma once

#include <memory>
#include <vector>

#include "framework/core/ILogger.h"
#include "framework/localpush/Channel.h"

namespace Brivel::LocalPush {

// The app's local notifications over the platform notification centre: one channel object per
// channel id while it is held. Main thread.
class LocalPushService {
public:
    // Throws ArgumentNullException for a null logger.
    explicit LocalPushService(std::shared_ptr<ILogger> logger);

    // The held channel of that id, else a new one (registered with the platform) that is held from now.
    std::shared_ptr<Channel> CreateChannel(const LocalPushChannelData& channelData);
    // Removes the shown notifications and the badge.
    void ClearDeliveredAndBadge();
    // Cancels every notification of the app; every held channel forgets its ids and none is held
    // afterwards. The platform keeps the channels, and a channel still in use keeps working.
    void ClearAll();

    const std::vector<std::shared_ptr<Channel>>& Channels() const { return localPushChannelList_; }

private:
    std::vector<std::shared_ptr<Channel>> localPushChannelList_;
    std::shared_ptr<ILogger> logger_;
};

}  // namespace Brivel::LocalPush
