/*
 * Fills a picker with the shop items that a choice ticket can be spent on. SetupTicket shows the
 * ticket and derives a rarity filter from its type; Setup then keeps the matching avatar and room
 * rows and hands them to the blocks. The filter is a member shared by both methods, so the ticket
 * must be handled before the rows are chosen.
 */
#include "app/ui/shop/ShopChoiceTicketItemSelectView.h"

#include <string>
#include <vector>

#include "app/asset/IconSize.h"
#include "app/asset/IconType.h"
#include "app/itemshop/DetailData.h"
#include "app/itemshop/ShopItemListData.h"
#include "app/network/proto/ShopTicketTypeExtension.h"
#include "app/ticket/Define.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "proto/shop.pb.h"

namespace Tamsine::UI {

namespace {

// NONE means no filter and keeps every row. Any other value keeps rows of exactly that rarity, not
// higher ones. The result points into rows, which must stay unchanged while it is used.
std::vector<const ItemShop::ShopItemListData*> RowsOfChoicePicker(const std::vector<ItemShop::ShopItemListData>& rows,
                                                                  pb::ItemRarity::Enum filter) {
    std::vector<const ItemShop::ShopItemListData*> kept;
    for (const auto& row : rows)
        if (filter == pb::ItemRarity::NONE || row.rarity == filter) kept.push_back(&row);
    return kept;
}

}  // namespace

ShopChoiceTicketItemSelectView::ShopChoiceTicketItemSelectView() = default;
ShopChoiceTicketItemSelectView::~ShopChoiceTicketItemSelectView() = default;

void ShopChoiceTicketItemSelectView::Setup(const ItemShop::DetailData& shopDetailData, const pb::ShopTicket* shopTicket) {
    BeginSetup();
    // SetupTicket returns early for a null ticket without touching the filter, so without this
    // reset a second Setup would still use the previous ticket's rarity.
    rarityFilter = pb::ItemRarity::NONE;
    if (CommonHeader* bar = header.Get()) bar->SetText(TitleText, "");
    SetupTicket(shopTicket);
    if (ExButton* back = backBtn.Get()) {
        const Engine::ObjectRef<ShopChoiceTicketItemSelectView> self(this);
        OnClickAsObservable(back)
            .Subscribe([self](Engine::Rx::Unit) {
                // The view may be gone or already closed when a tap arrives; the check keeps a
                // second tap from closing it twice.
                if (ShopChoiceTicketItemSelectView* view = self.Get(); view && !view->Closed()) view->Close(false);
            })
            .AddTo(setupDisposables);
    }
    const auto avatars = RowsOfChoicePicker(shopDetailData.avatarDataList, rarityFilter);
    const auto rooms = RowsOfChoicePicker(shopDetailData.roomDataList, rarityFilter);
    // Tested after filtering: a shop with avatars, none of them in the ticket's rarity, leaves
    // this block unfilled.
    if (!avatars.empty()) FillBlock(Block::Avatar, avatars);
    if (!rooms.empty()) FillBlock(Block::Scene, rooms);
}

void ShopChoiceTicketItemSelectView::SetupTicket(const pb::ShopTicket* shopTicket) {
    ExImage* icon = choiceTicketIcon.Get();
    ExTmpText* name = choiceTicketName.Get();
    if (!shopTicket) {
        if (icon) icon->gameObject()->SetActive(false);
        if (name) name->gameObject()->SetActive(false);
        return;
    }
    const std::string& iconId = Ticket::Define::DefaultTicketIdOrEmpty(shopTicket->ticket_type());
    if (icon) {
        // A type without an icon row shows no icon at all rather than the none mark.
        icon->gameObject()->SetActive(!iconId.empty());
        if (!iconId.empty()) {
            Engine::Task<void> loading = icon->SetIconAsync(IconType::Ticket, IconSize::S, iconId, false);
            // The load is not waited for, so the rows are filled without delay and the icon may
            // appear later.
            loading.Forget();
        }
    }
    if (name) {
        // Switched on again because an earlier setup without a ticket may have hidden it.
        name->gameObject()->SetActive(true);
        name->SetText(shopTicket->ticket_name());
    }
    rarityFilter = ShopTicketTypeExtension::ToItemRarity(shopTicket->ticket_type());
}

}  // namespace Tamsine::UI
