/*
 * Fills the comment list's constant-height rows: the button that opens replies, the deleted or
 * unshowable notices, and the loading row. A cell reports its row kind through DataType, is
 * switched on in OnCreate, then takes a record and its fixed height in UpdateData. The four notice
 * kinds share CommentDeletedItem's code and differ here in DataType and Accepts.
 */
#include "app/ui/comment/CommentFixedItems.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::Comment {

namespace {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

void SetHeightOfFixedItem(AsyncListCellView& cell, float height) {
    if (Engine::RectTransform* rect = cell.RectTransform())
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
    cell.ForceRebuild();
}

// Compares row kinds instead of casting, so the test follows what the record reports about itself.
template <class T>
bool IsExactlyOfFixedItem(const AsyncListItemData& data) {
    return RowKind::OfRecord(data) == RowKind::Of<T>();
}

}  // namespace

RowKind CommentThreadOpenReplyItem::DataType() const { return RowKind::Of<Data>(); }

void CommentThreadOpenReplyItem::OnCreate() {
    gameObject()->SetActive(true);
    // A repeated OnCreate only switches the cell on again; a second subscription would send each
    // tap twice.
    if (created) return;
    created = true;
    lifetime.Add(UI::OnClickAsObservable(openReplyButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        // The local copy keeps the record alive while listeners run, even if one of them rebinds
        // the cell.
        if (auto row = currentData) openReplySubject.OnNext(row->commentId);
    }));
}

Engine::Task<void> CommentThreadOpenReplyItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // Null or a record of another type leaves currentData null: the old label stays, but taps send
    // nothing.
    currentData = std::dynamic_pointer_cast<Data>(data);
    if (currentData && descriptionText) descriptionText->SetText(currentData->replyDescriptionText);
    SetHeightOfFixedItem(*this, RowHeight);
    co_return;
}

void CommentThreadOpenReplyItem::OnDestroy() {
    lifetime.Dispose();
    AsyncListCellView::OnDestroy();
}

RowKind CommentDeletedItem::DataType() const { return RowKind::Of<Data>(); }

void CommentDeletedItem::OnCreate() { gameObject()->SetActive(true); }

Engine::Task<void> CommentDeletedItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // Accepts is virtual, so the derived notices check their own kind here and a mismatch binds
    // null.
    currentData = data && Accepts(*data) ? std::move(data) : nullptr;
    // RowHeight resolves to this class's 88 for the derived notices too; redeclaring it in one of
    // them would not change this line.
    SetHeightOfFixedItem(*this, RowHeight);
    co_return;
}

bool CommentDeletedItem::Accepts(const AsyncListItemData& data) const { return IsExactlyOfFixedItem<Data>(data); }

RowKind CommentReplyDeletedItem::DataType() const { return RowKind::Of<Data>(); }

bool CommentReplyDeletedItem::Accepts(const AsyncListItemData& data) const { return IsExactlyOfFixedItem<Data>(data); }

RowKind CommentDeletedStampItem::DataType() const { return RowKind::Of<Data>(); }

bool CommentDeletedStampItem::Accepts(const AsyncListItemData& data) const { return IsExactlyOfFixedItem<Data>(data); }

RowKind CommentReplyDeletedStampItem::DataType() const { return RowKind::Of<Data>(); }

bool CommentReplyDeletedStampItem::Accepts(const AsyncListItemData& data) const {
    return IsExactlyOfFixedItem<Data>(data);
}

RowKind CommentLoadingItem::DataType() const { return RowKind::Of<Data>(); }

void CommentLoadingItem::OnCreate() { gameObject()->SetActive(true); }

Engine::Task<void> CommentLoadingItem::UpdateData(std::shared_ptr<AsyncListItemData>) {
    SetHeightOfFixedItem(*this, RowHeight);
    co_return;
}

}  // namespace Tamsine::Comment
