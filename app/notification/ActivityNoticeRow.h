#pragma once

// What the activity list's notice cells share when they take a row.

#include <memory>
#include <string>

#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Object.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Notification {

// Keeps the row when it is of the cell's kind; another kind leaves the cell unbound and its look as it was.
template <class Record>
const std::shared_ptr<Record>& TakeActivityNotice(std::shared_ptr<Record>& current,
                                                  const std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>& data) {
    current = std::dynamic_pointer_cast<Record>(data);
    return current;
}

inline void SetActivityNoticeText(const Engine::ObjectRef<ExTmpText>& text, const std::string& value) {
    if (ExTmpText* shown = text.Get()) shown->SetText(value);
}

}  // namespace Tamsine::UI::Notification
