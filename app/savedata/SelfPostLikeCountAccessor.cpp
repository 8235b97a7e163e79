/*
 * Keeps one like count per post id, updated or inserted by Save and looked up by GetLikeCount.
 */
#include "app/savedata/SelfPostLikeCountAccessor.h"

namespace Tamsine::SaveData {

namespace {

using Brivel::DocDb::Op;
using LikeEntry = SelfPostLikeCountAccessor::Data;

}  // namespace

void SelfPostLikeCountAccessor::Save(std::string_view postId, std::int64_t likeCount) {
    auto collection = getCollection();
    auto transaction = collection.BeginTransaction();
    collection.EnsureIndex(&LikeEntry::PostId);
    // Changing the entry found, rather than adding another, keeps one entry per post, so First()
    // in GetLikeCount has no choice to make.
    if (auto found = collection.Query().Where(&LikeEntry::PostId, Op::Equal, postId).First()) {
        found->LikeCount = likeCount;
        collection.Update(*found);
    } else {
        LikeEntry entry;
        entry.PostId = std::string(postId);
        entry.LikeCount = likeCount;
        collection.Insert(entry);
    }
    transaction.Commit();
}

std::int64_t SelfPostLikeCountAccessor::GetLikeCount(std::string_view postId) {
    const auto found = getCollection().Query().Where(&LikeEntry::PostId, Op::Equal, postId).First();
    // A result of 0 can also be a stored count of 0.
    return found ? found->LikeCount : 0;
}

void SelfPostLikeCountAccessor::ClearAll() { getCollection().DeleteAll(); }

}  // namespace Tamsine::SaveData
