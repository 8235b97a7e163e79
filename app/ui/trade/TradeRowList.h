#pragma once

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Tamsine::UI {

// Wires a trade tab's row list: the taps of every `Cell` the list makes go to `select`, and once
// the shown range reaches the last row `more` asks for the next page. Both end with `lifetime`,
// which the tab disposes before it goes.
template <class Cell, class ViewModel>
void WireTradeRowList(Brivel::AsyncScrollListView::AsyncScrollListView& list, Engine::CompositeDisposable& lifetime,
                      Engine::Rx::Subject<ViewModel> select, Engine::Rx::Subject<Engine::Rx::Unit> more) {
    using Brivel::AsyncScrollListView::AsyncListCellView;
    using Brivel::AsyncScrollListView::AsyncScrollListView;
    Engine::CompositeDisposable* rows = &lifetime;
    list.OnCreateObs()
        .Subscribe([rows, select](AsyncListCellView* cell) {
            auto* row = dynamic_cast<Cell*>(cell);
            if (!row) return;
            rows->Add(row->SelectObservable().Subscribe([select](const ViewModel& model) mutable {
                select.OnNext(model);
            }));
        })
        .AddTo(lifetime);
    // Only changes count: the range the list starts with is no sign of its end.
    Engine::ObjectRef<AsyncScrollListView> listRef(&list);
    list.CurrentDisplayIndexRp()
        .Skip(1)
        .Subscribe([listRef, more](const AsyncScrollListView::DisplayIndex& range) mutable {
            AsyncScrollListView* shown = listRef.Get();
            if (shown && range.second >= shown->DataCount() - 1) more.OnNext(Engine::Rx::Unit{});
        })
        .AddTo(lifetime);
}

// Shows a trade tab's row cell at `height` with all its parts, or, at height 0, hides them all: a
// recycled cell given a row it cannot show must show nothing of the row it had.
inline void ShowTradeRow(Brivel::AsyncScrollListView::AsyncListCellView& cell, float height) {
    Engine::Transform* root = cell.transform();
    for (std::size_t i = 0; i < root->childCount(); ++i) root->GetChild(i)->gameObject()->SetActive(height > 0);
    if (Engine::RectTransform* rect = cell.RectTransform())
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
}

}  // namespace Tamsine::UI
