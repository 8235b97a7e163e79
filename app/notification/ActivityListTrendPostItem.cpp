/*
 * Takes over the trend notice's row and loads its post picture, falling back to the template's
 * default when the load brings no texture.
 */
#include "app/notification/ActivityListTrendPostItem.h"

#include "app/notification/ActivityNoticeRow.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Notification {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

RowKind ActivityListTrendPostItem::DataType() const { return RowKind::Of<Data>(); }

Engine::Task<void> ActivityListTrendPostItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    const auto row = TakeActivityNotice(currentData, data);
    if (!row) co_return;
    ExRawImage* image = postThumbnail.Get();
    if (image && !row->thumbUrl.empty()) {
        image->gameObject()->SetActive(true);
        // The callback can run after the image is gone, so it holds a reference it can test and
        // its own share of the default picture, and does not touch the cell.
        const Engine::ObjectRef<ExRawImage> ref(image);
        const std::shared_ptr<Engine::Texture> fallback = defaultPostThumbnail;
        // Setting the new subscription disposes the previous one, so the load of an earlier row
        // can no longer put the default picture on this one.
        pictureLoad.SetDisposable(image->SetUrlObservable(row->thumbUrl, false).Subscribe([ref, fallback](Engine::Rx::Unit) {
            ExRawImage* shown = ref.Get();
            if (!shown || shown->texture()) return;
            // Nothing came: the default picture at the template's size.
            shown->SetTexture(fallback);
            shown->SetEnabled(true);
            shown->SetDefaultSize(1);
            if (ExImage* loading = shown->LoadingChild()) loading->gameObject()->SetActive(false);
        }));
    }
    ForceRebuild();
    co_return;
}

void ActivityListTrendPostItem::OnDestroy() {
    pictureLoad.Dispose();
    currentData.reset();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::Notification
