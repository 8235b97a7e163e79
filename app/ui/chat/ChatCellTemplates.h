#pragma once

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Chat {

// The cell template of each chat row kind, looked up by the chat view's list when it first meets
// a row of that kind. Main thread.
class ChatCellTemplates {
public:
    using CellTemplate = Engine::Template<Engine::GameObject>;

    // Replaces an earlier template of the kind; an empty template removes it.
    static void Register(const Brivel::AsyncScrollListView::RowKind& kind, CellTemplate cellTemplate);
    template <class Record>
    static void Register(CellTemplate cellTemplate) {
        Register(Brivel::AsyncScrollListView::RowKind::Of<Record>(), std::move(cellTemplate));
    }
    // Empty when none is registered.
    static CellTemplate Find(const Brivel::AsyncScrollListView::RowKind& kind);
};

}  // namespace Tamsine::UI::Chat
