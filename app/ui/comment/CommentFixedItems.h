#pragma once

#include <memory>
#include <string>

#include "app/comment/CommentRowData.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Tamsine::UI {
class ExButton;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::Comment {

// The reply count under a comment, as the button that opens its replies.
class CommentThreadOpenReplyItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = CommentThreadOpenReplyItemData;
    static constexpr const char* TemplatePath = "UI/Comment/CommentThreadOpenReplyItem";
    static constexpr float RowHeight = 64;

    // Set by the template.
    Engine::ObjectRef<UI::ExTmpText> descriptionText;
    Engine::ObjectRef<UI::ExButton> openReplyButton;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The row's comment id on each tap.
    Engine::Rx::Observable<std::string> OpenReplyObs() const { return openReplySubject; }
    const std::shared_ptr<Data>& CurrentData() const { return currentData; }

protected:
    void OnDestroy() override;

private:
    Engine::Rx::Subject<std::string> openReplySubject;
    std::shared_ptr<Data> currentData;
    Engine::CompositeDisposable lifetime;
    bool created = false;
};

// A deleted comment: a fixed notice from the template.
class CommentDeletedItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = CommentDeletedItemData;
    static constexpr const char* TemplatePath = "UI/Comment/CommentDeletedItem";
    static constexpr const char* NoticeText = "このコメントは削除されました";
    static constexpr float RowHeight = 88;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The bound record when it is this cell's kind, else null.
    const std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>& CurrentData() const { return currentData; }

protected:
    // Whether the record is of the cell's kind.
    virtual bool Accepts(const Brivel::AsyncScrollListView::AsyncListItemData& data) const;

private:
    std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> currentData;
};

// A deleted reply.
class CommentReplyDeletedItem : public CommentDeletedItem {
public:
    using Data = CommentReplyDeletedItemData;
    static constexpr const char* TemplatePath = "UI/Comment/CommentReplyDeletedItem";
    static constexpr const char* NoticeText = "この返信は削除されました";

    Brivel::AsyncScrollListView::RowKind DataType() const override;

protected:
    bool Accepts(const Brivel::AsyncScrollListView::AsyncListItemData& data) const override;
};

// A comment whose GIF may not be shown.
class CommentDeletedStampItem : public CommentDeletedItem {
public:
    using Data = CommentDeletedStampItemData;
    static constexpr const char* TemplatePath = "UI/Comment/CommentDeletedStampItem";
    static constexpr const char* NoticeText = "このコメントは表示できません";

    Brivel::AsyncScrollListView::RowKind DataType() const override;

protected:
    bool Accepts(const Brivel::AsyncScrollListView::AsyncListItemData& data) const override;
};

// A reply whose GIF may not be shown.
class CommentReplyDeletedStampItem : public CommentDeletedItem {
public:
    using Data = CommentReplyDeletedStampItemData;
    static constexpr const char* TemplatePath = "UI/Comment/CommentReplyDeletedStampItem";
    static constexpr const char* NoticeText = "この返信は表示できません";

    Brivel::AsyncScrollListView::RowKind DataType() const override;

protected:
    bool Accepts(const Brivel::AsyncScrollListView::AsyncListItemData& data) const override;
};

// The loading row at the end of a list while its next page loads.
class CommentLoadingItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = CommentLoadingItemData;
    static constexpr const char* TemplatePath = "UI/Comment/CommentLoadingItem";
    static constexpr const char* LoadingText = "読み込み中...";
    static constexpr float RowHeight = 96;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;
};

}  // namespace Tamsine::Comment
