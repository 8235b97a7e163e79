#include "app/ui/coord/CoordList.h"

#include <algorithm>

#include "app/ui/widget/ExTmpText.h"

namespace Tamsine::UI {

CoordList::CoordList() { backEvent = Coord::UiEvent::Close; }
CoordList::~CoordList() = default;

void CoordList::SetupList(GetElement element, bool isCollab) {
    getElement = std::move(element);
    Record("SetupList", isCollab);
}

void CoordList::SetupFilter(bool isOn, const std::string& sortText, const std::string& rarityText,
                            const std::string& searchText) {
    Record("SetupFilter", isOn, sortText, rarityText, searchText);
}

void CoordList::SetupCategory(const std::vector<std::pair<pb::ItemCategory, CategoryListItem::BadgeType>>& badges,
                              std::function<std::int32_t(pb::ItemCategory)> countByCategory) {
    Record("SetupCategory", static_cast<std::int32_t>(badges.size()));
}

void CoordList::ChangeCategory(pb::ItemType itemType, pb::ItemCategory category) {
    Record("ChangeCategory", itemType, category);
    currentCategory = category;
    categorySubject.OnNext(category);
}

void CoordList::SetAvatarChangeButtonIcon(std::shared_ptr<Engine::Texture> texture) {
    Record("SetAvatarChangeButtonIcon", texture != nullptr);
}

void CoordList::SetBgLight(bool isLight) {
    bgLight = isLight;
    Record("SetBgLight", isLight);
}

void CoordList::UpdateList(std::int32_t count, float position) {
    if (position >= 0) scrollPos = position;
    Record("UpdateList", count, position);
}

void CoordList::ScrollTop() {
    scrollPos = 1;
    Record("ScrollTop");
}

void CoordList::CreateThemeList(const Themes& themes, std::int32_t row) {
    Record("CreateThemeList", themes ? static_cast<std::int32_t>(themes->size()) : 0, row);
}

void CoordList::ReloadThemeList(const Themes& themes, std::int32_t row) {
    Record("ReloadThemeList", themes ? static_cast<std::int32_t>(themes->size()) : 0, row);
}

void CoordList::SetButtonEffect(pb::ItemCategory category, pb::ItemType itemType, bool isChanged) {
    Record("SetButtonEffect", category, itemType, isChanged);
}

void CoordList::OnSideMenuEnable(bool enable, pb::ItemCategory category, bool isChanged) {
    Record("OnSideMenuEnable", enable, category, isChanged);
}

void CoordList::SetItemList(const std::vector<std::string>& itemIds, pb::ItemCategory category, bool isAnimation,
                            const std::string& forceInAnimateId, OnItemDelete onDelete) {
    sideItemIds = itemIds;
    Record("SetItemList", static_cast<std::int32_t>(itemIds.size()), category, isAnimation, forceInAnimateId);
}

std::pair<std::string, std::string> CoordList::GetChangeItemIdPair(std::int32_t from, std::int32_t to) const {
    const auto at = [&](std::int32_t index) {
        return index >= 0 && static_cast<std::size_t>(index) < sideItemIds.size() ? sideItemIds[index] : std::string();
    };
    return {at(from), at(to)};
}

void CoordList::ChangeItemListOrder(const std::string& itemId1, const std::string& itemId2) {
    const auto first = std::find(sideItemIds.begin(), sideItemIds.end(), itemId1);
    const auto second = std::find(sideItemIds.begin(), sideItemIds.end(), itemId2);
    if (first != sideItemIds.end() && second != sideItemIds.end()) std::iter_swap(first, second);
    Record("ChangeItemListOrder", itemId1, itemId2);
}

void CoordList::SetRentalItem(const RentalItems& rentalItems, pb::ItemCategory category, OnItemSelect onSelect) {
    Record("SetRentalItem", static_cast<std::int32_t>(rentalItems.size()), category);
}

void CoordList::SetRentalItemFrame(const RentalItems& rentalItems) {
    Record("SetRentalItemFrame", static_cast<std::int32_t>(rentalItems.size()));
}

void CoordList::SetUsingItem(const std::vector<CoordListUsingItemGroup::ItemData>& usingItems,
                             pb::ItemCategory category, OnItemSelect onSelect) {
    Record("SetUsingItem", static_cast<std::int32_t>(usingItems.size()), category);
}

void CoordList::ShowAvatarName(const std::string& text) {
    Record("ShowAvatarName", text);
    ShowLabel(text);
}

void CoordList::AdjustBgHeight(float height) {
    bgHeight = height;
    Record("AdjustBgHeight", height);
}

void CoordList::ResetBgHeight() {
    bgHeight = 0;
    Record("ResetBgHeight");
}

void CoordList::ShowLabel(const std::string& text) {
    if (ExTmpText* title = titleText.Get()) title->SetText("CoordList " + text);
}

}  // namespace Tamsine::UI
