#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/record/PostDraftData.h"
#include "app/savedata/record/PostTempDraftData.h"
#include "app/savedata/record/RentalPostTempDraftData.h"
#include "engine/core/DateTime.h"

namespace Tamsine::SaveData {

// The user's saved drafts of whole posts, ordinary and rental together, at most maxDraftCount of
// them after a save that makes a new one: the least recently saved others are evicted once the
// new draft is written, in the same transaction, so a save that fails evicts nothing. Times come
// from TimeUtility::UtcNow and are handed out in local time; they are stored and compared as
// instants. Database failures reach the caller. Main thread only.
class PostDraftAccessor {
public:
    using PostDraftData = SaveData::PostDraftData;

    explicit PostDraftAccessor(CollectionProvider<PostDraftData> getCollection)
        : getCollection(std::move(getCollection)) {}

    // Most recently saved first.
    std::vector<PostDraftData> GetAll() const;
    // The same, passing over documents that do not read as a saved draft.
    std::vector<PostDraftData> GetAllReadable() const;
    std::optional<PostDraftData> FindDraft(std::int32_t draftId) const;
    std::int32_t GetCollectionCount() const;
    // All or none; ids without a draft are passed over.
    void DeleteDrafts(std::span<const std::int32_t> draftIds);
    // A draft has expired rented items when its RentalExpireDate is set and strictly before now.
    bool HasAnyRentalExpiredDraft() const;
    // The deleted drafts, possibly none; an expired document that does not read is deleted too
    // but not handed out.
    std::vector<PostDraftData> DeleteRentalExpiredDrafts();

    // Writes each working draft, in order, as a picture of its saved draft (a working draft
    // without a draft id goes to the one the previous picture was written to), creating the
    // saved draft when needed; an existing one keeps only the pictures of the working drafts
    // passed. The draft written last, or nothing (and no write) for no working drafts.
    std::optional<PostDraftData> UpdatePostDrafts(const std::vector<PostTempDraftData>& allDrafts,
                                                  const std::optional<std::vector<std::uint8_t>>& thumbnailBin);
    // Writes the shop's rental working draft as the single picture of its saved draft. Throws
    // ArgumentNullException without one, writing nothing.
    PostDraftData UpdateRentalPostDraft(const std::optional<RentalPostTempDraftData>& data,
                                        const std::optional<std::vector<std::uint8_t>>& thumbnailBin,
                                        Engine::DateTime rentalExpireDate);

    const CollectionProvider<PostDraftData> getCollection;
    std::int32_t maxDraftCount = 12;

private:
    PostDraftData WritePicture(const PostTempDraftData& draft,
                               const std::optional<std::vector<std::uint8_t>>& thumbnailBin,
                               const std::set<std::int32_t>& postIndexes);
    // The saved draft of that id, its kept dates as the stored instants; none when it does not read.
    std::optional<PostDraftData> LookUp(TypedCollection<PostDraftData>& collection, std::int32_t id) const;
    // After a new draft is written: evicts the least recently saved others until at most
    // maxDraftCount remain. Reads only keys, so a document that does not read can be evicted.
    void Trim(TypedCollection<PostDraftData>& collection, std::int32_t keptId);
};

}  // namespace Tamsine::SaveData
