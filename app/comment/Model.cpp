#include "app/comment/Model.h"

#include <algorithm>
#include <utility>

namespace Tamsine::Comment {

Model::Model(GetClient getClient, const Master::IBannedGiphyMaster& bannedGiphyMaster)
    : getClient(std::move(getClient)), bannedGiphyMaster(bannedGiphyMaster) {}

Model::~Model() = default;

void Model::RemoveUserComment(const std::string& userMid) {
    std::erase_if(comments, [&](const pb::Comment& comment) { return comment.writer_profile().mid() == userMid; });
}

}  // namespace Tamsine::Comment
