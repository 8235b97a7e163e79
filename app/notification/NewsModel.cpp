/*
 * Loads the notices page by page and keeps the notice models, the display rows, the id-to-row map
 * and the unread count in step. Init clears everything and loads the first page, LoadMore
 * continues from the last notice's id, and ReadNews marks a notice first and takes the mark back
 * if the server does not accept it. These three run as static coroutines that hold a shared alive
 * flag, which they check after the wait before they touch the model. isLoading admits one page
 * load at a time, and generation tells a pending read that the list was cleared meanwhile.
 */
#include "app/notification/NewsModel.h"

#include <algorithm>

#include "app/define/WebUrlPage.h"
#include "app/master/IMasterHandler.h"
#include "app/master/WebUrlRepository.h"
#include "app/notification/LoadingRow.h"
#include "app/notification/NewsInfoModel.h"
#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/NewsServiceRpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"

namespace Tamsine::Notification {

// The master handler is kept by reference and has to outlive the model. The getter is called anew
// for each request, so a changed client is picked up.
NewsModel::NewsModel(ClientGetter getClient, const IMasterHandler& masterHandler)
    : getClient(std::move(getClient)), masterHandler(masterHandler) {}

NewsModel::~NewsModel() {
    *alive = false;
    // The flag is cleared before this: cancelling may resume a waiting coroutine at once, and it
    // must already find the model gone.
    allCts.Cancel();
}

// The coroutine gets its own share of the flag, which stays readable after the model is destroyed;
// a member reached through this would not.
Engine::Task<void> NewsModel::Init(Engine::CancellationToken ct) { return InitCore(this, alive, ct); }

Engine::Task<void> NewsModel::LoadMore(Engine::CancellationToken ct) { return LoadMoreCore(this, alive, ct); }

Engine::Task<void> NewsModel::ReadNews(std::string newsId) { return ReadNewsCore(this, alive, std::move(newsId)); }

Engine::Task<void> NewsModel::InitCore(NewsModel* self, std::shared_ptr<bool> alive, Engine::CancellationToken ct) {
    if (self->disposed || self->isLoading) co_return;
    // Runs before the client is looked up, so without a client the old rows and the count are gone
    // as well.
    self->Clear();
    // An empty getter and one that returns null are treated alike.
    auto client = self->getClient ? self->getClient() : nullptr;
    if (!client) co_return;
    // Set before the wait, so an Init or LoadMore that starts during it returns at its first
    // check.
    self->isLoading = true;
    // The caller's token only decides whether the answer is used; the model's own lets Dispose end
    // the wait.
    const Engine::CancellationToken callToken = self->allCts.Token();
    Engine::Task<Brivel::Net::RpcResult<pb::GetNewsListResponse>> sending = client->NewsService().GetNewsListAsync(
        pb::GetNewsListRequest{}, std::make_shared<const Brivel::Net::RequestArgs>(
                                      Brivel::Net::RequestFlag::None, Brivel::Net::ErrorNotifyRule::Open, callToken));
    auto result = co_await sending;
    // Has to come before any use of self, which may dangle after the wait.
    if (!*alive) co_return;
    // Reset before the result is judged, so a failed or cancelled answer does not block the next
    // load.
    self->isLoading = false;
    if (self->disposed || result.HasError() || !result.Result || ct.IsCancellationRequested()) co_return;
    const auto& page = *result.Result;
    // A page without notices leaves nothing to page on from: asking again would be a request loop.
    self->hasNext = page.has_next() && page.news_list_size() > 0;
    // A negative count from the server becomes 0, for example -3.
    self->unreadCountRp.SetValue(std::max(page.unread_count(), 0));
    std::string snsUrl;
    // Added before the notices, so it stays on top. Clear has reset the ids, so this row gets 1
    // and the first notice 2; without an address the first notice gets 1.
    if (self->masterHandler.WebUrl().TryGet(WebUrlPage::OfficialX, snsUrl) && !snsUrl.empty())
        self->newsDisplayList.Add(std::make_shared<UI::Notification::SnsListItem::Data>(self->NextId(), snsUrl));
    for (const auto& notice : page.news_list()) self->AddNews(notice);
}

Engine::Task<void> NewsModel::LoadMoreCore(NewsModel* self, std::shared_ptr<bool> alive,
                                           Engine::CancellationToken ct) {
    // Without a last notice there is no offset to page from.
    if (self->disposed || !self->hasNext || self->isLoading || self->newsInfos.empty()) co_return;
    auto client = self->getClient ? self->getClient() : nullptr;
    if (!client) {
        // Ends the paging, so a list that asks as long as HasNext is true does not keep asking
        // without a client.
        self->hasNext = false;
        co_return;
    }
    self->isLoading = true;
    // Adding a row notifies the list at once. isLoading is already true here, so a LoadMore
    // started from that notification does nothing.
    self->newsDisplayList.Add(
        std::make_shared<Brivel::AsyncScrollListView::AsyncListLoadingItem::Data>(self->NextId()));
    pb::GetNewsListRequest request;
    request.set_offset_id(self->newsInfos.back()->Info().id());
    Engine::Task<Brivel::Net::RpcResult<pb::GetNewsListResponse>> sending = client->NewsService().GetNewsListAsync(
        std::move(request), std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::None,
                                                                             Brivel::Net::ErrorNotifyRule::Open, ct));
    auto result = co_await sending;
    if (!*alive) co_return;
    // Dispose has already emptied the list, loading row included, so there is nothing to remove.
    if (self->disposed) {
        self->isLoading = false;
        co_return;
    }
    if (result.HasError() || !result.Result || ct.IsCancellationRequested()) {
        // Paging stops until the next first page.
        self->hasNext = false;
    } else {
        const auto& page = *result.Result;
        self->hasNext = page.has_next() && page.news_list_size() > 0;
        self->unreadCountRp.SetValue(std::max(page.unread_count(), 0));
        // The new notices land behind the loading row. Two notices, the loading row and a page of
        // one give notice, notice, loading, notice until the removal below takes the loading row
        // out of the middle.
        for (const auto& notice : page.news_list()) self->AddNews(notice);
    }
    // The page is in before the loading row goes: a list that asks for more when it goes pages on
    // from the new last notice, not the same page again.
    self->isLoading = false;
    RemoveLastLoadingRow(self->newsDisplayList);
}

Engine::Task<void> NewsModel::ReadNewsCore(NewsModel* self, std::shared_ptr<bool> alive, std::string newsId) {
    if (self->disposed) co_return;
    // The shared pointers to the model and its row keep both alive through the wait. If the list
    // is cleared meanwhile, an undo changes these old objects and not their successors.
    const std::shared_ptr<NewsInfoModel> news = self->FindNews(newsId).first;
    // The mark is set before the request goes out, so a second tap during the wait ends here and
    // neither sends nor counts again.
    if (!news || news->Info().is_read()) co_return;
    auto client = self->getClient ? self->getClient() : nullptr;
    // Checked before anything is marked, so no mark is set without a request to confirm it.
    if (!client) co_return;
    std::shared_ptr<UI::Notification::NewsListItem::Data> row;
    if (auto found = self->newsListItemMap.find(newsId); found != self->newsListItemMap.end()) row = found->second;
    news->Info().set_is_read(true);
    if (row) row->isRead.SetValue(true);
    // The badge stops at 0 when the server's count already left this notice out; an undo gives
    // back only what was taken.
    const std::int32_t taken = self->unreadCountRp.Value() > 0 ? 1 : 0;
    // A count of 3 goes to 2 and a refusal makes it 3 again; a count of 0 stays 0 both ways, as
    // taken is 0.
    self->unreadCountRp.SetValue(self->unreadCountRp.Value() - taken);
    // Noted before the wait. If it is 4 here and an Init raises it to 5, the undo resets the marks
    // but leaves the new count alone.
    const std::uint64_t listGeneration = self->generation;

    pb::ReadNewsRequest request;
    request.set_news_id(newsId);
    const Engine::CancellationToken callToken = self->allCts.Token();
    Engine::Task<Brivel::Net::RpcResult<pb::ReadNewsResponse>> sending = client->NewsService().ReadNewsAsync(
        std::move(request), std::make_shared<const Brivel::Net::RequestArgs>(
                                Brivel::Net::RequestFlag::None, Brivel::Net::ErrorNotifyRule::Ignore, callToken));
    auto result = co_await sending;
    // The order matters: disposed is read through self, and the short circuit skips that when the
    // model is gone.
    if (!*alive || self->disposed) co_return;
    if (!result.HasError() && result.Result && result.Result->result() == pb::ReadNewsResponse::SUCCESS) co_return;
    news->Info().set_is_read(false);
    if (row) row->isRead.SetValue(false);
    // A first page loaded meanwhile brought the server's own count.
    if (listGeneration == self->generation) self->unreadCountRp.SetValue(self->unreadCountRp.Value() + taken);
}

// Unlike the other calls this is a member coroutine without the alive flag, so it may use members
// before the wait but must keep to its locals after it.
Engine::Task<std::optional<pb::NewsInfo>> NewsModel::LoadNewsInfo(std::string newsId) {
    if (disposed) co_return std::nullopt;
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return std::nullopt;
    pb::GetNewsDetailRequest request;
    request.set_news_id(std::move(newsId));
    // The token lets Dispose end the wait; the model may be gone by the time the answer comes.
    const Engine::CancellationToken token = allCts.Token();
    Engine::Task<Brivel::Net::RpcResult<pb::GetNewsDetailResponse>> sending = client->NewsService().GetNewsDetailAsync(
        std::move(request), std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::None,
                                                                             Brivel::Net::ErrorNotifyRule::Open, token));
    auto result = co_await sending;
    // Dispose and the destructor both cancel the source, so the local token stands for both cases.
    if (token.IsCancellationRequested() || result.HasError() || !result.Result) co_return std::nullopt;
    // An unset message field would read as a default, empty notice, so its presence is checked
    // too.
    if (result.Result->result() != pb::GetNewsDetailResponse::SUCCESS || !result.Result->has_news_info())
        co_return std::nullopt;
    co_return result.Result->news_info();
}

// Searches from the front. The index counts notices, not rows: with the social-network row shown,
// notice 0 is display row 1.
std::pair<std::shared_ptr<NewsInfoModel>, int> NewsModel::FindNews(const std::string& newsId) const {
    for (std::size_t i = 0; i < newsInfos.size(); ++i)
        if (newsInfos[i]->Info().id() == newsId) return {newsInfos[i], static_cast<int>(i)};
    return {nullptr, 0};
}

std::shared_ptr<NewsInfoModel> NewsModel::GetNews(int index) const {
    if (index < 0 || index >= NewsCount()) return nullptr;
    return newsInfos[static_cast<std::size_t>(index)];
}

// The row is given the model's own comment count property, so a change made through the model
// reaches the cell.
void NewsModel::AddNews(const pb::NewsInfo& notice) {
    auto model = std::make_shared<NewsInfoModel>(notice);
    newsInfos.push_back(model);
    const pb::NewsInfo& info = model->Info();
    auto row = std::make_shared<UI::Notification::NewsListItem::Data>(
        NextId(), info.id(), info.category(), info.title(),
        TimeExtension::FormatDateTime(TimeUtility::ServerTimeToUtcDateTime(info.timestamp())), info.banner_url(),
        info.is_read(), info.is_enable_comment(), model->CommentCount());
    // Filled before the row is added, so whoever reacts to the new row already finds it in the
    // map.
    newsListItemMap[info.id()] = row;
    newsDisplayList.Add(row);
}

// Leaves isLoading alone: Init gets here with no load running, and Dispose resets it itself.
void NewsModel::Clear() {
    ++generation;
    listIndex = 0;
    newsDisplayList.Clear();
    newsListItemMap.clear();
    unreadCountRp.SetValue(0);
    newsInfos.clear();
    hasNext = false;
}

void NewsModel::Dispose() {
    if (disposed) return;
    // Set before the cancel, so a coroutine that resumes from it sees the model as disposed and
    // adds no rows to the list emptied below.
    disposed = true;
    isLoading = false;
    allCts.Cancel();
    Clear();
}

}  // namespace Tamsine::Notification
