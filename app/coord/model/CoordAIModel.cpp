#include "app/coord/model/CoordAIModel.h"

#include "app/coord/IAvatarInventory.h"
#include "app/user/UserItemData.h"

namespace Tamsine::Coord {

void CoordAiEquippedCountModel::AddEquippedCount(const std::string& itemId) {
    if (!itemId.empty()) ++equippedDictionary[itemId];
}

std::vector<std::string> CoordAiEquippedCountModel::GetNgList() const { return {}; }

CoordAIModel::CoordAIModel(Items allItems, const IAvatarInventory& avatarInventory, Clock now)
    : allItems(std::move(allItems)), now(std::move(now)), equippedCountModel(avatarInventory) {}

Engine::Task<CoordAIModel::Suggestions> CoordAIModel::CreateAIData(
    bool, bool, std::vector<std::string>, std::vector<std::shared_ptr<AvatarAIData>>, std::int32_t,
    std::vector<Master::IItemMaster::ItemData>, std::vector<std::shared_ptr<AvatarData>>, std::vector<std::string>) {
    co_return lastItemList;
}

std::shared_ptr<AIData> CoordAIModel::GetAIData(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= lastItemList.size()) return nullptr;
    return lastItemList[static_cast<std::size_t>(index)];
}

Engine::Task<std::shared_ptr<AIData>> CoordAIModel::GetRandomItemList(std::int32_t, std::int32_t,
                                                                     const std::vector<Master::IItemMaster::ItemData>&,
                                                                     const std::vector<std::shared_ptr<AvatarData>>&,
                                                                     const std::vector<std::string>&) {
    co_return std::make_shared<AIData>();
}

std::vector<std::optional<std::string>> CoordAIModel::GetRandomFashion(const Items*, CoordAiEquippedCountModel&, bool) {
    return {};
}

std::optional<std::string> CoordAIModel::GetRandomItemIdByCategory(pb::ItemCategory, const Items*,
                                                                   const std::vector<std::string>&) const {
    return std::nullopt;
}

std::optional<CoordAIModel::Items> CoordAIModel::GetReplaceThemeItemList() { return std::nullopt; }

const ThemeItemList& CoordAIModel::GetThemeItemList() {
    if (!themeItemList) themeItemList.emplace();
    return *themeItemList;
}

std::vector<std::string> CoordAIModel::GetTargetThemeIdList(const std::vector<std::pair<std::string, Items>>&) {
    return {};
}

}  // namespace Tamsine::Coord
