#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/notification/NewsRows.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/news.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {
class IMasterHandler;
}

namespace Tamsine::Notification {

class NewsInfoModel;

// The news tab: the operator's notices page by page, their rows (the official social-network
// account first when the app has its address), the unread badge and the read marks; and single
// notices for the news pop-up. Main thread.
class NewsModel : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;
    using Record = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;
    using Rows = Engine::Rx::ReactiveCollection<Record>;

    NewsModel(ClientGetter getClient, const IMasterHandler& masterHandler);
    NewsModel(const NewsModel&) = delete;
    NewsModel& operator=(const NewsModel&) = delete;
    ~NewsModel() override;

    // The rows, in display order.
    const Rows& NewsDisplayList() const { return newsDisplayList; }
    // Never below 0.
    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> UnreadCount() const { return unreadCountRp; }
    int NewsCount() const { return static_cast<int>(newsInfos.size()); }
    bool HasNext() const { return hasNext; }
    bool IsLoading() const { return isLoading; }

    // Loads again from the first page; nothing while a load runs. A failed or cancelled first page
    // leaves the list empty.
    Engine::Task<void> Init(Engine::CancellationToken ct);
    // Appends the next page; nothing without one or while a load runs. A failed or cancelled page
    // stops the paging and keeps the rows.
    Engine::Task<void> LoadMore(Engine::CancellationToken ct);
    // Marks a loaded unread notice read at once; undone when the server does not take the read.
    Engine::Task<void> ReadNews(std::string newsId);

    // The item with that id from the server while it is published; none when the server answers
    // otherwise, the call fails, no session exists or the model is disposed meanwhile. The call's
    // errors go to the error processor. The list is not touched.
    Engine::Task<std::optional<pb::NewsInfo>> LoadNewsInfo(std::string newsId);

    // The first loaded notice with that id and its index; (null, 0) when none is loaded.
    std::pair<std::shared_ptr<NewsInfoModel>, int> FindNews(const std::string& newsId) const;
    // Null outside 0..NewsCount-1.
    std::shared_ptr<NewsInfoModel> GetNews(int index) const;

    // Empties the list and the count, ends the calls under way; later calls answer none.
    void Dispose() override;
    bool IsDisposed() const { return disposed; }

private:
    static Engine::Task<void> InitCore(NewsModel* self, std::shared_ptr<bool> alive, Engine::CancellationToken ct);
    static Engine::Task<void> LoadMoreCore(NewsModel* self, std::shared_ptr<bool> alive,
                                           Engine::CancellationToken ct);
    static Engine::Task<void> ReadNewsCore(NewsModel* self, std::shared_ptr<bool> alive, std::string newsId);

    // Everything back to the empty state; row ids count from 1 again.
    void Clear();
    void AddNews(const pb::NewsInfo& notice);
    std::uint64_t NextId() { return ++listIndex; }

    ClientGetter getClient;
    const IMasterHandler& masterHandler;
    std::vector<std::shared_ptr<NewsInfoModel>> newsInfos;
    std::uint64_t listIndex = 0;
    // Counts the first pages, so an undone read does not move a count the server has since sent.
    std::uint64_t generation = 0;
    Rows newsDisplayList;
    std::unordered_map<std::string, std::shared_ptr<UI::Notification::NewsListItem::Data>> newsListItemMap;
    Engine::Rx::ReactiveProperty<std::int32_t> unreadCountRp{0};
    bool hasNext = false;
    bool isLoading = false;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    Engine::CancellationTokenSource allCts;
};

}  // namespace Tamsine::Notification
