#pragma once

#include <memory>

#include "engine/rx/ReactiveCollection.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"

namespace Tamsine::Notification {

// Takes out the last loading row of a tab's rows, if any.
inline void RemoveLastLoadingRow(
    Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>& rows) {
    for (int i = rows.Count() - 1; i >= 0; --i) {
        if (dynamic_cast<const Brivel::AsyncScrollListView::AsyncListLoadingItem::Data*>(rows[i].get())) {
            rows.RemoveAt(i);
            return;
        }
    }
}

}  // namespace Tamsine::Notification
