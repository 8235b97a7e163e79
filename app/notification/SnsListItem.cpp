#include "app/notification/SnsListItem.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/platform/Browser.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Notification {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

SnsListItem::SnsListItem() = default;
SnsListItem::~SnsListItem() = default;

RowKind SnsListItem::DataType() const { return RowKind::Of<Data>(); }

void SnsListItem::OnCreate() { gameObject()->SetActive(true); }

Engine::Task<void> SnsListItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    currentData = std::dynamic_pointer_cast<Data>(std::move(data));
    listener.SetDisposable({});
    if (const auto row = currentData) {
        // The address is the server's: the browser opens http and https addresses only.
        listener.SetDisposable(OnClickAsObservable(openSnsButton.Get()).Subscribe([url = row->Url](Engine::Rx::Unit) {
            Engine::Platform::Browser::Instance().OpenURL(url);
        }));
    }
    co_return;
}

void SnsListItem::OnDestroy() {
    listener.Dispose();
    currentData.reset();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::Notification
