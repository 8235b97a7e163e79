/*
 * Binding the loading row does no work; the record passed is ignored.
 */
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"

namespace Brivel::AsyncScrollListView {

Engine::Task<void> AsyncListLoadingItem::UpdateData(std::shared_ptr<AsyncListItemData>) { co_return; }

}  // namespace Brivel::AsyncScrollListView
