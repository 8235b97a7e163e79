/*
 * Turns working drafts into pictures and merges them into the stored draft with the matching id.
 * Both update paths work inside one transaction: LookUp fetches the old document, its fields are
 * overwritten, the result is upserted, and Trim evicts others only when the document is new. Dates
 * stay UTC while a document is prepared and become local only in the copy returned after the
 * write. Where a damaged document must not stop the work, the code lists raw keys first and then
 * reads the documents one at a time.
 */
#include "app/savedata/draft/PostDraftAccessor.h"

#include <algorithm>
#include <limits>
#include <map>

#include "app/utility/time/TimeUtility.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::SaveData {

namespace {

// Dates are written as UTC instants and handed out in local time: a local time in the hour a
// clock change repeats cannot be turned back into its instant.
Engine::DateTime ToLocalForPostDraftStore(Engine::DateTime value) {
    // The two extreme values are markers rather than times. A time zone shift could turn the
    // minimum into an ordinary date, and the draft would then look as if it had a rental date.
    if (value.Ticks() == Engine::DateTime::MinTicks || value.Ticks() == Engine::DateTime::MaxTicks) return value;
    return value.ToLocalTime();
}

Engine::DateTime ToInstantForPostDraftStore(Engine::DateTime value) {
    // Only the kind changes here, not the ticks, so an unset date still equals DateTime::MinValue
    // in the expiry query.
    if (value.Ticks() == Engine::DateTime::MinTicks || value.Ticks() == Engine::DateTime::MaxTicks)
        return Engine::DateTime::SpecifyKind(value, Engine::DateTimeKind::Utc);
    return value.ToUniversalTime();
}

PostDraftData HandedOutOfPostDraftStore(PostDraftData draft) {
    draft.CreatedAt = ToLocalForPostDraftStore(draft.CreatedAt);
    draft.UpdatedAt = ToLocalForPostDraftStore(draft.UpdatedAt);
    draft.RentalExpireDate = ToLocalForPostDraftStore(draft.RentalExpireDate);
    return draft;
}

// A stored date as the instant it was written (the typed read has checked its range).
Engine::DateTime StoredInstantOfPostDraftStore(const nlohmann::ordered_json& document, const char* field,
                                               Engine::DateTime fallback) {
    const auto found = document.find(field);
    // A missing field, or one that is not an integer, keeps the value the typed read produced.
    if (found == document.end() || !found->is_number_integer()) return fallback;
    const auto milliseconds = found->get<std::int64_t>();
    using Engine::DateTime;
    // Milliseconds are coarser than ticks, so the extremes are recognised by their stored number
    // and returned exactly; the arithmetic below could miss them by a fraction of a millisecond.
    if (milliseconds == DocumentMapper::DateTimeToMilliseconds(DateTime::MinValue)) return DateTime::MinValue;
    if (milliseconds == DocumentMapper::DateTimeToMilliseconds(DateTime::MaxValue)) return DateTime::MaxValue;
    // A stored 1500 becomes the epoch plus 1500 times TicksPerMillisecond, which is one and a half
    // seconds after it, with no local time in between.
    return DateTime(DateTime::UnixEpoch.Ticks() + milliseconds * Engine::TimeSpan::TicksPerMillisecond,
                    Engine::DateTimeKind::Utc);
}

AtelierDraftData PictureOfPostDraftStore(std::int32_t postIndex, const std::vector<CoordItemDraftData>& items,
                                         const std::optional<CoordRoomDraftData>& room,
                                         const std::vector<AvatarMoverUnit>& movers,
                                         const std::vector<DecoDraftData>& decos) {
    // Movers and decorations are assigned from plain lists, so an empty list is stored as present
    // and empty, not as absent.
    AtelierDraftData picture;
    picture.PostIndex = postIndex;
    picture.CoordItemDraftDataList = items;
    picture.CoordRoomDraftData = room;
    picture.AvatarMoverUnitList = movers;
    picture.DecoDraftDataList = decos;
    return picture;
}

// The record Id a stored key stands for; none for a key no saved draft can carry.
std::optional<std::int32_t> DraftIdOfPostDraftStore(const Brivel::DocDb::Key& key) {
    // The key can hold other types than an integer, and the range is checked before narrowing:
    // 4294967297 cut to 32 bits would become 1 and point at a different draft.
    const auto* number = std::get_if<std::int64_t>(&key);
    if (!number || *number < std::numeric_limits<std::int32_t>::min() || *number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*number);
}

TypedQuery<PostDraftData> ExpiredDraftsOfPostDraftStore(const TypedCollection<PostDraftData>& collection) {
    auto query = collection.Query();
    // The lower bound leaves out drafts whose date is still the minimum, meaning none was set;
    // without it they would all count as expired.
    query.Where(&PostDraftData::RentalExpireDate, Brivel::DocDb::Op::Greater, Engine::DateTime::MinValue)
        .Where(&PostDraftData::RentalExpireDate, Brivel::DocDb::Op::Less, Tamsine::TimeUtility::UtcNow());
    return query;
}

}  // namespace

// A single document that does not read makes the whole call throw, and GetAllReadable relies on
// that to choose its slower path.
std::vector<PostDraftData> PostDraftAccessor::GetAll() const {
    auto collection = getCollection();
    auto query = collection.Query();
    query.OrderBy(&PostDraftData::UpdatedAt, Brivel::DocDb::Order::Descending);
    return query.ToList();
}

std::vector<PostDraftData> PostDraftAccessor::GetAllReadable() const {
    try {
        return GetAll();
    } catch (const Engine::SerializationException&) {
    }
    // One document does not read: the rest one by one, in the same order.
    auto collection = getCollection();
    auto query = collection.Query();
    query.OrderBy(&PostDraftData::UpdatedAt, Brivel::DocDb::Order::Descending);
    std::vector<PostDraftData> drafts;
    // The raw list supplies keys in the wanted order without a typed read, so a damaged document
    // can still be listed and then skipped.
    for (const auto& raw : query.Untyped().ToRawList()) {
        const auto id = DraftIdOfPostDraftStore(raw.key);
        if (!id) continue;
        // The try sits inside the loop so that a failed read drops that one draft and the loop
        // goes on.
        try {
            if (auto draft = collection.FindById(*id)) drafts.push_back(std::move(*draft));
        } catch (const Engine::SerializationException&) {
        }
    }
    return drafts;
}

// Nothing is caught here: a document that does not read reaches the caller as an exception,
// whereas LookUp treats it as absent.
std::optional<PostDraftData> PostDraftAccessor::FindDraft(std::int32_t draftId) const {
    return getCollection().FindById(draftId);
}

std::int32_t PostDraftAccessor::GetCollectionCount() const {
    return static_cast<std::int32_t>(getCollection().Count());
}

void PostDraftAccessor::DeleteDrafts(std::span<const std::int32_t> draftIds) {
    auto collection = getCollection();
    // If a Delete throws, Commit is not reached and the earlier deletions are given up as well.
    auto transaction = collection.BeginTransaction();
    for (const auto id : draftIds) collection.Delete(id);
    transaction.Commit();
}

bool PostDraftAccessor::HasAnyRentalExpiredDraft() const {
    // Shares its query with DeleteRentalExpiredDrafts so both apply the same rule, but each call
    // takes its own current time, so a draft may expire between the two.
    return ExpiredDraftsOfPostDraftStore(getCollection()).Any();
}

std::vector<PostDraftData> PostDraftAccessor::DeleteRentalExpiredDrafts() {
    auto collection = getCollection();
    std::vector<PostDraftData> deleted;
    auto transaction = collection.BeginTransaction();
    for (const auto& raw : ExpiredDraftsOfPostDraftStore(collection).Untyped().ToRawList()) {
        if (const auto id = DraftIdOfPostDraftStore(raw.key)) {
            try {
                // The draft has to be read before it is deleted, since this copy is what the
                // caller gets back.
                if (auto draft = collection.FindById(*id)) deleted.push_back(std::move(*draft));
            } catch (const Engine::SerializationException&) {
            }
        }
        // Deletes by raw key and outside the id check, so a document with an unusual key or
        // unreadable content goes too.
        collection.Untyped().Delete(raw.key);
    }
    transaction.Commit();
    return deleted;
}

std::optional<PostDraftData> PostDraftAccessor::UpdatePostDrafts(
    const std::vector<PostTempDraftData>& allDrafts, const std::optional<std::vector<std::uint8_t>>& thumbnailBin) {
    if (allDrafts.empty()) return std::nullopt;
    // All indexes are collected before the first write, because WritePicture erases pictures
    // outside this set. With pages 0, 1 and 2 saved and working drafts for 0 and 2, the first
    // write drops page 1 but leaves page 2 for its own turn.
    std::set<std::int32_t> postIndexes;
    for (const auto& draft : allDrafts) postIndexes.insert(draft.PostIndex);

    // A new draft and the evictions it causes stand or fall together.
    auto transaction = getCollection().BeginTransaction();
    // When the first working draft has id 0, its write creates the saved draft, and the new id is
    // carried on. Three drafts with id 0 thus end up as three pictures of one saved draft.
    std::int32_t carriedId = allDrafts.front().DraftId;
    // A saved draft deleted since the last save is made again once, for all of its pictures.
    std::map<std::int32_t, std::int32_t> remade;
    std::optional<PostDraftData> written;
    for (auto draft : allDrafts) {
        if (draft.DraftId == 0) draft.DraftId = carriedId;
        else if (const auto found = remade.find(draft.DraftId); found != remade.end()) draft.DraftId = found->second;
        const std::int32_t asked = draft.DraftId;
        written = WritePicture(draft, thumbnailBin, postIndexes);
        // If two pictures ask for id 5 and it is gone, the first is written under a new id, say 9,
        // and 5 is mapped to 9. The second then joins 9 instead of creating another draft.
        if (asked != 0 && written->Id != asked) remade[asked] = written->Id;
        carriedId = written->Id;
    }
    transaction.Commit();
    return written;
}

// Opens no transaction of its own and depends on the one held by UpdatePostDrafts, since the
// upsert and the eviction must succeed together.
PostDraftData PostDraftAccessor::WritePicture(const PostTempDraftData& draft,
                                              const std::optional<std::vector<std::uint8_t>>& thumbnailBin,
                                              const std::set<std::int32_t>& postIndexes) {
    auto picture = PictureOfPostDraftStore(draft.PostIndex, draft.CoordItemDraftDataList, draft.CoordRoomDraftData,
                                           draft.AvatarMoverUnitList, draft.DecoDraftDataList);
    auto collection = getCollection();
    auto saved = LookUp(collection, draft.DraftId);
    const bool isNew = !saved;
    if (saved) {
        saved->UpdatedAt = Tamsine::TimeUtility::UtcNow();
        auto& pictures = saved->AtelierDraftDataList;
        // Pages removed from the post since the last save go with it.
        std::erase_if(pictures, [&](const AtelierDraftData& p) { return !postIndexes.contains(p.PostIndex); });
        // A picture with the same index is replaced in place, which keeps the list order; a new
        // index goes to the end.
        const auto same = std::find_if(pictures.begin(), pictures.end(),
                                       [&](const AtelierDraftData& p) { return p.PostIndex == draft.PostIndex; });
        if (same != pictures.end()) *same = std::move(picture);
        else pictures.push_back(std::move(picture));
    } else {
        // A fresh record gets its key from the upsert below, so its Id is not used before then.
        saved.emplace();
        saved->CreatedAt = Tamsine::TimeUtility::UtcNow();
        saved->UpdatedAt = Tamsine::TimeUtility::UtcNow();
        saved->AtelierDraftDataList = {std::move(picture)};
    }
    // These fields belong to the whole post and are overwritten for each picture, so the last
    // working draft in the list decides the kind, flags and caption. Rental fields are left as
    // they were.
    saved->ThumbnailBin = thumbnailBin;
    saved->CurrentType = draft.CurrentType;
    saved->IsMashUp = draft.IsMashUp;
    saved->IsMix = draft.IsMix;
    saved->CollabPostId = draft.CollabPostId;
    saved->EditMode = draft.EditMode;
    saved->CaptionDraftData = draft.CaptionDraftData;
    collection.Upsert(*saved);
    // Updating an existing draft does not raise the count, so trimming is needed only for a new
    // one.
    if (isNew) Trim(collection, saved->Id);
    // Converting to local time before the upsert would store local dates, so it happens last.
    return HandedOutOfPostDraftStore(std::move(*saved));
}

PostDraftData PostDraftAccessor::UpdateRentalPostDraft(const std::optional<RentalPostTempDraftData>& data,
                                                       const std::optional<std::vector<std::uint8_t>>& thumbnailBin,
                                                       Engine::DateTime rentalExpireDate) {
    if (!data) throw Engine::ArgumentNullException("data");
    auto picture = PictureOfPostDraftStore(0, data->CoordItemDraftDataList, data->CoordRoomDraftData,
                                           data->AvatarMoverUnitList, data->DecoDraftDataList);
    auto collection = getCollection();
    auto transaction = collection.BeginTransaction();
    auto saved = LookUp(collection, data->DraftId);
    const bool isNew = !saved;
    if (saved) {
        saved->UpdatedAt = Tamsine::TimeUtility::UtcNow();
    } else {
        saved.emplace();
        saved->CreatedAt = Tamsine::TimeUtility::UtcNow();
        saved->UpdatedAt = Tamsine::TimeUtility::UtcNow();
    }
    saved->ThumbnailBin = thumbnailBin;
    saved->RentalShopId = data->ShopId;
    saved->UseRentalShopItemIdAndAvatarIdDict = data->UseRentalShopItemIdAndAvatarIdDict;
    // The expiry query compares against UtcNow, so the date is stored as an instant.
    saved->RentalExpireDate = ToInstantForPostDraftStore(rentalExpireDate);
    // Whatever pictures the draft held are replaced by this one, at index 0.
    saved->AtelierDraftDataList = {std::move(picture)};
    saved->CaptionDraftData = data->CaptionDraftData;
    collection.Upsert(*saved);
    if (isNew) Trim(collection, saved->Id);
    transaction.Commit();
    return HandedOutOfPostDraftStore(std::move(*saved));
}

std::optional<PostDraftData> PostDraftAccessor::LookUp(TypedCollection<PostDraftData>& collection,
                                                       std::int32_t id) const {
    std::optional<PostDraftData> saved;
    try {
        saved = collection.FindById(id);
    } catch (const Engine::SerializationException&) {
        // A draft that no longer reads is saved again as a new one rather than never again.
        return std::nullopt;
    }
    if (!saved) return saved;
    // The typed read yields local times, and writing those back could move a date. If 1:30 occurs
    // twice on the night clocks go back, the conversion may pick the other one and shift CreatedAt
    // by an hour. UpdatedAt is not restored because both callers overwrite it.
    if (const auto document = collection.Untyped().Get(std::int64_t{id})) {
        saved->CreatedAt = StoredInstantOfPostDraftStore(*document, "CreatedAt", saved->CreatedAt);
        saved->RentalExpireDate = StoredInstantOfPostDraftStore(*document, "RentalExpireDate", saved->RentalExpireDate);
    }
    return saved;
}

void PostDraftAccessor::Trim(TypedCollection<PostDraftData>& collection, std::int32_t keptId) {
    std::int64_t excess = collection.Count() - maxDraftCount;
    if (excess <= 0) return;
    auto query = collection.Query();
    // One extra row is fetched in case the new draft is itself among the oldest, as after the
    // clock was set back. With 13 drafts and a limit of 12, excess is 1 and two rows are read, so
    // one can still be evicted.
    query.OrderBy(&PostDraftData::UpdatedAt, Brivel::DocDb::Order::Ascending).Limit(excess + 1);
    for (const auto& oldest : query.Untyped().ToRawList()) {
        if (excess == 0) return;
        // A key that is no valid draft id gives an empty optional, which does not equal keptId, so
        // that document can be evicted.
        if (DraftIdOfPostDraftStore(oldest.key) == keptId) continue;
        collection.Untyped().Delete(oldest.key);
        --excess;
    }
}

}  // namespace Tamsine::SaveData
