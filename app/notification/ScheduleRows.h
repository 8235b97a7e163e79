#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI {
class ExButton;
class ExRawImage;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Notification {

// The rows of the schedule tab: a schedule's picture, the comment button under it, and the closing
// text at the end.

// A schedule's picture at its own size.
class ScheduleItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::string scheduleId, std::string url)
            : AsyncListItemData(id), scheduleId(std::move(scheduleId)), url(std::move(url)) {}
        const std::string scheduleId;
        // The picture's address.
        const std::string url;
    };

    // Set by the template.
    Engine::ObjectRef<ExRawImage> scheduleImage;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override {}
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    const std::shared_ptr<Data>& CurrentData() const { return currentData; }
    // Only web addresses are loaded; anything else shows no picture.
    static bool IsLoadableAddress(const std::string& url);

private:
    std::shared_ptr<Data> currentData;
};

// The comment button under a schedule's picture, with the schedule's comment count.
class ScheduleCommentItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::string scheduleId, std::int64_t commentCount)
            : AsyncListItemData(id), scheduleId(std::move(scheduleId)), commentNum(commentCount) {}
        const std::string scheduleId;
        // Whoever opens the comments keeps it current.
        Engine::Rx::ReactiveProperty<std::int64_t> commentNum;
    };
    // The schedule's id and its shared comment count: a change shows on the row at once.
    using Comment = std::pair<std::string, Engine::Rx::ReactiveProperty<std::int64_t>>;

    // Set by the template.
    Engine::ObjectRef<ExTmpText> commentNum;
    Engine::ObjectRef<ExButton> commentButton;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // A tap on the button while a row is bound.
    Engine::Rx::Observable<Comment> CommentObs() const { return commentSubject; }
    const std::shared_ptr<Data>& CurrentData() const { return currentData; }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Data> currentData;
    Engine::Rx::Subject<Comment> commentSubject;
    // The bound row's count.
    Engine::CompositeDisposable disposables;
};

// The closing text; its words come from the template.
class ScheduleTextItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        explicit Data(std::uint64_t id) : AsyncListItemData(id) {}
    };

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override {}
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    const std::shared_ptr<Data>& CurrentData() const { return currentData; }

private:
    std::shared_ptr<Data> currentData;
};

}  // namespace Tamsine::UI::Notification
