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
#include "engine/tasks/Task.h"
#include "proto/item_enum.pb.h"

namespace Tamsine {
class IAvatarInventory;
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
    // The counted ids of which every owned copy is taken.
    std::vector<std::string> GetNgList() const;
    const std::map<std::string, std::int32_t>& Counts() const { return equippedDictionary; }

private:
    std::map<std::string, std::int32_t> equippedDictionary;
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

    CoordAIModel(Items allItems, const IAvatarInventory& avatarInventory, Clock now = {});

    // Four suggestions; see the outfit model's GetAIData for the inputs. avatarAIDataList holds
    // mine first (selfAvatarCount of them); allAvatarList is in the same order.
    Engine::Task<Suggestions> CreateAIData(bool isMix, bool isMashup, std::vector<std::string> defaultRoom,
                                           std::vector<std::shared_ptr<AvatarAIData>> avatarAIDataList,
                                           std::int32_t selfAvatarCount,
                                           std::vector<Master::IItemMaster::ItemData> templateData,
                                           std::vector<std::shared_ptr<AvatarData>> allAvatarList,
                                           std::vector<std::string> hideMyAvatarAttachItemList);
    void Select(std::int32_t index) { lastSelectIndex = index; }
    // Null for an index outside the last list.
    std::shared_ptr<AIData> GetAIData(std::int32_t index) const;
    std::int32_t LastSelectIndex() const { return lastSelectIndex; }
    void ClearSelect() { lastSelectIndex = -1; }
    const Suggestions& LastItemList() const { return lastItemList; }

    Engine::Task<std::shared_ptr<AIData>> GetRandomItemList(std::int32_t index, std::int32_t selfAvatarCount,
                                                            const std::vector<Master::IItemMaster::ItemData>& templateData,
                                                            const std::vector<std::shared_ptr<AvatarData>>& allAvatarList,
                                                            const std::vector<std::string>& hideMyAvatarAttachItemList);
    // One entry per category tried, none where nothing could be drawn.
    std::vector<std::optional<std::string>> GetRandomFashion(const Items* targetThemeList,
                                                             CoordAiEquippedCountModel& countModel, bool isSelf);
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
    Items allItems;
    Clock now;
    Suggestions lastItemList;
    std::int32_t lastSelectIndex = -1;
    bool isMix = false;
    bool isMashup = false;
    std::vector<std::string> defaultRoom;
    std::vector<ClientAvatarPosition> defaultAvatarPositions;
    std::optional<ThemeItemList> themeItemList;
    CoordAiEquippedCountModel equippedCountModel;
};

}  // namespace Tamsine::Coord
