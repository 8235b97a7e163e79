/*
 * Sets both marks of a row from its shop's flags, writing off as well as on, so a row given
 * another shop keeps no old mark.
 */
#include "app/ui/shop/ClosedShopListItem.h"

#include "app/itemshop/ListData.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {
namespace {

void ShowOfClosedShopRow(const Engine::ObjectRef<Engine::GameObject>& mark, bool shown) {
    if (Engine::GameObject* object = mark.Get()) object->SetActive(shown);
}

}  // namespace

void ClosedShopListItem::ShowMarks(const ItemShop::ListData& data) {
    ShowOfClosedShopRow(completed, data.isCompleted);
    ShowOfClosedShopRow(gachaW, data.isGachaW);
}

}  // namespace Tamsine::UI
