#include "app/talklist/Model.h"

#include <utility>

namespace Tamsine::TalkList {

Model::Model(GetClient getClient, const User::IReadOnlyAccount& account)
    : getClient(std::move(getClient)), account(account) {}

Model::~Model() = default;

void Model::Dispose() { messageRequestListModel.Clear(); }

}  // namespace Tamsine::TalkList
