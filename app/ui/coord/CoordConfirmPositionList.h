#pragma once

#include <string>
#include <vector>

#include "app/coord/view/ICoordPost.h"
#include "app/ui/coord/CoordViewBase.h"
#include "app/ui/parts/Item.h"
#include "engine/core/Object.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"

namespace Engine {
class Transform;
}

namespace Tamsine::UI {

// The layout templates over the finish screen ("UI/Coord/CoordConfirmPositionList",
// CoordConfirmPositionList 42): one item tile per template; a tap gives the template's item id.
class CoordConfirmPositionList final : public CoordViewBase, public ICoordConfirmPositionList {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::Transform> itemRoot;
    Engine::Template<Item> itemPrefab;

    void Setup(const std::vector<Master::IItemMaster::ItemData>& templateList) override;
    Engine::Rx::Observable<std::string> SelectObservable() override { return onSelect; }

    // The tiles as they stand, in order.
    std::vector<Item*> Tiles() const;

    // Registers the list's template at its path unless something registered one there before; the
    // item tile's template must be registered too (PartsTemplates).
    static void RegisterTemplate();

private:
    Engine::Rx::Subject<std::string> onSelect;
};

}  // namespace Tamsine::UI
