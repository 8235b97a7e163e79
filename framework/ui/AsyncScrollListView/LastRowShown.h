#pragma once

// The paging signal the lists with a more-load share: the last row has come into view.

#include "engine/core/Object.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Observer.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Brivel::AsyncScrollListView {

// Fires each time the shown range comes to end at the list's last row; never without a list.
inline Engine::Rx::Observable<Engine::Rx::Unit> LastRowShownObs(AsyncScrollListView* list) {
    if (!list) return Engine::Rx::Never<Engine::Rx::Unit>();
    Engine::ObjectRef<AsyncScrollListView> ref(list);
    return list->CurrentDisplayIndexRp()
        .Where([ref](const AsyncScrollListView::DisplayIndex& range) {
            AsyncScrollListView* shown = ref.Get();
            // (-1, -1) shows no row, so no last row either.
            return shown && range.second >= 0 && range.second == shown->DataCount() - 1;
        })
        .Select([](const AsyncScrollListView::DisplayIndex&) { return Engine::Rx::Unit{}; });
}

}  // namespace Brivel::AsyncScrollListView
