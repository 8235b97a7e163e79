#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/widget/SpriteHolders.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/news.pb.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {
class ExButton;
class ExImage;
class ExRawImage;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Notification {

// One notice of the news tab: category mark and label, date, title, banner, the unread mark and the
// comment count. The read mark and the count follow the row the cell shows, and only that row.
class NewsListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::string newsId, pb::NewsInfo::Category category, std::string title,
             std::string dateStr, std::string bannerUrl, bool isRead, bool isCommentEnabled,
             Engine::Rx::ReadOnlyReactiveProperty<std::int64_t> commentCountRp)
            : AsyncListItemData(id), newsId(std::move(newsId)), category(category), title(std::move(title)),
              dateStr(std::move(dateStr)), bannerUrl(std::move(bannerUrl)), isRead(isRead),
              isCommentEnabled(isCommentEnabled), commentCountRp(std::move(commentCountRp)) {}
        const std::string newsId;
        const pb::NewsInfo::Category category;
        const std::string title;
        // Local time, "yyyy/M/d HH:mm".
        const std::string dateStr;
        const std::string bannerUrl;
        // The model flips it on a read and back when the server refuses the read.
        Engine::Rx::ReactiveProperty<bool> isRead;
        const bool isCommentEnabled;
        // Shared with the notice's NewsInfoModel: the comment screens keep it current.
        const Engine::Rx::ReadOnlyReactiveProperty<std::int64_t> commentCountRp;
    };

    // Set by the template.
    Engine::ObjectRef<ExImage> categoryImage;
    Engine::ObjectRef<ExTmpText> categoryText;
    Engine::ObjectRef<ExTmpText> dateText;
    Engine::ObjectRef<ExTmpText> titleText;
    // Its parent is the banner area.
    Engine::ObjectRef<ExRawImage> bannerImage;
    Engine::ObjectRef<Engine::GameObject> readBadge;
    Engine::ObjectRef<Engine::GameObject> commentRoot;
    Engine::ObjectRef<ExTmpText> commentCountText;
    Engine::ObjectRef<ExButton> rootButton;
    NewsSpriteHolder newsSpriteHolder;

    NewsListItem();
    ~NewsListItem() override;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The shown notice's id, on a tap of the cell.
    Engine::Rx::Observable<std::string> SelectObs() const { return selectSubject; }

    // The row shown; null while none is.
    const std::shared_ptr<Data>& CurrentData() const { return currentData; }
    bool IsBannerShown() const;
    bool IsUnreadShown() const;
    bool IsCommentShown() const;

    // What a banner address may load: web addresses only, anything else nothing.
    static std::string LoadableBanner(const std::string& url);

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Data> currentData;
    // The shown row's read mark and comment count.
    Engine::CompositeDisposable disposable;
    Engine::CompositeDisposable buttons;
    Engine::Rx::Subject<std::string> selectSubject;
    bool created = false;
};

}  // namespace Tamsine::UI::Notification
