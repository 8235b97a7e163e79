// The outfit model's working copy in the local database, its placement cache and the stored
// post options.

#include <algorithm>
#include <limits>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarItem.h"
#include "app/coord/model/Model.h"
#include "app/master/IItemMaster.h"
#include "app/room/Room.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/draft/ICoordSettingAccessor.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::Coord {

namespace {

// Deletes the documents that do not read as records; the number deleted.
template <class Record>
std::size_t DropUnreadable(SaveData::TypedCollection<Record> collection) {
    std::size_t dropped = 0;
    // The documents are listed raw, so one that does not read as a record does not stop the
    // listing.
    for (const auto& raw : collection.Untyped().Find().ToRawList()) {
        const auto* key = std::get_if<std::int64_t>(&raw.key);
        // FindById takes a 32-bit id. A key of 4294967297 would narrow to 1 and address another
        // document, so keys outside the range, and keys of another type, are skipped.
        if (!key || *key < std::numeric_limits<std::int32_t>::min() || *key > std::numeric_limits<std::int32_t>::max())
            continue;
        const auto id = static_cast<std::int32_t>(*key);
        // The record is read for the exception alone. Other exceptions than a failed read go on to
        // the caller, and nothing is deleted for them.
        try {
            (void)collection.FindById(id);
        } catch (const Engine::SerializationException&) {
            collection.Delete(id);
            ++dropped;
        }
    }
    return dropped;
}

// The unit of the avatar, appended with that scale when there is none.
SaveData::AvatarMoverUnit& UnitOf(std::vector<SaveData::AvatarMoverUnit>& units, std::int64_t avatarId, float newScale) {
    // The returned reference points into the vector and holds until the next unit is added.
    const auto unit = std::find_if(units.begin(), units.end(),
                                   [avatarId](const SaveData::AvatarMoverUnit& u) { return u.AvatarId == avatarId; });
    if (unit != units.end()) return *unit;
    SaveData::AvatarMoverUnit& created = units.emplace_back();
    created.AvatarId = avatarId;
    created.AvatarScale = newScale;
    return created;
}

}  // namespace

// Brings the page draft and the rental draft into one shape, so that readers need not know which
// store is in use. The lists are moved out, which leaves the draft passed in without them.
template <class Draft>
Model::RoutedDraft Model::RoutedFrom(Draft&& draft) {
    RoutedDraft routed;
    routed.DraftId = draft.DraftId;
    routed.CoordItemDraftDataList = std::move(draft.CoordItemDraftDataList);
    routed.CoordRoomDraftData = std::move(draft.CoordRoomDraftData);
    routed.DecoDraftDataList = std::move(draft.DecoDraftDataList);
    routed.AvatarMoverUnitList = std::move(draft.AvatarMoverUnitList);
    routed.CaptionDraftData = std::move(draft.CaptionDraftData);
    return routed;
}

void Model::WarnUnreadableDraft() const {
    // Drafts are read again and again, so the warning is given once per model.
    if (unreadableDraftWarned) return;
    unreadableDraftWarned = true;
    Engine::Debug::LogWarning("A working draft that does not read is taken as absent.");
}

void Model::DropUnreadableDrafts() {
    if (!coordDraftAccessor) return;
    const std::size_t dropped =
        DropUnreadable(coordDraftAccessor->PostTempDraftAccessor().getCollection()) +
        DropUnreadable(coordDraftAccessor->RentalPostTempDraftAccessor().getCollection());
    if (dropped > 0) {
        // Deleting has already been reported, so later reads give no second warning.
        unreadableDraftWarned = true;
        Engine::Debug::LogWarning(std::to_string(dropped) + " working drafts that do not read are deleted.");
    }
}

// No database, no record and an unreadable record all look the same to the caller: no draft.
std::optional<SaveData::PostTempDraftData> Model::ReadPageDraft(std::int32_t index) const {
    if (!coordDraftAccessor) return std::nullopt;
    try {
        return coordDraftAccessor->PostTempDraftAccessor().GetOrDefault(index);
    } catch (const Engine::SerializationException&) {
        WarnUnreadableDraft();
        return std::nullopt;
    }
}

std::optional<SaveData::RentalPostTempDraftData> Model::ReadRentalDraft() const {
    if (!coordDraftAccessor) return std::nullopt;
    try {
        return coordDraftAccessor->RentalPostTempDraftAccessor().GetOrDefault(rentalShopId);
    } catch (const Engine::SerializationException&) {
        WarnUnreadableDraft();
        return std::nullopt;
    }
}

// A rental shop id selects the shop's single draft, and the page index is then ignored; without
// one the index selects the page.
std::optional<Model::RoutedDraft> Model::ReadRoutedDraft(std::int32_t index) const {
    if (!rentalShopId.empty()) {
        auto draft = ReadRentalDraft();
        if (!draft) return std::nullopt;
        return RoutedFrom(std::move(*draft));
    }
    auto draft = ReadPageDraft(index);
    if (!draft) return std::nullopt;
    return RoutedFrom(std::move(*draft));
}

// All draft writes of this file except the deletion of unreadable ones go through here. Without a
// database nothing happens. A stored record that does not read makes the write end with a warning
// instead of an exception. The callback runs before the return, so it may capture locals by
// reference.
template <class Write>
void Model::WriteDraft(const Write& write) {
    if (!coordDraftAccessor) return;
    try {
        write(*coordDraftAccessor);
    } catch (const Engine::SerializationException&) {
        WarnUnreadableDraft();
    }
}

// Stores the outfits, room and filter options of the current page or rental shop. Placements,
// captions and decorations have their own save methods.
void Model::SavePostTempDraftData() {
    if (!coordDraftAccessor) return;
    std::vector<SaveData::CoordItemDraftData> items;
    for (const auto& data : avatar->Avatars()) {
        const Tamsine::Avatar* body = data->Avatar();
        // An avatar whose object is gone keeps what is stored for it.
        if (!body) continue;
        SaveData::CoordItemDraftData entry;
        entry.AvatarId = data->AvatarId;
        entry.IsShow = data->IsShow;
        for (const auto& item : body->AttachItemList()) entry.AvatarItemIdList.push_back(item->ItemId());
        // The skin is not among the attached items, so it is added to the same list as the last
        // entry.
        if (!data->SkinItemId().empty()) entry.AvatarItemIdList.push_back(data->SkinItemId());
        items.push_back(std::move(entry));
    }

    SaveData::CoordRoomDraftData room;
    if (this->room) {
        // Makes the list present even when the room has no items, which differs from a list that
        // is missing.
        room.RoomItemIdList.emplace();
        for (const RoomItem& item : this->room->RoomItems()) room.RoomItemIdList->push_back(item.ItemId());
    } else if (const auto stored = ReadRoutedDraft(currentPostIndex); stored && stored->CoordRoomDraftData) {
        // Before the room is built, the stored room stays as it is.
        room.RoomItemIdList = stored->CoordRoomDraftData->RoomItemIdList;
    }
    // Reached without a list when neither the room nor a stored one exists; an empty list is then
    // saved.
    if (!room.RoomItemIdList) room.RoomItemIdList.emplace();
    room.PostBlurOptionData = filterModel->CreatePostBlurOptionData();
    room.PostFilterOptionData = filterModel->CreatePostFilterOptionData();

    if (!rentalShopId.empty()) {
        WriteDraft([&](SaveData::ICoordDraftAccessor& drafts) {
            drafts.RentalPostTempDraftAccessor().SavePostInfo(items, room, rentalShopId,
                                                              useRentalShopItemIdAndAvatarIdDict);
        });
        return;
    }
    std::string collabPostId;
    // A mashup wins over a mix as the source of the post id. The post type is reset in the model
    // itself, so the change lasts beyond this save.
    if (mashupInfo || mixInfo) {
        collabPostId = mashupInfo ? mashupInfo->postId : mixInfo->postId;
        currentPostType = UI::NewPostType::None;
    }
    // The menu type Multi wins over the current type, even over the None set just above for a
    // collaboration.
    const UI::NewPostType type = defaultMenuType == UI::NewPostType::Multi ? UI::NewPostType::Multi : currentPostType;
    WriteDraft([&](SaveData::ICoordDraftAccessor& drafts) {
        drafts.PostTempDraftAccessor().SavePostInfo(items, room, type, IsMashup(), IsMix(), collabPostId,
                                                    currentEditMode, currentPostIndex);
    });
}

void Model::SavePostFilterTempDraftData() {
    const auto blur = filterModel->CreatePostBlurOptionData();
    const auto filter = filterModel->CreatePostFilterOptionData();
    WriteDraft([&](SaveData::ICoordDraftAccessor& drafts) {
        if (!rentalShopId.empty()) drafts.RentalPostTempDraftAccessor().SaveFilterOption(blur, filter, rentalShopId);
        else drafts.PostTempDraftAccessor().SaveFilterOption(blur, filter, currentPostIndex);
    });
}

// Starts from default options and replaces each one on its own, so a draft with a filter but no
// blur returns the stored filter and the default blur.
std::pair<PostBlurOptionData, PostFilterOptionData> Model::GetPostFilterTempDraftData() const {
    std::pair<PostBlurOptionData, PostFilterOptionData> options{PostBlurOptionData(pb::BlurOption_BlurTypeEnum_NONE),
                                                                PostFilterOptionData("")};
    const auto draft = ReadRoutedDraft(currentPostIndex);
    if (!draft || !draft->CoordRoomDraftData) return options;
    if (draft->CoordRoomDraftData->PostBlurOptionData) options.first = *draft->CoordRoomDraftData->PostBlurOptionData;
    if (draft->CoordRoomDraftData->PostFilterOptionData)
        options.second = *draft->CoordRoomDraftData->PostFilterOptionData;
    return options;
}

// Takes two writers because the stores are addressed differently: a rental draft by its shop id, a
// page draft by its index.
template <class RentalSave, class PageSave>
void Model::WriteCaption(const RentalSave& rentalSave, const PageSave& pageSave) {
    WriteDraft([&](SaveData::ICoordDraftAccessor& drafts) {
        if (!rentalShopId.empty()) {
            rentalSave(drafts.RentalPostTempDraftAccessor());
        } else if (defaultMenuType == UI::NewPostType::Multi) {
            // One caption for the whole post: every page carries it.
            const auto pages = static_cast<std::int32_t>(multiCoordModel->DraftModels().size());
            // With 3 draft models the caption goes to pages 0, 1 and 2, whichever page is open.
            for (std::int32_t page = 0; page < pages; ++page) pageSave(drafts.PostTempDraftAccessor(), page);
        } else {
            pageSave(drafts.PostTempDraftAccessor(), currentPostIndex);
        }
    });
}

void Model::SaveCaptionBodyTempDraftData(const std::string& body) {
    // Without a database the text is kept in the model, where GetCaptionTempDraftData reads it
    // back. The tags are treated the same way.
    if (!coordDraftAccessor) {
        tutorialSaveBody = body;
        return;
    }
    WriteCaption([&](SaveData::RentalPostTempDraftAccessor& rental) { rental.SaveCaptionBody(body, rentalShopId); },
                 [&](SaveData::PostTempDraftAccessor& pages, std::int32_t page) { pages.SaveCaptionBody(body, page); });
}

void Model::SaveCaptionTagsTempDraftData(const std::vector<std::string>& tags) {
    if (!coordDraftAccessor) {
        tutorialSaveTags = tags;
        return;
    }
    WriteCaption([&](SaveData::RentalPostTempDraftAccessor& rental) { rental.SaveCaptionTags(tags, rentalShopId); },
                 [&](SaveData::PostTempDraftAccessor& pages, std::int32_t page) { pages.SaveCaptionTags(tags, page); });
}

// A missing draft, caption, body or tag list each comes back as empty, so callers cannot tell
// these cases apart.
std::pair<std::string, std::vector<std::string>> Model::GetCaptionTempDraftData() const {
    if (!coordDraftAccessor) return {tutorialSaveBody, tutorialSaveTags};
    const auto draft = ReadRoutedDraft(currentPostIndex);
    if (!draft || !draft->CaptionDraftData) return {"", {}};
    return {draft->CaptionDraftData->Body.value_or(""), draft->CaptionDraftData->Tags.value_or(std::vector<std::string>{})};
}

void Model::SaveDecoTempDraftData(const std::vector<DecoItem>& decoItems) {
    WriteDraft([&](SaveData::ICoordDraftAccessor& drafts) {
        if (!rentalShopId.empty()) drafts.RentalPostTempDraftAccessor().SaveDeco(decoItems, rentalShopId);
        else drafts.PostTempDraftAccessor().SaveDeco(decoItems, currentPostIndex);
    });
}

// No value means no draft, while an empty list means a draft without decorations. AddDraftDeco
// depends on this difference.
std::optional<std::vector<SaveData::DecoDraftData>> Model::GetDecoTempDraftData(std::int32_t index) const {
    auto draft = ReadRoutedDraft(index);
    if (!draft) return std::nullopt;
    return std::move(draft->DecoDraftDataList);
}

// Writes an empty list over the decorations instead of deleting the record, which also holds
// outfits, room and captions.
void Model::DeleteDecoTempDraft(std::int32_t index) {
    const std::vector<SaveData::DecoDraftData> none;
    WriteDraft([&](SaveData::ICoordDraftAccessor& drafts) {
        if (!rentalShopId.empty()) drafts.RentalPostTempDraftAccessor().SaveDeco(none, rentalShopId);
        else drafts.PostTempDraftAccessor().SaveDeco(none, index);
    });
}

// Creates an empty entry when the page has none. Having an entry therefore does not mean that
// placements are known.
std::vector<SaveData::AvatarMoverUnit>& Model::CurrentCacheList() { return avatarTransformDataDict[currentPostIndex]; }

// Updates the units of shown avatars; hidden ones keep what was last noted. If the body is gone,
// the order index still changes but the old placement stays.
void Model::UpdateCacheAvatarBodyTransform() {
    auto& units = CurrentCacheList();
    for (const auto& data : avatar->ShowAvatars()) {
        SaveData::AvatarMoverUnit* unit = &UnitOf(units, data->AvatarId, SaveData::AvatarMoverUnit().AvatarScale);
        unit->AvatarIndex = data->Index;
        if (const Tamsine::Avatar* body = data->Avatar()) {
            unit->AvatarPos = body->GetLocalPosition();
            unit->AvatarRotate = body->GetRotateVec();
            unit->AvatarScale = body->GetScale();
        }
    }
}

// Counterpart of the body update that touches just the tilt and the order index, so position and
// scale noted earlier are kept.
void Model::UpdateCacheAvatarHeadTransform() {
    auto& units = CurrentCacheList();
    for (const auto& data : avatar->ShowAvatars()) {
        // A new unit knows nothing but the head yet.
        SaveData::AvatarMoverUnit* unit = &UnitOf(units, data->AvatarId, 0);
        unit->AvatarIndex = data->Index;
        if (const Tamsine::Avatar* body = data->Avatar()) unit->AvatarHeadRotate = body->GetHeadRotateZ();
    }
}

void Model::SaveMoverTempDraftData() {
    // Leaves both the cache and the database as they are while the post is being saved.
    if (isSavingPost) return;
    // The cache is brought up to date first, because the write below stores the cache and not the
    // avatars themselves.
    UpdateCacheAvatarBodyTransform();
    const auto units = CurrentCacheList();
    WriteDraft([&](SaveData::ICoordDraftAccessor& drafts) {
        if (!rentalShopId.empty()) drafts.RentalPostTempDraftAccessor().SaveMover(units, rentalShopId);
        else drafts.PostTempDraftAccessor().SaveMover(units, currentPostIndex);
    });
}

void Model::SaveHeadRotateTempDraftData() {
    UpdateCacheAvatarHeadTransform();
    const auto units = CurrentCacheList();
    WriteDraft([&](SaveData::ICoordDraftAccessor& drafts) {
        if (!rentalShopId.empty()) drafts.RentalPostTempDraftAccessor().SaveHeadRotate(units, rentalShopId);
        else drafts.PostTempDraftAccessor().SaveHeadRotate(units, currentPostIndex);
    });
}

// Gives a page its first placements and leaves existing ones alone. Without the database check a
// missing draft would look like one without placements, and the cache would be changed.
void Model::SaveMoverTempDraftDataIfNoData() {
    if (!coordDraftAccessor) return;
    const auto draft = ReadRoutedDraft(currentPostIndex);
    if (!draft || draft->AvatarMoverUnitList.empty()) SaveMoverTempDraftData();
}

// Unlike the method above this asks the cache, not the database, and looks just for the current
// avatar of mine. Placements of other avatars do not count.
void Model::SaveMoverTempDraftDataIfNoTransformData() {
    const auto& units = CurrentCacheList();
    const auto& current = avatar->CurrentMyAvatarData();
    if (!current) return;
    const bool placed = std::any_of(units.begin(), units.end(), [&](const SaveData::AvatarMoverUnit& u) {
        return u.AvatarId == current->AvatarId;
    });
    if (!placed) SaveMoverTempDraftData();
}

// Asks the cache first, then the database. An empty cache entry is no answer yet, since
// CurrentCacheList may have created it.
std::optional<std::vector<SaveData::AvatarMoverUnit>> Model::GetMoverTempDraftData(std::int32_t index) {
    const auto cached = avatarTransformDataDict.find(index);
    if (cached != avatarTransformDataDict.end() && !cached->second.empty()) return cached->second;
    // What remains when there is no draft: an empty list if the page has a cache entry, no value
    // if it has none.
    const auto fallback = [&]() -> std::optional<std::vector<SaveData::AvatarMoverUnit>> {
        if (cached != avatarTransformDataDict.end()) return cached->second;
        return std::nullopt;
    };
    if (!coordDraftAccessor) return fallback();
    auto draft = ReadRoutedDraft(index);
    if (!draft) return fallback();
    // Fills the cache when the page has no entry; an existing empty one stays empty, so the next
    // call reads the database again. The copy must be made before the list is moved out below.
    if (cached == avatarTransformDataDict.end()) avatarTransformDataDict[index] = draft->AvatarMoverUnitList;
    return std::move(draft->AvatarMoverUnitList);
}

// Removes the avatar from cache and database alike. If it stayed in either one,
// GetMoverTempDraftData could bring its old placement back.
void Model::RemoveMoverTempDraftData(std::int32_t index, std::int64_t avatarId) {
    if (const auto cached = avatarTransformDataDict.find(index); cached != avatarTransformDataDict.end())
        std::erase_if(cached->second, [&](const SaveData::AvatarMoverUnit& u) { return u.AvatarId == avatarId; });
    WriteDraft([&](SaveData::ICoordDraftAccessor& drafts) {
        if (!rentalShopId.empty()) drafts.RentalPostTempDraftAccessor().RemoveAvatar(rentalShopId, avatarId);
        else drafts.PostTempDraftAccessor().RemoveAvatar(index, avatarId);
    });
}

std::optional<SaveData::FaceCacheDraftData> Model::GetDraftFacePartPositionData(pb::ItemCategory category,
                                                                                std::int32_t index,
                                                                                std::int64_t avatarId) const {
    const auto draft = ReadRoutedDraft(index);
    if (!draft) return std::nullopt;
    for (const auto& entry : draft->CoordItemDraftDataList) {
        if (entry.AvatarId != avatarId) continue;
        for (const auto& face : entry.FaceCacheDraftDataList)
            if (face.Category == category) return face;
        // The first entry of the avatar decides. Once it is found without the category, the
        // remaining entries are not searched.
        return std::nullopt;
    }
    return std::nullopt;
}

// Returns the draft's outfits with unknown and surplus items removed. The removal affects the
// returned copy; the stored draft is not rewritten.
std::vector<SaveData::CoordItemDraftData> Model::GetTempDraftCoordItemDrafts() const {
    auto draft = ReadRoutedDraft(currentPostIndex);
    if (!draft) return {};
    std::vector<SaveData::CoordItemDraftData> entries = std::move(draft->CoordItemDraftDataList);
    std::size_t unknown = 0;
    std::size_t cut = 0;
    for (auto& entry : entries) {
        auto& ids = entry.AvatarItemIdList;
        if (itemMaster) {
            const auto before = ids.size();
            std::erase_if(ids, [&](const std::string& id) {
                // An id is dropped when the master has no row for it, or when the row's category
                // is none or not a value of the enum. Without an item master this step is left
                // out.
                const auto row = itemMaster->GetOrDefault(id);
                return !row || row->Category() == pb::ITEM_CATEGORY_NONE || !pb::ItemCategory_IsValid(row->Category());
            });
            unknown += before - ids.size();
        }
        // Applied after the unknown ids are gone, so they use up no places. With 2 ids over the
        // limit and 3 of them unknown, nothing is cut.
        if (ids.size() > MaxWornItems) {
            cut += ids.size() - MaxWornItems;
            ids.resize(MaxWornItems);
        }
    }
    if (unknown > 0 || cut > 0)
        Engine::Debug::LogWarning("The working draft's outfits lose " + std::to_string(unknown) +
                                  " unknown items and " + std::to_string(cut) + " items past the limit.");
    return entries;
}

// Reads the whole draft on each call. One that does not read counts as absent.
bool Model::HasTempDraft() const { return ReadRoutedDraft(currentPostIndex).has_value(); }

void Model::DeleteCurrentDraft() {
    const auto draft = ReadRoutedDraft(currentPostIndex);
    // An id of 0 stands for a working copy without a saved draft behind it, so there is nothing to
    // delete.
    if (!draft || draft->DraftId == 0) return;
    const std::int32_t ids[] = {draft->DraftId};
    // Deletes the saved draft by its id; the working copy that names it is left in place.
    WriteDraft([&](SaveData::ICoordDraftAccessor& drafts) { drafts.PostDraftAccessor().DeleteDrafts(ids); });
}

// The placement cache is cleared for all pages even without a database. In a rental, just the
// draft of the current shop goes.
void Model::DeleteTempDraftAll() {
    avatarTransformDataDict.clear();
    WriteDraft([&](SaveData::ICoordDraftAccessor& drafts) {
        if (!rentalShopId.empty()) drafts.RentalPostTempDraftAccessor().Clear(rentalShopId);
        else drafts.PostTempDraftAccessor().ClearAll();
    });
}

std::vector<SaveData::AvatarMoverUnit> Model::StoredPlacements(std::int32_t index) const {
    const auto draft = ReadRoutedDraft(index);
    if (!draft) return {};
    return draft->AvatarMoverUnitList;
}

// An existing cache entry wins here even when it is empty, unlike in GetMoverTempDraftData.
std::vector<SaveData::AvatarMoverUnit> Model::CachedOrStoredPlacements(std::int32_t index) const {
    const auto cached = avatarTransformDataDict.find(index);
    return cached != avatarTransformDataDict.end() ? cached->second : StoredPlacements(index);
}

namespace {

// Moves the entry to the new key when that key is free; the old key goes in any case.
void MoveEntry(std::map<std::int32_t, std::vector<SaveData::AvatarMoverUnit>>& cache, std::int32_t from,
               std::int32_t to) {
    // Taking the node out lets the key change without copying the units.
    auto node = cache.extract(from);
    if (node.empty()) return;
    if (cache.contains(to)) return;
    node.key() = to;
    cache.insert(std::move(node));
}

}  // namespace

// Removes a page and moves the cached placements of later pages down by one, so that cache keys
// and page numbers still agree. Deleting page 1 of 0 to 3 turns 2 into 1 and 3 into 2.
void Model::DeleteTempDraft(std::int32_t index) {
    multiCoordModel->Remove(index);
    avatarTransformDataDict.erase(index);
    // The keys are collected first, because moving entries changes the map that is being walked.
    std::vector<std::int32_t> above;
    for (const auto& [key, units] : avatarTransformDataDict)
        if (key > index) above.push_back(key);
    // Goes from low to high: each move frees the key that the next one needs. In the other order
    // MoveEntry would find its target taken and drop the units.
    for (const std::int32_t key : above) MoveEntry(avatarTransformDataDict, key, key - 1);
    // Page drafts are written back through the page list; a rental has one draft, which is cleared
    // as a whole.
    if (rentalShopId.empty()) {
        multiCoordModel->Save();
    } else {
        WriteDraft([&](SaveData::ICoordDraftAccessor& drafts) { drafts.RentalPostTempDraftAccessor().Clear(rentalShopId); });
    }
}

// Inserts a copy behind the page and moves later cache entries up by one. Duplicating page 1 of 0
// to 2 turns 2 into 3, and the new 2 gets the placements of 1.
void Model::DuplicateTempDraft(std::int32_t index) {
    // Read before the page list rewrites the stored pages.
    const auto units = CachedOrStoredPlacements(index);
    multiCoordModel->Duplicate(index);
    avatarTransformDataDict[index] = units;
    std::vector<std::int32_t> above;
    for (const auto& [key, entry] : avatarTransformDataDict)
        if (key > index) above.push_back(key);
    // Goes from high to low, the reverse of the deletion, so that the key above is free. Starting
    // with 2 while 3 is still there would lose the units of 2.
    for (auto key = above.rbegin(); key != above.rend(); ++key) {
        // No page can stand past the last index: an entry there has nowhere to go.
        if (*key == std::numeric_limits<std::int32_t>::max()) avatarTransformDataDict.erase(*key);
        else MoveEntry(avatarTransformDataDict, *key, *key + 1);
    }
    // Set after the shift, when the place behind the page has been cleared.
    avatarTransformDataDict[index + 1] = units;
}

// Exchanges the cached placements of two pages. Both are read before the page list moves, since
// afterwards an index may lead to another stored page.
void Model::MoveTempDraft(std::int32_t from, std::int32_t to) {
    auto fromUnits = CachedOrStoredPlacements(from);
    auto toUnits = CachedOrStoredPlacements(to);
    multiCoordModel->Move(from, to);
    avatarTransformDataDict[from] = std::move(toUnits);
    avatarTransformDataDict[to] = std::move(fromUnits);
}

// Takes over the settings for this model and, when Save is set, stores them too. Without Save the
// stored values are left and just their save flag is dropped.
void Model::SetPostSetting(SaveData::CoordPostSettingAccessor::PostSettingData settingData) {
    // Read before postSetting is overwritten at the end, as it may have to be put back into the
    // new settings.
    const PublishOption previousSwitch = postSetting.SwitchOption;
    auto& store = coordSettingAccessor->CoordPostSettingAccessor();
    if (settingData.Save) {
        // With two avatars of mine in the picture the switch option is not the user's to change.
        if (avatar->MyAvatarShowCount() > 1) settingData.SwitchOption = previousSwitch;
        store.Save(settingData);
    } else {
        store.DropSaveFlag();
    }
    // Assigned after the switch option may have been put back, so model and database hold the same
    // value.
    postSetting = settingData;
}

void Model::SaveApplyCoordSetting(bool isApply) { coordSettingAccessor->CoordPostSettingAccessor().SaveApplyCoord(isApply); }

}  // namespace Tamsine::Coord
