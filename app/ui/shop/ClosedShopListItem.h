#pragma once

#include "app/ui/shop/ShopThumbRowItem.h"
#include "engine/core/Object.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

// One ended shop of the archive: its picture, its name and the complete and twin-draw marks. A
// shop that has not started yet is not shown. A tap asks for the shop's detail.
class ClosedShopListItem final : public ShopThumbRowItem {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> completed;
    Engine::ObjectRef<Engine::GameObject> gachaW;

protected:
    void ShowMarks(const ItemShop::ListData& data) override;
};

}  // namespace Tamsine::UI
