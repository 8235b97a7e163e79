/*
 * Keeps the draft list in step with the stores behind one accessor. Store work runs through
 * Guarded, which turns a read or write failure into an empty answer, and saving or opening a draft
 * wraps its writes in one transaction. Deletions go to the store first and touch the rows only
 * once that has worked. After Dispose the accessor is null, so every store operation takes its
 * early return.
 */
#include "app/coord/draft/Model.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "app/savedata/draft/ICoordDraftAccessor.h"
#include "app/savedata/draft/PostDraftAccessor.h"
#include "app/savedata/draft/PostTempDraftAccessor.h"
#include "app/savedata/draft/RentalPostTempDraftAccessor.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::Coord::Draft {

namespace {

using SaveData::PostDraftData;

bool IsRentalDraft(const PostDraftData& draft) { return draft.RentalShopId && !draft.RentalShopId->empty(); }

Model::Row RowOf(const PostDraftData& draft) {
    auto row = std::make_shared<DraftListItemModel>();
    row->draftId = draft.Id;
    row->updatedAt = draft.UpdatedAt;
    row->isMashUp = draft.IsMashUp;
    row->isMix = draft.IsMix;
    row->isMultiple = draft.CurrentType == UI::NewPostType::Multi;
    row->isRental = IsRentalDraft(draft);
    row->postThumbBin = draft.ThumbnailBin;
    return row;
}

// Drops one occurrence: taking "a" from a, b, a leaves b, a. An id that is not there changes
// nothing.
void RemoveFirst(std::vector<std::string>& ids, const std::string& id) {
    if (const auto found = std::find(ids.begin(), ids.end(), id); found != ids.end()) ids.erase(found);
}

}  // namespace

Model::~Model() { Dispose(); }

// Only these two exception types become the fallback; any other passes through to the caller. The
// operation runs before Guarded returns, so the lambdas may capture locals by reference.
template <class Result, class Operation>
Result Model::Guarded(const char* what, Result fallback, const Operation& operation) const {
    try {
        return operation();
    } catch (const Engine::SerializationException& error) {
        Engine::Debug::LogWarning(std::string(what) + ": a stored draft does not read (" + error.Message() + ").");
    } catch (const Engine::IOException& error) {
        Engine::Debug::LogWarning(std::string(what) + " failed: " + error.Message());
    }
    return fallback;
}

Model::Rows& Model::LoadListData() {
    // Raised before Clear, so a load started by an observer of the clearing outdates this one too.
    // If this load is 1 and an observer starts 2, this one adds no further rows and the list is
    // not doubled.
    const std::uint64_t generation = ++loadGeneration;
    listData.Clear();
    if (!draftAccessor) return listData;
    SaveData::PostDraftAccessor& store = draftAccessor->PostDraftAccessor();
    const auto drafts = Guarded("Reading the saved drafts", std::vector<PostDraftData>{},
                                [&] { return store.GetAllReadable(); });
    // Five stored but three readable logs 2. If the count itself fails it is 0, and no shortfall
    // is logged.
    if (const std::int32_t stored = GetDraftCount(); stored > static_cast<std::int32_t>(drafts.size()))
        Engine::Debug::LogWarning(std::to_string(stored - static_cast<std::int32_t>(drafts.size())) +
                                  " saved drafts that do not read are left out of the list.");
    for (const auto& draft : drafts) {
        // Add can run observers that dispose the model or load again, so both are checked before
        // every row.
        if (disposed || generation != loadGeneration) break;
        listData.Add(RowOf(draft));
    }
    return listData;
}

std::int32_t Model::GetDraftCount() const {
    if (!draftAccessor) return 0;
    SaveData::PostDraftAccessor& store = draftAccessor->PostDraftAccessor();
    return Guarded("Counting the saved drafts", std::int32_t{0}, [&] { return store.GetCollectionCount(); });
}

// Looks at the first working draft alone; an id of 0 means it has not been saved as a draft.
bool Model::HasPostDraftId() const {
    if (!draftAccessor) return false;
    SaveData::PostTempDraftAccessor& working = draftAccessor->PostTempDraftAccessor();
    return Guarded("Reading the working drafts", false, [&] {
        const auto drafts = working.GetAll();
        return !drafts.empty() && drafts.front().DraftId != 0;
    });
}

bool Model::HasRentalPostDraftId(const std::string& shopId) const {
    if (!draftAccessor) return false;
    SaveData::RentalPostTempDraftAccessor& working = draftAccessor->RentalPostTempDraftAccessor();
    return Guarded("Reading the rental working draft", false, [&] {
        const auto draft = working.GetOrDefault(shopId);
        return draft && draft->DraftId != 0;
    });
}

std::optional<Model::PostDraftData> Model::SavePostDraft(const Thumbnail& thumb) {
    if (!draftAccessor) return std::nullopt;
    SaveData::PostDraftAccessor& store = draftAccessor->PostDraftAccessor();
    SaveData::PostTempDraftAccessor& working = draftAccessor->PostTempDraftAccessor();
    return Guarded("Saving the working drafts", std::optional<PostDraftData>{}, [&] {
        // The saved draft and the id stamped into the working drafts stand or fall together, so a
        // failed save never leaves a draft that the next save would not find.
        auto transaction = store.getCollection().BeginTransaction();
        std::optional<PostDraftData> saved = store.UpdatePostDrafts(working.GetAll(), thumb);
        // Without a saved draft there is no id to stamp; the commit still follows and the caller
        // gets none.
        if (saved) working.ApplyDraftId(saved->Id);
        transaction.Commit();
        return saved;
    });
}

std::optional<Model::PostDraftData> Model::SaveRentalPostDraft(const std::string& shopId, const Thumbnail& thumb,
                                                              Engine::DateTime rentalEndTime) {
    if (!draftAccessor) return std::nullopt;
    SaveData::PostDraftAccessor& store = draftAccessor->PostDraftAccessor();
    SaveData::RentalPostTempDraftAccessor& working = draftAccessor->RentalPostTempDraftAccessor();
    return Guarded("Saving the rental working draft", std::optional<PostDraftData>{}, [&] {
        auto transaction = store.getCollection().BeginTransaction();
        const auto draft = working.GetOrDefault(shopId);
        if (!draft) return std::optional<PostDraftData>{};
        std::optional<PostDraftData> saved = store.UpdateRentalPostDraft(draft, thumb, rentalEndTime);
        working.ApplyDraftId(saved->Id, shopId);
        transaction.Commit();
        return saved;
    });
}

std::optional<Model::PostDraftData> Model::ApplyDraftToTempDraft(const std::optional<PostDraftData>& draft) {
    if (!draft || !draftAccessor) return std::nullopt;
    SaveData::PostTempDraftAccessor& working = draftAccessor->PostTempDraftAccessor();
    SaveData::RentalPostTempDraftAccessor& rental = draftAccessor->RentalPostTempDraftAccessor();
    // The fallback is false and the operation ends in true, so a failure before or during the
    // commit is told from success.
    const bool applied = Guarded("Opening a saved draft", false, [&] {
        // Either the draft is the working copy afterwards or the old working copy stays.
        auto transaction = working.getCollection().BeginTransaction();
        if (IsRentalDraft(*draft)) {
            working.ClearAll();
            rental.ApplyPostDraftData(*draft);
        } else {
            // This branch makes no call on the rental store, so it leaves the rental working
            // drafts alone.
            working.ApplyPostDraftData(*draft);
        }
        transaction.Commit();
        return true;
    });
    if (!applied) return std::nullopt;
    return draft;
}

std::optional<Model::PostDraftData> Model::ApplyDraftToTempDraft(std::int32_t draftId) {
    const auto draft = FindDraft(draftId);
    if (!draft) return std::nullopt;
    // The argument is an optional, so this picks the other overload rather than calling itself.
    return ApplyDraftToTempDraft(draft);
}

bool Model::RemoveRentedItemsFromRentalPostDraft(std::int32_t draftId, std::span<const std::string> rentableIds,
                                                 std::optional<PostDraftData>& updated) {
    // Cleared first, so an early return cannot leave the result of an earlier call in it.
    updated.reset();
    if (!draftAccessor) return false;
    updated = FindDraft(draftId);
    if (!updated) return false;
    PostDraftData& draft = *updated;
    // A copy, because the loop erases from the draft's own map; itemId refers to a key of the copy
    // and so outlives the erase.
    const auto rented = draft.UseRentalShopItemIdAndAvatarIdDict;
    if (rented.empty()) return false;

    const std::unordered_set<std::string_view> rentable(rentableIds.begin(), rentableIds.end());
    bool removed = false;
    for (const auto& entry : rented) {
        const std::string& itemId = entry.first;
        // With hat and bag rented and only hat rentable, hat stays; bag leaves the map, each
        // avatar of the first page and its room, and the result is true.
        if (rentable.contains(itemId)) continue;
        draft.UseRentalShopItemIdAndAvatarIdDict.erase(itemId);
        // Without pages the map entry still goes and counts as a removal.
        if (!draft.AtelierDraftDataList.empty()) {
            SaveData::AtelierDraftData& page = draft.AtelierDraftDataList.front();
            for (auto& avatar : page.CoordItemDraftDataList) RemoveFirst(avatar.AvatarItemIdList, itemId);
            if (page.CoordRoomDraftData && page.CoordRoomDraftData->RoomItemIdList)
                RemoveFirst(*page.CoordRoomDraftData->RoomItemIdList, itemId);
        }
        removed = true;
    }
    return removed;
}

void Model::DeleteDraft(std::int32_t draftId) {
    if (!draftAccessor) return;
    SaveData::PostDraftAccessor& store = draftAccessor->PostDraftAccessor();
    const std::int32_t ids[] = {draftId};
    // A failed delete gives false and leaves the row, so the list does not hide a draft that is
    // still stored.
    if (!Guarded("Deleting a saved draft", false, [&] {
            store.DeleteDrafts(ids);
            return true;
        }))
        return;
    RemoveRow(draftId);
}

void Model::DeleteDrafts(std::span<const Row> rows) {
    if (!draftAccessor) return;
    // The rows may be the list's own, which shrinks below.
    const std::vector<Row> doomed(rows.begin(), rows.end());
    std::vector<std::int32_t> ids;
    ids.reserve(doomed.size());
    for (const auto& row : doomed)
        if (row) ids.push_back(row->draftId);
    SaveData::PostDraftAccessor& store = draftAccessor->PostDraftAccessor();
    if (!Guarded("Deleting saved drafts", false, [&] {
            store.DeleteDrafts(ids);
            return true;
        }))
        return;
    for (const auto& row : doomed)
        if (row) listData.Remove(row);
}

bool Model::HasAnyRentalExpiredDraft() const {
    if (!draftAccessor) return false;
    SaveData::PostDraftAccessor& store = draftAccessor->PostDraftAccessor();
    return Guarded("Looking for expired rental drafts", false, [&] { return store.HasAnyRentalExpiredDraft(); });
}

void Model::DeleteRentalExpiredDrafts() {
    if (!draftAccessor) return;
    SaveData::PostDraftAccessor& store = draftAccessor->PostDraftAccessor();
    const auto deleted = Guarded("Deleting expired rental drafts", std::vector<PostDraftData>{},
                                 [&] { return store.DeleteRentalExpiredDrafts(); });
    // Passing each one through DeleteDraft takes its row out of the list as well. If the store
    // failed, the vector is empty and the rows stay.
    for (const auto& draft : deleted) DeleteDraft(draft.Id);
}

void Model::Dispose() {
    if (disposed) return;
    // Set before the streams end, together with the null accessor, so an observer calling back
    // then gets the empty answers instead of reaching the stores.
    disposed = true;
    draftAccessor = nullptr;
    listData.Dispose();
}

// None stands for a missing draft and for a failed read alike; callers cannot tell them apart.
std::optional<Model::PostDraftData> Model::FindDraft(std::int32_t draftId) const {
    if (!draftAccessor) return std::nullopt;
    SaveData::PostDraftAccessor& store = draftAccessor->PostDraftAccessor();
    return Guarded("Reading a saved draft", std::optional<PostDraftData>{}, [&] { return store.FindDraft(draftId); });
}

void Model::RemoveRow(std::int32_t draftId) {
    const auto& rows = listData.Items();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (rows[index] && rows[index]->draftId == draftId) {
            // Returns straight after the removal: rows refers to the live list, which is now
            // shorter and may have been changed by observers.
            listData.RemoveAt(static_cast<int>(index));
            return;
        }
    }
}

}  // namespace Tamsine::Coord::Draft
