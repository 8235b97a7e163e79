/*
 * Checks the index first, so an empty group returns null even for 0.
 */
#include "app/ui/coord/ListItemGroup.h"

namespace Tamsine::UI {

Tamsine::Item* ListItemGroup::GetItem(std::size_t index) const {
    return index < items.size() ? items[index].Get() : nullptr;
}

}  // namespace Tamsine::UI
