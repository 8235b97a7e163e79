/*
 * Draws random outfit suggestions from the user's items and keeps the last list beside the chosen
 * index. CreateAIData stores its inputs as members, has GetRandomItemList draw each suggestion and
 * replaces the list at the end. A draw settles a possible theme first, then the room, the
 * placements and last the clothes of each avatar. Loading a layout can suspend it, so the code
 * that follows checks the shared alive flag before it touches a member. The equipped count starts
 * anew for each draw and stops the user's own avatars from getting an item whose copies are all
 * taken.
 */
#include "app/coord/model/CoordAIModel.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "app/asset/AssetHelper.h"
#include "app/coord/Define.h"
#include "app/coord/IAvatarInventory.h"
#include "app/room/RoomCreator.h"
#include "app/room/RoomItemObject.h"
#include "app/user/UserItemData.h"
#include "app/utility/text/LinqExtension.h"
#include "engine/core/DateTimeOffset.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Guid.h"
#include "engine/core/Random.h"

namespace Tamsine::Coord {
namespace {

// The array order is the order of the draws, so moving an entry changes what a fixed seed
// produces.
constexpr pb::ItemCategory BodyCategories[] = {pb::EYE,      pb::EYEBROW, pb::NOSE,  pb::LIP,
                                               pb::FACELINE, pb::SKIN,    pb::DRESS, pb::HAIR};
constexpr pb::ItemCategory AccessoryCategories[] = {pb::HAIR_ACC, pb::FACE_ACC, pb::BODY_ACC, pb::BACK_BODY,
                                                    pb::FRONT_BODY};
constexpr pb::ItemCategory RoomCategories[] = {pb::SPACE, pb::TOP, pb::BOTTOM};

int AIPercentDraw() { return Engine::Random::Range(0, 100); }

// 0..n-1 sorted by a fresh seeded GUID each.
std::vector<std::int32_t> AIRandomOrder(std::size_t n) {
    // Sorting indices by random keys gives a permutation, so no index comes twice. With n = 3 and
    // key 2 < key 0 < key 1 the result is {2, 0, 1}.
    std::vector<std::pair<Engine::Guid, std::int32_t>> keyed;
    keyed.reserve(n);
    for (std::size_t i = 0; i < n; ++i) keyed.emplace_back(Engine::Guid::NewSeededGuid(), static_cast<std::int32_t>(i));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::int32_t> order;
    order.reserve(n);
    for (const auto& entry : keyed) order.push_back(entry.second);
    return order;
}

const std::string* AIItemIdOf(const std::shared_ptr<UserItemData>& item) {
    return item && item->Master ? &item->Master->ItemId() : nullptr;
}

// Takes the flag and not the model, because the model may already be destroyed when this runs.
// Call it after an await, before any member is used.
void ThrowIfModelGone(const std::shared_ptr<bool>& living) {
    if (!*living) throw Engine::OperationCanceledException();
}

}  // namespace

void CoordAiEquippedCountModel::AddEquippedCount(const std::string& itemId) {
    if (!itemId.empty()) ++equippedDictionary[itemId];
}

std::vector<std::string> CoordAiEquippedCountModel::GetNgList() const {
    std::vector<std::string> ngList;
    // With two copies owned, an id counted once is still free and one counted twice is listed.
    for (const auto& [id, count] : equippedDictionary)
        if (count >= static_cast<std::int64_t>(avatarInventory.GetInventoryItemCount(id))) ngList.push_back(id);
    return ngList;
}

CoordAIModel::CoordAIModel(Items allItems, const IAvatarInventory& avatarInventory, Clock now)
    : allItems(std::move(allItems)), now(std::move(now)), equippedCountModel(avatarInventory) {
    // The parameters hide the members of the same name and have been moved from, so the body has
    // to go through this->.
    if (!this->now) this->now = [] { return Engine::DateTimeOffset::UtcNow().ToUnixTimeMilliseconds(); };
    for (const auto& item : this->allItems)
        if (item && item->Master) itemsByCategory[item->Master->Category()].push_back(item);
}

CoordAIModel::~CoordAIModel() { *alive = false; }

void CoordAIModel::Store(const Inputs& inputs) {
    isMix = inputs.isMix;
    isMashup = inputs.isMashup;
    defaultRoom = inputs.defaultRoom;
    defaultAvatarPositions = inputs.defaultAvatarPositions;
}

Engine::Task<CoordAIModel::Suggestions> CoordAIModel::CreateAIData(
    bool isMixInput, bool isMashupInput, std::vector<std::string> defaultRoomInput,
    std::vector<std::shared_ptr<AvatarAIData>> avatarAIDataList, std::int32_t selfAvatarCount,
    std::vector<Master::IItemMaster::ItemData> templateData, std::vector<std::shared_ptr<AvatarData>> allAvatarList,
    std::vector<std::string> hideMyAvatarAttachItemList, Engine::CancellationToken cancellationToken) {
    // This copy lives in the coroutine frame and stays readable after the model is destroyed.
    const std::shared_ptr<bool> living = alive;
    Inputs inputs{isMixInput, isMashupInput, std::move(defaultRoomInput), {}};
    // A null record still adds a default placement, so that positions and records keep the same
    // indices.
    for (const auto& record : avatarAIDataList)
        inputs.defaultAvatarPositions.push_back(record ? record->clientAvatarPosition : ClientAvatarPosition());

    Suggestions made;
    for (std::int32_t index = 0; index < SuggestionCount; ++index) {
        // Stored again before each draw: another list may have been started while a layout loaded.
        Store(inputs);
        auto drawing = GetRandomItemList(index, selfAvatarCount, templateData, allAvatarList, hideMyAvatarAttachItemList,
                                         cancellationToken);
        std::shared_ptr<AIData> one = co_await drawing;
        ThrowIfModelGone(living);
        made.push_back(std::move(one));
    }
    // Another call may have stored its inputs during the last await; later single draws must match
    // the list kept here. The former list has to stay until now, since GetRandomItemList takes the
    // chosen suggestion from it. If a draw throws, that list remains.
    Store(inputs);
    lastItemList = std::move(made);

    // The draw at 0 gives up its outfit and room here, and only its placements are used. They are
    // written into the caller's shared records, so the caller sees them too. If three records meet
    // two drawn placements, the third keeps its own.
    if (lastSelectIndex < 0) {
        auto current = std::make_shared<AIData>();
        current->RoomItemList = inputs.defaultRoom;
        current->avatarAIDataList = avatarAIDataList;
        if (allAvatarList.size() >= 2 && lastItemList.front()) {
            const auto& drawn = lastItemList.front()->avatarAIDataList;
            for (std::size_t k = 0; k < drawn.size() && k < avatarAIDataList.size(); ++k)
                if (avatarAIDataList[k] && drawn[k]) avatarAIDataList[k]->clientAvatarPosition = drawn[k]->clientAvatarPosition;
        }
        lastItemList.front() = std::move(current);
    }
    co_return lastItemList;
}

std::shared_ptr<AIData> CoordAIModel::GetAIData(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= lastItemList.size()) return nullptr;
    return lastItemList[static_cast<std::size_t>(index)];
}

ClientAvatarPosition CoordAIModel::SlotPlacement(const RoomItemObject* place, std::int32_t slot, std::int64_t total,
                                                 std::int32_t index) {
    if (!place || slot < 0) return ClientAvatarPosition(nullptr, 0, 0);
    // The three lists are checked separately because a slot is usable only when each of them has
    // an entry for it.
    const auto at = static_cast<std::size_t>(slot);
    if (at >= place->Scale().size() || at >= place->Position().size() || at >= place->Angle().size())
        return ClientAvatarPosition(nullptr, 0, 0);
    // Both numbers may be anything a caller hands in: the total is first held far below where
    // the 64-bit product could overflow, the product then to int32.
    constexpr std::int64_t totalLimit = std::int64_t{1} << 40;
    // With a total of 3, index 0 gives 3 steps and an offset of 6000, while index 2 gives 1 step
    // and 2000. A hidden avatar at -1 gives 4 steps and 8000.
    const std::int64_t steps = std::clamp(total, -totalLimit, totalLimit) - index;
    const std::int64_t wide = static_cast<std::int64_t>(Define::AvatarOffset) * steps;
    // A total of 2,000,000 at index 0 would give 4,000,000,000, which is held at 2,147,483,647.
    const auto offset = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        wide, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    return ClientAvatarPosition(place, slot, offset);
}

Engine::Task<std::shared_ptr<AIData>> CoordAIModel::GetRandomItemList(
    std::int32_t index, std::int32_t selfAvatarCount, std::vector<Master::IItemMaster::ItemData> templateData,
    std::vector<std::shared_ptr<AvatarData>> allAvatarList, std::vector<std::string> hideMyAvatarAttachItemList,
    Engine::CancellationToken cancellationToken) {
    // Returns the same object, not a copy. A chosen index outside the last list finds nothing and
    // falls through to a new draw.
    if (index == lastSelectIndex) {
        if (auto kept = GetAIData(index)) co_return kept;
    }
    const std::shared_ptr<bool> living = alive;

    std::optional<Items> theme;
    // Rolled once per suggestion, so the room and all its avatars share one theme. Even a
    // successful roll leaves it empty when no theme qualifies, and the draw then goes on without
    // one.
    if (AIPercentDraw() < ThemeRate) theme = GetReplaceThemeItemList();
    const Items* themeList = theme ? &*theme : nullptr;

    std::vector<std::string> roomIds;
    // Both modes keep the stored room. Otherwise a category without a candidate is simply left out
    // of the room list.
    if (isMix || isMashup) {
        roomIds = defaultRoom;
    } else {
        for (const pb::ItemCategory category : RoomCategories)
            if (auto id = GetRandomItemIdByCategory(category, themeList, {})) roomIds.push_back(std::move(*id));
    }
    const bool mashup = isMashup;

    std::vector<ClientAvatarPosition> placements;
    if (mashup) {
        // Mashup keeps the stored positions of the user's own avatars, which come first. With 2
        // own avatars and 3 positions, two placements result; a negative count gives none.
        const auto count = static_cast<std::size_t>(std::clamp<std::int64_t>(
            selfAvatarCount, 0, static_cast<std::int64_t>(defaultAvatarPositions.size())));
        placements.assign(defaultAvatarPositions.begin(), defaultAvatarPositions.begin() + static_cast<std::ptrdiff_t>(count));
    } else if (const Master::IItemMaster::ItemData row = LinqExtension::RandomAt(templateData)) {
        const auto total = static_cast<std::int64_t>(allAvatarList.size());
        // Copied into the frame, because the member can be replaced or destroyed with the model
        // while the load runs.
        const RoomItemLoader loader = roomItemLoader;
        RoomItemObject* place = nullptr;
        std::string layoutId(row->ItemId());
        auto loading = loader ? loader(layoutId, cancellationToken) : RoomCreator::GetRoomItem(layoutId, cancellationToken);
        place = co_await loading;
        ThrowIfModelGone(living);
        const std::vector<std::int32_t> order = AIRandomOrder(allAvatarList.size());
        // The order holds just the slots 0 to n-1, each used once. With {2, 0, 1} the first avatar
        // stands on slot 2. A layout with fewer slots gives the avatars left over the all-zero
        // placement.
        for (std::size_t i = 0; i < allAvatarList.size(); ++i) {
            const std::int32_t avatarIndex = allAvatarList[i] ? allAvatarList[i]->Index : 0;
            placements.push_back(SlotPlacement(place, order[i], total, avatarIndex));
        }
    }

    // The counter is a member shared by all draws, so it is reset only after the await. Nothing
    // suspends from here to the end, and no other draw can mix its counts in.
    equippedCountModel.Reset();
    // These copies count as taken before the first avatar is dressed; an id listed twice takes
    // two.
    for (const std::string& id : hideMyAvatarAttachItemList) equippedCountModel.AddEquippedCount(id);

    auto result = std::make_shared<AIData>();
    result->RoomItemList = std::move(roomIds);
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const bool isSelf = static_cast<std::int64_t>(i) < selfAvatarCount;
        std::vector<std::string> fashion;
        for (auto& id : GetRandomFashion(themeList, equippedCountModel, isSelf))
            if (id) fashion.push_back(std::move(*id));
        result->avatarAIDataList.push_back(
            std::make_shared<AvatarAIData>(0, true, placements[i], std::move(fashion), FaceParam::DefaultFaceParam()));
    }
    co_return result;
}

std::vector<std::optional<std::string>> CoordAIModel::GetRandomFashion(const Items* targetThemeList,
                                                                       CoordAiEquippedCountModel& countModel,
                                                                       bool isSelf) {
    // One list per avatar is enough: each category is drawn at most once, so an avatar cannot get
    // the same item twice. Avatars that are not the user's own draw without this limit.
    const std::vector<std::string> ngList = isSelf ? countModel.GetNgList() : std::vector<std::string>{};
    std::vector<std::optional<std::string>> ids;
    for (const pb::ItemCategory category : BodyCategories)
        ids.push_back(GetRandomItemIdByCategory(category, targetThemeList, ngList));
    for (const pb::ItemCategory category : AccessoryCategories) {
        // Drawn every time, so the sequence does not depend on whether a theme is given.
        const int draw = AIPercentDraw();
        // Without a theme a draw of 34 tries the category and 35 skips it; with a theme each
        // category is tried.
        if (targetThemeList || draw < AccessoryRate)
            ids.push_back(GetRandomItemIdByCategory(category, targetThemeList, ngList));
    }
    // Counted for the next own avatar: if the only copy of a dress went to this one, GetNgList now
    // bars it.
    if (isSelf)
        for (const auto& id : ids)
            if (id) countModel.AddEquippedCount(*id);
    return ids;
}

const CoordAIModel::Items& CoordAIModel::ItemsOf(pb::ItemCategory category) const {
    // Gives callers a lasting reference to return for a category with no items.
    static const Items none;
    const auto found = itemsByCategory.find(category);
    return found == itemsByCategory.end() ? none : found->second;
}

std::optional<std::string> CoordAIModel::GetRandomItemIdByCategory(pb::ItemCategory category,
                                                                   const Items* targetThemeList,
                                                                   const std::vector<std::string>& ngList) const {
    // The views point into ngList, which must outlive this set.
    const std::unordered_set<std::string_view> ng(ngList.begin(), ngList.end());
    std::vector<const std::string*> candidates;
    const auto pick = [&](const Items& from, bool checkCategory) -> std::optional<std::string> {
        candidates.clear();
        for (const auto& item : from) {
            const std::string* id = AIItemIdOf(item);
            // The inventory keeps entries of items no longer owned (count 0); they are never offered.
            if (!id || item->Count.Value() <= 0 || (checkCategory && item->Master->Category() != category) ||
                ng.contains(*id))
                continue;
            candidates.push_back(id);
        }
        if (candidates.empty()) return std::nullopt;
        return *LinqExtension::RandomAt(candidates);
    };
    // A theme need not cover every category. Where it has no usable item, the whole inventory of
    // that category is used instead.
    if (targetThemeList)
        if (auto id = pick(*targetThemeList, true)) return id;
    return pick(ItemsOf(category), false);
}

const ThemeItemList& CoordAIModel::GetThemeItemList() {
    if (themeItemList) return *themeItemList;
    const std::int64_t present = now();
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    // The span is 1,209,600,000 ms. The test before the subtraction avoids signed overflow for a
    // clock near the lowest value. As the grouping is kept, the threshold stays that of the first
    // call.
    const std::int64_t threshold = present < lowest + NewestSpanMs ? lowest : present - NewestSpanMs;
    ThemeItemList grouping;
    // These map a theme id to its place in the vector, which alone keeps the order of first
    // appearance.
    std::unordered_map<std::string, std::size_t> newestAt, oldAt;
    for (const auto& item : allItems) {
        const std::string* id = AIItemIdOf(item);
        if (!id) continue;
        std::optional<std::string> themeId = AssetHelper::GetThemeId(*id);
        if (!themeId) continue;
        // An item exactly 14 days old is still new; one with an unknown time goes to the old
        // group.
        const bool newest =
            item->AcquisitionTime != UserItemData::UnknownAcquisitionTime && item->AcquisitionTime >= threshold;
        auto& lists = newest ? grouping.NewestItem : grouping.OldItem;
        auto& at = newest ? newestAt : oldAt;
        // The size before insertion is the new entry's index. Themes A, B, A get 0, 1 and again 0,
        // so the third item joins the first list.
        const auto [entry, added] = at.try_emplace(*themeId, lists.size());
        if (added) lists.emplace_back(std::move(*themeId), Items{});
        lists[entry->second].second.push_back(item);
    }
    themeItemList = std::move(grouping);
    return *themeItemList;
}

std::vector<std::string> CoordAIModel::GetTargetThemeIdList(const std::vector<std::pair<std::string, Items>>& themes) {
    std::vector<std::string> eligible;
    for (const auto& [themeId, items] : themes) {
        // Distinct categories count, not items: five dresses make one category and do not reach
        // the required four.
        std::set<pb::ItemCategory> categories;
        for (const auto& item : items)
            if (item && item->Master) categories.insert(item->Master->Category());
        if (categories.size() >= static_cast<std::size_t>(ThemeItemCount)) eligible.push_back(themeId);
    }
    return eligible;
}

std::vector<std::string>& CoordAIModel::EligibleThemes(bool newest) {
    auto& cached = newest ? eligibleNewest : eligibleOld;
    // An empty result is cached too, so the themes are not scanned again when none qualifies.
    if (!cached) {
        const ThemeItemList& grouping = GetThemeItemList();
        cached = GetTargetThemeIdList(newest ? grouping.NewestItem : grouping.OldItem);
    }
    return *cached;
}

std::optional<CoordAIModel::Items> CoordAIModel::GetReplaceThemeItemList() {
    const ThemeItemList& grouping = GetThemeItemList();
    // A theme id can stand in both groups with different items, so the search stays in the group
    // the id was drawn from.
    const auto itemsOf = [](const std::vector<std::pair<std::string, Items>>& themes, const std::string& themeId) {
        for (const auto& [id, items] : themes)
            if (id == themeId) return items;
        return Items{};
    };
    // When the roll picks the newest group but no theme there qualifies, control falls through to
    // the older themes.
    if (AIPercentDraw() < ThemeNewestRate) {
        if (const auto& eligible = EligibleThemes(true); !eligible.empty())
            return itemsOf(grouping.NewestItem, LinqExtension::RandomAt(eligible));
    }
    if (const auto& eligible = EligibleThemes(false); !eligible.empty())
        return itemsOf(grouping.OldItem, LinqExtension::RandomAt(eligible));
    return std::nullopt;
}

}  // namespace Tamsine::Coord
