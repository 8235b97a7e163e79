#pragma once

#include <string>
#include <vector>

#include "proto/profile.pb.h"

namespace Tamsine::TalkList {

// The message requests other users sent: one row per requester. Main thread.
class MessageRequestListModel {
public:
    // The requester was blocked: their row goes.
    void RemoveUser(const std::string& mid) { RemoveData(mid); }
    // The request was accepted or deleted: its row goes.
    void RemoveData(const std::string& mid);
    const std::vector<pb::UserProfileSummary>& Rows() const { return rows; }
    void Clear() { rows.clear(); }

private:
    std::vector<pb::UserProfileSummary> rows;
};

}  // namespace Tamsine::TalkList
