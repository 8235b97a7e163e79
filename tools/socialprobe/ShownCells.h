#pragma once

// The cells a user list layer shows now, found by the row they are bound to.

#include <cstdint>

#include "app/ui/userlist/UserListView.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace SocialProbe {

// The cell of type Cell bound to the row `id` of the screen's list (a user list layer's or the
// hashtag picker's), or null when that row is not laid out.
template <class Cell, class View = Tamsine::UI::UserListView>
Cell* CellOf(const View& view, std::uint64_t id) {
    auto* list = view.ScrollListView();
    if (!list) return nullptr;
    for (auto* cell : list->ActiveCells())
        if (auto* typed = dynamic_cast<Cell*>(cell); typed && typed->dataId == id) return typed;
    return nullptr;
}

}  // namespace SocialProbe
