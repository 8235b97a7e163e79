/*
 * Fills the reward picker from a shop's detail: title, gauge in its full look, then one block each
 * for avatar and room items. BeginSetup comes before anything is filled, and a block is filled
 * only when its list has rows.
 */
#include "app/ui/shop/ShopBonusItemSelectView.h"

#include <vector>

#include "app/itemshop/DetailData.h"
#include "app/itemshop/ShopItemListData.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/shop/ShopBonusGauge.h"

namespace Tamsine::UI {

namespace {

// The pointers lead into the given vector, so it must neither be destroyed nor resized while they
// are in use. Nothing is filtered and the order is kept.
std::vector<const ItemShop::ShopItemListData*> AllRowsOfBonusPicker(const std::vector<ItemShop::ShopItemListData>& rows) {
    std::vector<const ItemShop::ShopItemListData*> all;
    all.reserve(rows.size());
    for (const auto& row : rows) all.push_back(&row);
    return all;
}

}  // namespace

ShopBonusItemSelectView::ShopBonusItemSelectView() = default;
ShopBonusItemSelectView::~ShopBonusItemSelectView() = default;

void ShopBonusItemSelectView::Setup(const ItemShop::DetailData& shopDetailData) {
    BeginSetup();
    if (CommonHeader* bar = header.Get()) bar->SetText(TitleText, "");
    if (ShopBonusGauge* gauge = bonusGauge.Get()) {
        const ItemShop::SpinGaugeBonusData& spin = shopDetailData.spinGaugeBonusData;
        gauge->SetupAsMax();
        // The count is read once and not followed; SetProgress leaves the look chosen just above
        // as it is.
        gauge->SetProgress(spin.currentCountRp().Value(), spin.maxCount());
    }
    if (!shopDetailData.avatarDataList.empty()) FillBlock(Block::Avatar, AllRowsOfBonusPicker(shopDetailData.avatarDataList));
    if (!shopDetailData.roomDataList.empty()) FillBlock(Block::Scene, AllRowsOfBonusPicker(shopDetailData.roomDataList));
}

}  // namespace Tamsine::UI
