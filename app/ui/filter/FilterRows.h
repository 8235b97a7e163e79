#pragma once

#include <vector>

#include "app/ui/filter/FilterMaps.h"
#include "app/ui/filter/SelectFilterItem.h"
#include "engine/core/Object.h"
#include "engine/scene/Template.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine::UI::Filter {

// The rarity rows the filter dialogs share: built from a rarity map, read back by their labels.
class FilterRows {
public:
    using Rows = std::vector<Engine::ObjectRef<SelectFilterItem>>;

    // Destroys the rows, then builds one under `parent` per entry, in order, shown.
    static void Rebuild(Rows& rows, const Engine::Template<SelectFilterItem>& rowTemplate, Engine::RectTransform* parent,
                        const RarityMap& list);
    // The rows that still exist, in order: the rarity their label names and their switch.
    static RarityMap Read(const Rows& rows);
};

}  // namespace Tamsine::UI::Filter
