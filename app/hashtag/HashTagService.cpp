/*
 * Answers hashtag searches from a cache or the server, turns the answers into list rows and
 * publishes them through tagDataList. An empty keyword loads the top page, any other a list of
 * matching tags; SearchTagCore caches the answer and publishes it if its keyword is still the
 * current one. DeleteHistory and HideCampaign edit the cached top page without reloading it, so
 * they do nothing before it has loaded. The member coroutines are static and share the alive flag,
 * because the service may be destroyed while they wait: each tests it after co_await before
 * touching self.
 */
#include "app/hashtag/HashTagService.h"

#include <google/protobuf/empty.pb.h>

#include <algorithm>
#include <limits>

#include "app/master/ITagCampaignMaster.h"
#include "app/network/QuietCall.h"
#include "app/savedata/db/SimpleStringAccessor.h"
#include "app/ui/userlist/CautionItem.h"
#include "app/ui/userlist/HeaderItem.h"
#include "app/ui/userlist/UserListRows.h"
#include "engine/core/Format.h"
#include "framework/core/R7Debug.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/HashTagServiceRpcClient.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::HashTag {

namespace {

using UI::CautionItem;
using UI::HeaderItem;
using UI::TagDataType;
using UI::UserListHashTagCampaignItemData;
using UI::UserListHashTagItemData;

// Waits for a call nobody reads, keeping its tokens linked until it ends.
Engine::Task<void> ForgetOfHashTags(Engine::Task<Brivel::Net::RpcResult<pb::DeleteHashTagHistoryResponse>> sending,
                                    std::shared_ptr<QuietCall> call) {
    co_await sending;
    call.reset();
}

// The rows of one server list of tags, at most MaxTagsOfList of them.
void AddTagRowsOfHashTags(HashTagService& service, HashTagService::Rows& rows,
                          const google::protobuf::RepeatedPtrField<pb::HashTag>& tags, bool canDelete,
                          TagDataType tagDataType) {
    // A list of 250 tags gives 200 rows and a warning; one of exactly 200 gives 200 rows and no
    // warning.
    const int count = std::min(tags.size(), HashTagService::MaxTagsOfList);
    if (tags.size() > HashTagService::MaxTagsOfList)
        Brivel::R7Debug::LogWarning("hashtag list of " + std::to_string(tags.size()) + " tags: only the first " +
                                    std::to_string(HashTagService::MaxTagsOfList) + " are listed");
    for (int i = 0; i < count; ++i) {
        const pb::HashTag& tag = tags.Get(i);
        rows.push_back(std::make_shared<UserListHashTagItemData>(service.DataIndex(), tag.tag_id(), tag.tag(),
                                                                 tag.count(), canDelete, tagDataType, false));
    }
}

}  // namespace

HashTagService::HashTagService(ClientGetter getClient, Master::ITagCampaignMaster& tagCampaignMaster,
                               SaveData::SimpleStringAccessor& hideCampaignIdAccessor)
    : getClient(std::move(getClient)),
      tagCampaignMaster(tagCampaignMaster),
      hideCampaignIdAccessor(hideCampaignIdAccessor),
      tagDataList(TagData{}),
      cts(std::make_unique<Engine::CancellationTokenSource>()) {}

// Coroutines still waiting hold their own copy of the alive pointer, so they can read false from
// it after the members are gone.
HashTagService::~HashTagService() {
    Dispose();
    *alive = false;
}

Engine::Task<void> HashTagService::SearchTagAsync(std::string tag, Engine::CancellationToken ct) {
    return SearchTagCore(alive, this, std::move(tag), ct);
}

Engine::Task<void> HashTagService::SearchTagCore(std::shared_ptr<bool> alive, HashTagService* self, std::string tag,
                                                 Engine::CancellationToken ct) {
    // Set even when a fetch is already running. Asked for "a", "b", then "a" again while both
    // load, the third call stops below, yet the first one publishes when it ends and the answer
    // for "b" is only cached.
    self->currentName = tag;
    // The fetch under way for this keyword publishes when it ends.
    std::optional<KeywordFetches::Fetch> fetch = self->currentLoadings.Begin(tag);
    if (!fetch) co_return;

    TagData data;
    // A hit skips the server and is published without waiting.
    if (auto cached = self->tagCache.find(tag); cached != self->tagCache.end()) {
        data = cached->second;
    } else {
        Engine::Task<TagData> fetching =
            tag.empty() ? LoadTopPageAsync(alive, self, ct) : SearchTagInternalAsync(alive, self, tag, ct);
        data = co_await fetching;
        // A Clear meanwhile forgot everything asked before it.
        if (!*alive || !self->currentLoadings.IsCurrent(*fetch) || !data.rows) co_return;
        // Only answers with rows get here, so a failed load is not cached and the next search for
        // the keyword asks the server again.
        self->tagCache[tag] = data;
    }
    if (self->currentName == tag) self->Publish(data);
}

Engine::Task<HashTagService::TagData> HashTagService::SearchTagInternalAsync(std::shared_ptr<bool> alive,
                                                                            HashTagService* self, std::string tag,
                                                                            Engine::CancellationToken ct) {
    std::shared_ptr<Brivel::Net::GrpcClient> client = self->getClient ? self->getClient() : nullptr;
    if (!client) co_return TagData{};
    // Tied to the service's current source and to the caller's token, so either can cancel the
    // request. It stays in the coroutine frame because call.args and Accepts are needed around the
    // wait.
    const QuietCall call(self->cts->Token(), ct);
    pb::SearchHashTagRequest request;
    request.set_tag(tag);
    Engine::Task<Brivel::Net::RpcResult<pb::SearchHashTagResponse>> sending =
        client->HashTagService().SearchHashTagAsync(std::move(request), call.args);
    const auto result = co_await sending;
    if (!*alive || !call.Accepts(result)) co_return TagData{};
    const pb::SearchHashTagResponse& response = *result.Result;
    // Rows are present though empty, which marks a valid answer: a keyword without matches is
    // cached too.
    TagData data{response.result(), Rows{}};
    Rows& rows = *data.rows;
    // A refused keyword is also a valid answer. Its single caution row is cached and shown like
    // any list.
    switch (response.result()) {
    case pb::SearchHashTagResponse::INVALID_CHAR:
        rows.push_back(std::make_shared<CautionItem::Data>(self->DataIndex(), InvalidCharText));
        break;
    case pb::SearchHashTagResponse::INVALID_LENGTH:
        // With HashTagMaxLength at 50 the text reads 文字数は50文字までです.
        rows.push_back(
            std::make_shared<CautionItem::Data>(self->DataIndex(), Engine::Format(InvalidLengthText, HashTagMaxLength)));
        break;
    case pb::SearchHashTagResponse::NG_WORD:
        rows.push_back(std::make_shared<CautionItem::Data>(self->DataIndex(), NgWordText));
        break;
    default:
        AddTagRowsOfHashTags(*self, rows, response.tag_list(), false, TagDataType::Normal);
        break;
    }
    co_return data;
}

Engine::Task<HashTagService::TagData> HashTagService::LoadTopPageAsync(std::shared_ptr<bool> alive,
                                                                      HashTagService* self,
                                                                      Engine::CancellationToken ct) {
    std::shared_ptr<Brivel::Net::GrpcClient> client = self->getClient ? self->getClient() : nullptr;
    if (!client) co_return TagData{};
    const QuietCall call(self->cts->Token(), ct);
    Engine::Task<Brivel::Net::RpcResult<pb::GetHashTagInfoResponse>> sending =
        client->HashTagService().GetHashTagInfoAsync(google::protobuf::Empty{}, call.args);
    const auto result = co_await sending;
    if (!*alive || !call.Accepts(result)) co_return TagData{};
    const pb::GetHashTagInfoResponse& response = *result.Result;
    // The search result code is filled in here so that the top page can share TagData and the
    // cache with searches. Sections follow in the order campaign, history, recommendations, each
    // with a header only when it has something to list.
    TagData data{pb::SearchHashTagResponse::SUCCESS, Rows{}};
    Rows& rows = *data.rows;
    if (response.has_campaign_tag()) {
        const pb::HashTag& tag = response.campaign_tag();
        rows.push_back(std::make_shared<HeaderItem::Data>(self->DataIndex(), CampaignHeaderText));
        const auto campaign = self->tagCampaignMaster.GetValidCampaign(tag.tag_id());
        // Hiding is remembered by campaign id, not tag id, so another campaign on the same tag is
        // not hidden by it. Without a valid campaign the row is shown.
        bool hidden = false;
        if (campaign) {
            const auto hiddenIds = self->hideCampaignIdAccessor.GetAll();
            hidden = std::find(hiddenIds.begin(), hiddenIds.end(), campaign->campaign_id()) != hiddenIds.end();
        }
        rows.push_back(std::make_shared<UserListHashTagItemData>(self->DataIndex(), tag.tag_id(), tag.tag(), tag.count(),
                                                                 true, TagDataType::Campaign, hidden));
        // The tag row above is added in either case; only the description row needs the campaign's
        // master data.
        if (campaign)
            rows.push_back(std::make_shared<UserListHashTagCampaignItemData>(self->DataIndex(), campaign->description(),
                                                                             campaign->news_id()));
    }
    if (!response.history_tag_list().empty()) {
        rows.push_back(std::make_shared<HeaderItem::Data>(self->DataIndex(), HistoryHeaderText));
        AddTagRowsOfHashTags(*self, rows, response.history_tag_list(), true, TagDataType::History);
    }
    if (!response.recommend_tag_list().empty()) {
        rows.push_back(std::make_shared<HeaderItem::Data>(self->DataIndex(), RecommendHeaderText));
        AddTagRowsOfHashTags(*self, rows, response.recommend_tag_list(), false, TagDataType::Normal);
    }
    co_return data;
}

Engine::Task<std::int64_t> HashTagService::GetTargetTagPostCount(std::string targetTag) {
    return GetTargetTagPostCountCore(alive, this, std::move(targetTag));
}

Engine::Task<std::int64_t> HashTagService::GetTargetTagPostCountCore(std::shared_ptr<bool> alive, HashTagService* self,
                                                                     std::string targetTag) {
    // A stored 0 does not count as known: a count of 12 returns without a request, while 0 or an
    // unlisted name loads the page again.
    if (auto known = self->tagCountDic.find(targetTag); known != self->tagCountDic.end() && known->second != 0)
        co_return known->second;
    // A load of its own: the cached top page may be older, and the lists see nothing of it.
    Engine::Task<TagData> loading = LoadTopPageAsync(alive, self, Engine::CancellationToken::None());
    const TagData data = co_await loading;
    if (!*alive) co_return 0;
    // Headers and campaign descriptions fail the cast and are skipped. Rows are read in page
    // order, so a tag in both history and recommendations ends with the count of its
    // recommendation row.
    if (data.rows)
        for (const auto& row : *data.rows)
            if (const auto* tag = dynamic_cast<const UserListHashTagItemData*>(row.get()))
                self->tagCountDic[tag->tagName] = tag->tagCount;
    const auto found = self->tagCountDic.find(targetTag);
    co_return found == self->tagCountDic.end() ? 0 : found->second;
}

// Notifies even when the value compares equal. HideCampaign needs this: it changes row objects in
// place, and lists holding the same pointers are equal.
void HashTagService::Publish(const TagData& data) { tagDataList.SetValueAndForceNotify(data); }

// The pointer leads into tagCache, so it must not be used after Clear.
HashTagService::TagData* HashTagService::CachedTopPage() {
    auto it = tagCache.find(std::string());
    return it == tagCache.end() || !it->second.rows ? nullptr : &it->second;
}

void HashTagService::Clear() {
    // The old source is cancelled before it is replaced, so running calls end while later ones get
    // a fresh token. Forgetting the fetches then keeps a late answer from refilling the cache
    // emptied below.
    if (!cts->IsCancellationRequested()) cts->Cancel();
    cts = std::make_unique<Engine::CancellationTokenSource>();
    currentLoadings.Forget();
    tagCache.clear();
    tagCountDic.clear();
    // Last: a listener may end the service.
    tagDataList.SetValue(TagData{});
}

void HashTagService::DeleteHistory(std::int64_t tagId, Engine::CancellationToken ct) {
    TagData* top = CachedTopPage();
    if (!top) return;
    Rows rows;
    bool historyLeft = false;
    for (const auto& row : *top->rows) {
        const auto* tag = dynamic_cast<const UserListHashTagItemData*>(row.get());
        if (tag && tag->tagDataType == TagDataType::History) {
            // Skipped before the flag is set, so historyLeft speaks only of the remaining rows.
            // With history tags 7 and 9, deleting 7 keeps the header; deleting 9 next removes it
            // as well.
            if (tag->tagId == tagId) continue;
            historyLeft = true;
        }
        rows.push_back(row);
    }
    if (!historyLeft) {
        auto header = std::find_if(rows.begin(), rows.end(), [](const auto& row) {
            const auto* title = dynamic_cast<const HeaderItem::Data*>(row.get());
            return title && title->text == HistoryHeaderText;
        });
        if (header != rows.end()) rows.erase(header);
    }
    // A copy of its own: a listener that calls Clear during Publish empties the cache, but not the
    // value being published.
    const TagData updated{top->result, std::move(rows)};
    tagCache[std::string()] = updated;
    // While another keyword is shown, only the cache changes; the next empty search picks it up.
    if (currentName.empty()) {
        // A listener may end the service.
        const std::shared_ptr<bool> stands = alive;
        Publish(updated);
        if (!*stands) return;
    }

    // Without a client the row is gone from the cached page, but the server is not told.
    std::shared_ptr<Brivel::Net::GrpcClient> client = getClient ? getClient() : nullptr;
    if (!client) return;
    // Sent and forgotten: whatever the server answers, the row stays gone.
    auto call = std::make_shared<QuietCall>(cts->Token(), ct);
    pb::DeleteHashTagHistoryRequest request;
    request.set_tag_id(tagId);
    Engine::Task<Brivel::Net::RpcResult<pb::DeleteHashTagHistoryResponse>> sending =
        client->HashTagService().DeleteHashTagHistoryAsync(std::move(request), call->args);
    ForgetOfHashTags(std::move(sending), std::move(call)).Forget();
}

void HashTagService::HideCampaign(std::int64_t tagId) {
    TagData* top = CachedTopPage();
    if (!top) return;
    // Copies the pointers, not the rows, so the mark set below also shows in lists already
    // published.
    Rows rows = *top->rows;
    for (const auto& row : rows) {
        auto* tag = dynamic_cast<UserListHashTagItemData*>(row.get());
        if (tag && tag->tagDataType == TagDataType::Campaign && tag->tagId == tagId) tag->SetHideCampaign();
    }
    // LoadTopPageAsync looks this id up, so the row is still hidden after a reload.
    if (const auto campaign = tagCampaignMaster.GetValidCampaign(tagId))
        hideCampaignIdAccessor.Save(campaign->campaign_id());
    const TagData updated{top->result, std::move(rows)};
    tagCache[std::string()] = updated;
    if (currentName.empty()) Publish(updated);
}

std::uint64_t HashTagService::DataIndex() {
    // The largest value is never handed out: after 5 comes 6, after 2^64 - 2 comes 0. Starting
    // from the maximum itself also gives 0, as unsigned addition wraps.
    dataIndex = dataIndex + 1 == std::numeric_limits<std::uint64_t>::max() ? 0 : dataIndex + 1;
    return dataIndex;
}

void HashTagService::Dispose() {
    if (disposed) return;
    // Set before Clear, whose notification may reach a listener that disposes or destroys the
    // service; the nested Dispose then returns at once.
    disposed = true;
    Clear();
}

}  // namespace Tamsine::HashTag
