/*
 * Loads message requests page by page into a reactive row collection that a screen can follow.
 * InitList clears the rows and asks from time 0, MoreLoadList puts a loading row at the end and
 * asks from the stored time, and both hand over to RequestListAsync, which appends rows and moves
 * the position on. The isLoading flag lets one of the two run at a time. After an answer, the
 * shared alive flag and the generation number decide whether it may still touch the model.
 */
#include "app/talklist/MessageRequestListModel.h"

#include <algorithm>
#include <utility>

#include "app/ui/talklist/TalkListRows.h"
#include "engine/core/ScopeExit.h"
#include "framework/core/R7Debug.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"

namespace Tamsine::TalkList {

namespace {

using Brivel::AsyncScrollListView::AsyncListLoadingItem;
using Brivel::Net::RpcResult;

}  // namespace

MessageRequestListModel::MessageRequestListModel(GetClient getClient, CreateViewData createViewData)
    : getClient(std::move(getClient)), createViewData(std::move(createViewData)) {}

MessageRequestListModel::~MessageRequestListModel() {
    *alive = false;
    isLoading.Dispose();
}

Engine::Task<void> MessageRequestListModel::InitList(Engine::CancellationToken cancellation) {
    if (isLoading.Value()) co_return;
    // Raised before Clear, so a listener that sees the rows drop to 0 also sees a load running and
    // can hold back its empty text.
    isLoading.SetValue(true);
    const auto modelAlive = alive;
    const Engine::ScopeExit loadEnd([this, modelAlive] {
        if (*modelAlive) isLoading.SetValue(false);
    });
    // Has to come before the request: RequestListAsync notes the generation when it starts, and a
    // Clear after that would throw away this very page.
    Clear();
    Engine::Task<void> page = RequestListAsync(0, cancellation);
    co_await page;
}

Engine::Task<void> MessageRequestListModel::MoreLoadList(Engine::CancellationToken cancellation) {
    // Already cancelled (its screen is going): a loading row added and taken out at once would
    // move the list's last row, and a list that pages on that would ask again without end.
    if (isLoading.Value() || !hasNext || cancellation.IsCancellationRequested()) co_return;
    isLoading.SetValue(true);
    // The loading row uses up an id as well: after rows 1 to 20 it gets 21, and the next page
    // starts at 22 although 21 is taken out again.
    requestViewDataList.Add(std::make_shared<AsyncListLoadingItem::Data>(++listIndex));
    const auto modelAlive = alive;
    const Engine::ScopeExit loadEnd([this, modelAlive] {
        if (!*modelAlive) return;
        isLoading.SetValue(false);
        RemoveLoadingRow();
    });
    Engine::Task<void> page = RequestListAsync(offsetTimestamp, cancellation);
    co_await page;
}

Engine::Task<void> MessageRequestListModel::RequestListAsync(std::int64_t offsetTime,
                                                             Engine::CancellationToken cancellation) {
    const auto client = getClient ? getClient() : nullptr;
    if (!client) {
        // Ends the paging, but InitList does not look at hasNext, so it can still try again later.
        hasNext = false;
        co_return;
    }
    pb::GetMessageRequestListRequest request;
    request.set_offset_time(offsetTime);
    const auto args = std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::None, cancellation);
    const auto modelAlive = alive;
    const std::uint64_t askedIn = generation;
    Engine::Task<RpcResult<pb::GetMessageRequestListResponse>> sending =
        client->ChatService().GetMessageRequestListAsync(std::move(request), args);
    auto result = co_await sending;
    // A cancelled call leaves hasNext and the position as they were, so the same page can be asked
    // for again.
    if (!*modelAlive || cancellation.IsCancellationRequested() || result.Cancelled()) co_return;
    // The rows were cleared meanwhile: this page continues a list that is gone.
    if (askedIn != generation) co_return;
    if (result.HasError() || !result.Result) {
        hasNext = false;
        co_return;
    }
    const auto& response = *result.Result;
    hasNext = response.has_next();
    const int count = std::min(response.request_list_size(), MaxEntriesOfPage);
    if (response.request_list_size() > MaxEntriesOfPage)
        Brivel::R7Debug::LogWarning("message request page of " + std::to_string(response.request_list_size()) +
                                    " entries: only the first " + std::to_string(MaxEntriesOfPage) + " are listed");
    if (count == 0) co_return;
    // Without a message the last entry has no time to page from: the position stays.
    const auto& last = response.request_list(count - 1);
    if (last.has_top_message() && last.top_message().has_content()) offsetTimestamp = last.top_message().time();
    for (int i = 0; i < count; ++i) {
        // The id is offered here and counts as used once a row comes back, so a refused entry
        // leaves no gap.
        auto row = createViewData ? createViewData(response.request_list(i), listIndex + 1) : nullptr;
        if (!row) continue;
        ++listIndex;
        requestViewDataList.Add(std::move(row));
    }
}

void MessageRequestListModel::Clear() {
    ++generation;
    requestViewDataList.Clear();
    listIndex = 0;
    offsetTimestamp = 0;
}

void MessageRequestListModel::RemoveUser(const std::string& mid) { RemoveData(mid); }

bool MessageRequestListModel::RemoveData(const std::string& mid) {
    for (int i = 0; i < requestViewDataList.Count(); ++i) {
        const auto* row = dynamic_cast<const UI::TalkList::TalkListItemData*>(requestViewDataList[i].get());
        if (row && row->mid == mid) {
            requestViewDataList.RemoveAt(i);
            return true;
        }
    }
    return false;
}

void MessageRequestListModel::RemoveLoadingRow() {
    // Searched from the end, as the new page was appended behind the loading row: with 20 rows
    // before and 20 new ones, it sits at index 20 of 0 to 40.
    for (int i = requestViewDataList.Count() - 1; i >= 0; --i) {
        if (dynamic_cast<const AsyncListLoadingItem::Data*>(requestViewDataList[i].get())) {
            requestViewDataList.RemoveAt(i);
            return;
        }
    }
}

}  // namespace Tamsine::TalkList
