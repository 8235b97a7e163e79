/*
 * Keeps one process-wide table from row kind to cell template. Register writes or erases an entry
 * and Find returns a copy, so a later replacement leaves templates already handed out as they
 * were.
 */
#include "app/ui/chat/ChatCellTemplates.h"

#include <unordered_map>
#include <utility>

namespace Tamsine::UI::Chat {

namespace {

using Brivel::AsyncScrollListView::RowKind;

// Built on first use, so registering during static initialisation does not depend on the order of
// source files.
std::unordered_map<RowKind, ChatCellTemplates::CellTemplate, Brivel::AsyncScrollListView::RowKindHash>& Table() {
    static std::unordered_map<RowKind, ChatCellTemplates::CellTemplate, Brivel::AsyncScrollListView::RowKindHash> table;
    return table;
}

}  // namespace

void ChatCellTemplates::Register(const RowKind& kind, CellTemplate cellTemplate) {
    if (!kind.IsRowKind()) return;
    if (cellTemplate.IsEmpty()) {
        Table().erase(kind);
        return;
    }
    Table()[kind] = std::move(cellTemplate);
}

ChatCellTemplates::CellTemplate ChatCellTemplates::Find(const RowKind& kind) {
    const auto found = Table().find(kind);
    return found == Table().end() ? CellTemplate() : found->second;
}

}  // namespace Tamsine::UI::Chat
