#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/model/AIData.h"
#include "app/coord/model/AvatarData.h"
#include "app/master/IItemMaster.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/item_enum.pb.h"

namespace Tamsine {
class IAvatarInventory;
class RoomItemObject;
class UserItemData;
}  // namespace Tamsine

namespace Tamsine::Coord {

// How many copies of each item the suggestion being drawn has put on the user's own avatars.
class CoordAiEquippedCountModel {
public:
    explicit CoordAiEquippedCountModel(const IAvatarInventory& avatarInventory) : avatarInventory(avatarInventory) {}

    void Reset() { equippedDictionary.clear(); }
    // An empty id is ignored.
    void AddEquippedCount(const std::string& itemId);
    // The counted ids of which every owned copy is taken, in id order.
    std::vector<std::string> GetNgList() const;
    const std::map<std::string, std::int64_t>& Counts() const { return equippedDictionary; }

private:
    // 64 bits: compared with owned counts that come from the server.
    std::map<std::string, std::int64_t> equippedDictionary;
    const IAvatarInventory& avatarInventory;
};

// Draws random outfit suggestions for the picture from the user's own inventory, on the device.
// Every draw comes from the engine's process-wide generator (Engine::Random), so a fixed seed
// repeats the suggestions. Main thread.
class CoordAIModel {
public:
    static constexpr int SuggestionCount = 4;
    static constexpr int AccessoryRate = 35;
    static constexpr int ThemeRate = 25;
    static constexpr int ThemeNewestRate = 50;
    static constexpr int ThemeItemCount = 4;
    static constexpr std::int64_t NewestSpanMs = 14LL * 24 * 60 * 60 * 1000;

    using Suggestions = std::vector<std::shared_ptr<AIData>>;
    using Items = std::vector<std::shared_ptr<UserItemData>>;
    // The present instant in Unix milliseconds; the default reads the engine clock.
    using Clock = std::function<std::int64_t()>;

    // The template's place object for its avatar slots; the default asks the room creator.
    using RoomItemLoader = std::function<Engine::Task<RoomItemObject*>(std::string itemId, Engine::CancellationToken)>;

    CoordAIModel(Items allItems, const IAvatarInventory& avatarInventory, Clock now = {});
    ~CoordAIModel();
    CoordAIModel(const CoordAIModel&) = delete;
    CoordAIModel& operator=(const CoordAIModel&) = delete;

    // Tests and benchmarks; empty restores the room creator.
    void SetRoomItemLoader(RoomItemLoader loader) { roomItemLoader = std::move(loader); }

    // Four suggestions; see the outfit model's GetAIData for the inputs. avatarAIDataList holds
    // mine first (selfAvatarCount of them); allAvatarList is in the same order. While nothing is
    // chosen, suggestion 0 is the current picture (the very records of avatarAIDataList, which
    // take the drawn layout's placements when two or more avatars stand in it).
    // OperationCanceledException when the model goes while a layout loads.
    Engine::Task<Suggestions> CreateAIData(bool isMix, bool isMashup, std::vector<std::string> defaultRoom,
                                           std::vector<std::shared_ptr<AvatarAIData>> avatarAIDataList,
                                           std::int32_t selfAvatarCount,
                                           std::vector<Master::IItemMaster::ItemData> templateData,
                                           std::vector<std::shared_ptr<AvatarData>> allAvatarList,
                                           std::vector<std::string> hideMyAvatarAttachItemList,
                                           Engine::CancellationToken cancellationToken = {});
    void Select(std::int32_t index) { lastSelectIndex = index; }
    // Null for an index outside the last list.
    std::shared_ptr<AIData> GetAIData(std::int32_t index) const;
    std::int32_t LastSelectIndex() const { return lastSelectIndex; }
    void ClearSelect() { lastSelectIndex = -1; }
    const Suggestions& LastItemList() const { return lastItemList; }

    // One suggestion: the chosen one unchanged at its index, else a new draw over the inputs the
    // last CreateAIData stored.
    Engine::Task<std::shared_ptr<AIData>> GetRandomItemList(std::int32_t index, std::int32_t selfAvatarCount,
                                                            std::vector<Master::IItemMaster::ItemData> templateData,
                                                            std::vector<std::shared_ptr<AvatarData>> allAvatarList,
                                                            std::vector<std::string> hideMyAvatarAttachItemList,
                                                            Engine::CancellationToken cancellationToken = {});
    // The placement of one avatar on slot `slot` of a layout; the all-zero placement for a missing
    // object or slot. The offset is 2000 x (total - index), held to int32.
    static ClientAvatarPosition SlotPlacement(const RoomItemObject* place, std::int32_t slot, std::int64_t total,
                                              std::int32_t index);
    // One entry per category tried, none where nothing could be drawn.
    std::vector<std::optional<std::string>> GetRandomFashion(const Items* targetThemeList,
                                                             CoordAiEquippedCountModel& countModel, bool isSelf);
    // Only items owned now (count above 0) are drawn.
    std::optional<std::string> GetRandomItemIdByCategory(pb::ItemCategory category, const Items* targetThemeList,
                                                         const std::vector<std::string>& ngList) const;
    // The items of one random eligible theme; none when no theme qualifies.
    std::optional<Items> GetReplaceThemeItemList();
    // Built on the first call and kept.
    const ThemeItemList& GetThemeItemList();
    // The theme ids whose items cover at least ThemeItemCount categories, in the list's order.
    static std::vector<std::string> GetTargetThemeIdList(const std::vector<std::pair<std::string, Items>>& themes);

    CoordAiEquippedCountModel& EquippedCountModel() { return equippedCountModel; }

private:
    struct Inputs {
        bool isMix = false;
        bool isMashup = false;
        std::vector<std::string> defaultRoom;
        std::vector<ClientAvatarPosition> defaultAvatarPositions;
    };
    void Store(const Inputs& inputs);
    const Items& ItemsOf(pb::ItemCategory category) const;
    std::vector<std::string>& EligibleThemes(bool newest);

    Items allItems;
    Clock now;
    RoomItemLoader roomItemLoader;
    Suggestions lastItemList;
    std::int32_t lastSelectIndex = -1;
    bool isMix = false;
    bool isMashup = false;
    std::vector<std::string> defaultRoom;
    std::vector<ClientAvatarPosition> defaultAvatarPositions;
    std::optional<ThemeItemList> themeItemList;
    // allItems by master category, in inventory order; allItems never changes.
    std::map<pb::ItemCategory, Items> itemsByCategory;
    std::optional<std::vector<std::string>> eligibleNewest;
    std::optional<std::vector<std::string>> eligibleOld;
    CoordAiEquippedCountModel equippedCountModel;
    // Cleared when the model goes, for a layout load that finishes after it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Coord
