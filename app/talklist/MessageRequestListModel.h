#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/chat.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine::UI::TalkList {
struct TalkListItemData;
}

namespace Tamsine::TalkList {

// The message requests other users sent, one row per requester, paged from the server by the
// time of each request's newest message. Main thread.
class MessageRequestListModel {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using CreateViewData =
        std::function<std::shared_ptr<UI::TalkList::TalkListItemData>(const pb::TalkListInfo& info, std::uint64_t id)>;
    using RowRecord = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;
    using RowCollection = Engine::Rx::ReactiveCollection<RowRecord>;

    // Entries past this many in one page are dropped, with a warning.
    static constexpr int MaxEntriesOfPage = 500;

    MessageRequestListModel(GetClient getClient, CreateViewData createViewData);
    ~MessageRequestListModel();
    MessageRequestListModel(const MessageRequestListModel&) = delete;
    MessageRequestListModel& operator=(const MessageRequestListModel&) = delete;

    // The first page in place of every row; nothing while a page is loading.
    Engine::Task<void> InitList(Engine::CancellationToken cancellation);
    // The next page after a loading row; nothing while a page is loading or when there is none.
    Engine::Task<void> MoreLoadList(Engine::CancellationToken cancellation);
    // One page of the requests older than offsetTime (0: the newest), appended.
    Engine::Task<void> RequestListAsync(std::int64_t offsetTime, Engine::CancellationToken cancellation);
    // Empties the rows and starts the row ids and the paging position anew; a page on its way is
    // dropped when it comes.
    void Clear();
    // The requester was blocked: their first row goes.
    void RemoveUser(const std::string& mid);
    // The request was approved or deleted: its first row goes. False when there was none.
    bool RemoveData(const std::string& mid);

    const RowCollection& RequestViewDataList() const { return requestViewDataList; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsLoading() const { return isLoading; }
    bool HasNext() const { return hasNext; }
    // The top-message time of the last request held, in Unix ms; 0 before the first page.
    std::int64_t OffsetTimestamp() const { return offsetTimestamp; }
    // The last row id handed out.
    std::uint64_t ListIndex() const { return listIndex; }

private:
    void RemoveLoadingRow();

    GetClient getClient;
    CreateViewData createViewData;
    RowCollection requestViewDataList;
    Engine::Rx::ReactiveProperty<bool> isLoading{false};
    bool hasNext = false;
    std::uint64_t listIndex = 0;
    std::int64_t offsetTimestamp = 0;
    // Counts Clear calls, so a page asked for before one lands nowhere.
    std::uint64_t generation = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::TalkList
