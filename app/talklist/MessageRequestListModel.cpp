#include "app/talklist/MessageRequestListModel.h"

#include <algorithm>

namespace Tamsine::TalkList {

void MessageRequestListModel::RemoveData(const std::string& mid) {
    std::erase_if(rows, [&](const pb::UserProfileSummary& row) { return row.mid() == mid; });
}

}  // namespace Tamsine::TalkList
