#pragma once

#include "app/ui/shop/ShopItemSelectViewBase.h"
#include "engine/core/Object.h"
#include "proto/item_enum.pb.h"

namespace pb {
class ShopTicket;
}
namespace Tamsine::ItemShop {
class DetailData;
}

namespace Tamsine::UI {

class ExButton;
class ExImage;
class ExTmpText;

// The choice-ticket picker: the chosen ticket's icon and name over the shop's items of the
// ticket's rarity, to take one for the ticket. Its back button and the back key close it.
class ShopChoiceTicketItemSelectView final : public ShopItemSelectViewBase {
public:
    static constexpr const char* TitleText = "アイテム選択";

    // Set by the template.
    Engine::ObjectRef<ExButton> backBtn;
    Engine::ObjectRef<ExImage> choiceTicketIcon;
    Engine::ObjectRef<ExTmpText> choiceTicketName;

    ShopChoiceTicketItemSelectView();
    ~ShopChoiceTicketItemSelectView() override;

    // shopTicket may be null: every item of the shop, no ticket shown. Both are read here only.
    void Setup(const ItemShop::DetailData& shopDetailData, const pb::ShopTicket* shopTicket);
    // NONE while every rarity is listed.
    pb::ItemRarity::Enum RarityFilter() const { return rarityFilter; }

    static void RegisterTemplate();

private:
    void SetupTicket(const pb::ShopTicket* shopTicket);

    pb::ItemRarity::Enum rarityFilter = pb::ItemRarity::NONE;
};

}  // namespace Tamsine::UI
