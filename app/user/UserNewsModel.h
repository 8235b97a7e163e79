#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/user/IClearable.h"
#include "proto/news.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace App::Scripts::User {

// The news notices that open by themselves after sign-in, oldest first; each taken one is reported
// read. Main thread.
class UserNewsModel final : public Tamsine::User::IClearable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    explicit UserNewsModel(ClientGetter getClient) : getClient_(std::move(getClient)) {}

    // Replaces the queue.
    void RegisterForcePopNews(const std::vector<pb::NewsInfo>& newsInfos);
    // Takes the oldest notice and reports it read (not awaited); false when none waits.
    bool TryDequeueForcePopNews(pb::NewsInfo& newsInfo);
    // NewsService.ReadNews without a loading indicator or published errors; nothing without a client.
    void RequestRead(const std::string& newsId);
    void Clear() override { queue_.clear(); }
    std::size_t Count() const { return queue_.size(); }
    // The notices waiting, oldest first.
    const std::deque<pb::NewsInfo>& Pending() const { return queue_; }

private:
    ClientGetter getClient_;
    std::deque<pb::NewsInfo> queue_;
};

}  // namespace App::Scripts::User
