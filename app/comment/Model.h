#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "proto/comment.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine::Master {
class IBannedGiphyMaster;
}

namespace Tamsine::Comment {

// The comments of one comment target. Main thread.
class Model {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    // The master is borrowed and must outlive the model.
    Model(GetClient getClient, const Master::IBannedGiphyMaster& bannedGiphyMaster);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Drops every loaded comment that user wrote.
    void RemoveUserComment(const std::string& userMid);
    const std::vector<pb::Comment>& Comments() const { return comments; }
    void Clear() { comments.clear(); }

private:
    [[maybe_unused]] GetClient getClient;
    [[maybe_unused]] const Master::IBannedGiphyMaster& bannedGiphyMaster;
    std::vector<pb::Comment> comments;
};

}  // namespace Tamsine::Comment
