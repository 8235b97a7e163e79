#include "app/notification/ScheduleRows.h"

#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/StringExtension.h"
#include "app/utility/text/StringUtility.h"

namespace Tamsine::UI::Notification {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

RowKind ScheduleItem::DataType() const { return RowKind::Of<Data>(); }

bool ScheduleItem::IsLoadableAddress(const std::string& url) { return StringExtension::IsValidUrl(url); }

Engine::Task<void> ScheduleItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    currentData = std::dynamic_pointer_cast<Data>(data);
    if (!currentData) {
        // A reused cell bound to another kind of row keeps no picture of the row it had.
        if (ExRawImage* image = scheduleImage.Get()) image->SetUrlAsync(std::string(), true);
        co_return;
    }
    if (ExRawImage* image = scheduleImage.Get()) {
        // The address is the server's: anything but a web address loads nothing. The size comes
        // from the decoded picture, which the picture cache caps.
        const std::string& url = currentData->url;
        image->SetUrlAsync(IsLoadableAddress(url) ? url : std::string(), true);
    }
    ForceRebuild();
}

RowKind ScheduleCommentItem::DataType() const { return RowKind::Of<Data>(); }

void ScheduleCommentItem::OnCreate() {
    ExButton* button = commentButton.Get();
    if (!button) return;
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener([this] {
        // Without a row there is nothing to open: a null count would reach the comment screens.
        if (const auto row = currentData) commentSubject.OnNext(Comment(row->scheduleId, row->commentNum));
    });
}

Engine::Task<void> ScheduleCommentItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    disposables.Clear();
    currentData = std::dynamic_pointer_cast<Data>(data);
    if (!currentData) co_return;
    const Engine::ObjectRef<ExTmpText> text(commentNum.Get());
    disposables.Add(currentData->commentNum.Subscribe([text](std::int64_t count) {
        if (ExTmpText* shown = text.Get()) shown->SetText(StringUtility::ConvertLargeNumberToMinimumString(count, true));
    }));
    ForceRebuild();
}

void ScheduleCommentItem::OnDestroy() {
    disposables.Dispose();
    if (ExButton* button = commentButton.Get()) button->onClick().RemoveAllListeners();
    currentData.reset();
    AsyncListCellView::OnDestroy();
}

RowKind ScheduleTextItem::DataType() const { return RowKind::Of<Data>(); }

Engine::Task<void> ScheduleTextItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    currentData = std::dynamic_pointer_cast<Data>(data);
    co_return;
}

}  // namespace Tamsine::UI::Notification
