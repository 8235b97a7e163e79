#pragma once

// What the probe's list commands read and tap on a shown list: the cells a user sees, in row order.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "tools/SeededProbe.h"
#include "tools/engageprobe/ProbeContext.h"

namespace EngageProbe {

inline bool Shown(const Engine::Component* part) { return part && part->gameObject()->activeInHierarchy(); }
inline bool Shown(const Engine::GameObject* part) { return part && part->activeInHierarchy(); }

// The bound, visible cells of the list, by row position; none without a list.
inline std::vector<Brivel::AsyncScrollListView::AsyncListCellView*> DisplayedCells(
    Brivel::AsyncScrollListView::AsyncScrollListView* list) {
    using Brivel::AsyncScrollListView::AsyncListCellView;
    std::vector<AsyncListCellView*> cells;
    if (!list) return cells;
    for (AsyncListCellView* cell : list->ActiveCells())
        if (cell && cell->isBound && cell->gameObject()->activeInHierarchy()) cells.push_back(cell);
    std::sort(cells.begin(), cells.end(),
              [](const AsyncListCellView* a, const AsyncListCellView* b) { return a->currentIndex < b->currentIndex; });
    return cells;
}

// The displayed cell of the row a `tap ROWID` names; BadLine when the id is malformed or not shown.
inline Brivel::AsyncScrollListView::AsyncListCellView& DisplayedCellOfRow(
    Brivel::AsyncScrollListView::AsyncScrollListView* list, const std::string& command, const std::string& rowId) {
    const auto id = Tools::ParseWholeBetween(rowId, 0, INT64_MAX);
    if (!id) throw BadLine{command + " takes a row id: " + rowId};
    for (auto* cell : DisplayedCells(list))
        if (cell->dataId == static_cast<std::uint64_t>(*id)) return *cell;
    throw BadLine{command + ": row " + rowId + " is not displayed"};
}

}  // namespace EngageProbe
