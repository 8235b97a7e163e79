#pragma once

// What the probe's list commands read and tap on a shown list: the cells a user sees, in row order.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/define/LayerType.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "tools/SeededProbe.h"
#include "tools/engageprobe/ProbeContext.h"

namespace EngageProbe {

inline bool Shown(const Engine::Component* part) { return part && part->gameObject()->activeInHierarchy(); }
inline bool Shown(const Engine::GameObject* part) { return part && part->activeInHierarchy(); }

// Where `TOOL show` puts its content: the app's base layer. BadLine when the content is up already.
inline Engine::RectTransform& ShowParent(const ProbeContext& context, bool shownAlready, const std::string& tool) {
    if (shownAlready) throw BadLine{tool + " show: the content is shown already"};
    Engine::RectTransform* parent = context.app.Layer()->GetContentTransform(Tamsine::LayerType::Back);
    if (!parent) throw BadLine{tool + " show: the app has no base layer"};
    return *parent;
}

// BadLine while the notification screen is open: the view commands act on its content then.
inline void ShowBesideScreen(bool screenOpen, const std::string& tool) {
    if (screenOpen) throw BadLine{tool + " show: the notification screen is open and shows the content"};
}

// The content `TOOL WHAT` works on; BadLine until `TOOL show` has put it up.
template <class Content>
Content& ShownContentOf(const Engine::ObjectRef<Content>& content, const std::string& tool, const char* what) {
    if (!content.Get()) throw BadLine{tool + " " + what + ": the content is not shown (" + tool + " show)"};
    return *content;
}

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
