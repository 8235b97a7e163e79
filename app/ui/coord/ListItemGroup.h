#pragma once

#include <cstddef>
#include <vector>

#include "app/ui/parts/Item.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::UI {

// A group of item tiles set in a template, filled by index (the item shop makes one per rarity).
class ListItemGroup final : public Engine::MonoBehaviour {
public:
    // Set by the template.
    std::vector<Engine::ObjectRef<Tamsine::Item>> items;

    // The tile at index, or null outside the group.
    Tamsine::Item* GetItem(std::size_t index) const;
};

}  // namespace Tamsine::UI
