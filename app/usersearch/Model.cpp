/*
 * Runs account searches over gRPC and turns the answers into list rows. SearchAccountCore takes a
 * word's rows from accountCache or awaits one of the two loaders, which both build rows through
 * AddAccountRows, then publishes them through accountDataList. The coroutines are static and hold
 * the shared alive flag, because the model may be destroyed while they wait: after a wait the flag
 * is read before self is touched. Clear drops running calls and cached answers together, and
 * Dispose is a Clear that runs once.
 */
#include "app/usersearch/Model.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/network/QuietCall.h"
#include "app/ui/userlist/HeaderItem.h"
#include "app/ui/userlist/UserListAccountItem.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFollowModel.h"
#include "framework/core/R7Debug.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UserSearch {

Model::Model(GetClient getClient, UserFollowModel& followModel, UserFanModel& fanModel)
    : getClient(std::move(getClient)),
      followModel(followModel),
      fanModel(fanModel),
      cts(std::make_unique<Engine::CancellationTokenSource>()) {}

Model::~Model() {
    // Runs while alive is still true, so listeners told of the emptied list meet a whole model; a
    // coroutine resumed after the destructor reads false and leaves self alone.
    Dispose();
    *alive = false;
}

Engine::Task<void> Model::SearchAccountAsync(std::string word, bool useTopPage, Engine::CancellationToken ct) {
    return SearchAccountCore(alive, this, std::move(word), useTopPage, ct);
}

Engine::Task<void> Model::SearchAccountCore(std::shared_ptr<bool> alive, Model* self, std::string word, bool useTopPage,
                                            Engine::CancellationToken ct) {
    // Set before the check for a running fetch. Asked "a", "b", then "a" again, the third call
    // returns below, but the first fetch finds "a" current when it ends and publishes.
    self->currentName = word;
    // The fetch under way for this word publishes when it ends.
    std::optional<KeywordFetches::Fetch> fetch = self->currentLoadings.Begin(word);
    if (!fetch) co_return;

    AccountData data;
    if (auto cached = self->accountCache.find(word); cached != self->accountCache.end()) {
        data = cached->second;
    } else if (word.empty() && !useTopPage) {
        // The empty word has one cache entry for both values of useTopPage, so whichever mode asks
        // first decides its rows until Clear.
        data = Rows{};
        self->accountCache[word] = *data;
    } else {
        Engine::Task<AccountData> fetching =
            word.empty() ? LoadTopPageAsync(alive, self, ct) : SearchAccountInternalAsync(alive, self, word, ct);
        data = co_await fetching;
        // A Clear meanwhile forgot everything asked before it.
        if (!*alive || !self->currentLoadings.IsCurrent(*fetch)) co_return;
        // An empty list counts as an answer and is kept; a failed one is not, so asking the word
        // again sends a new call.
        if (data) self->accountCache[word] = *data;
    }
    // An overtaken word is cached but not published. A failure of the current word publishes no
    // list, which replaces the rows of the word before.
    if (self->currentName == word) self->accountDataList.SetValue(std::move(data));
}

Engine::Task<Model::AccountData> Model::SearchAccountInternalAsync(std::shared_ptr<bool> alive, Model* self,
                                                                   std::string word, Engine::CancellationToken ct) {
    std::shared_ptr<Brivel::Net::IGrpcClient> client = self->getClient ? self->getClient() : nullptr;
    if (!client) co_return std::nullopt;
    // Takes two tokens, the model's own, which Clear cancels, and the caller's.
    const QuietCall call(self->cts->Token(), ct);
    pb::UserSearchRequest request;
    request.set_keyword(word);
    Engine::Task<Brivel::Net::RpcResult<pb::UserSearchResponse>> sending =
        client->UserService().SearchUserAsync(std::move(request), call.args);
    const auto result = co_await sending;
    if (!*alive || !call.Accepts(result)) co_return std::nullopt;
    Rows rows;
    self->AddAccountRows(rows, result.Result->user_list());
    co_return rows;
}

Engine::Task<Model::AccountData> Model::LoadTopPageAsync(std::shared_ptr<bool> alive, Model* self,
                                                         Engine::CancellationToken ct) {
    std::shared_ptr<Brivel::Net::IGrpcClient> client = self->getClient ? self->getClient() : nullptr;
    if (!client) co_return std::nullopt;
    const QuietCall call(self->cts->Token(), ct);
    Engine::Task<Brivel::Net::RpcResult<pb::GetRecommendUserListResponse>> sending =
        client->UserService().GetRecommendUserListAsync(pb::GetRecommendUserListRequest(), call.args);
    const auto result = co_await sending;
    if (!*alive || !call.Accepts(result)) co_return std::nullopt;
    const pb::GetRecommendUserListResponse& response = *result.Result;
    Rows rows;
    // A header goes in only with users behind it. The limit holds for each list separately: 250
    // users in both give at most 2 headers and 400 account rows.
    if (!response.indirect_list().empty()) {
        rows.push_back(std::make_shared<UI::HeaderItem::Data>(self->DataIndex(), IndirectHeaderText));
        self->AddAccountRows(rows, response.indirect_list());
    }
    if (!response.direct_list().empty()) {
        rows.push_back(std::make_shared<UI::HeaderItem::Data>(self->DataIndex(), DirectHeaderText));
        self->AddAccountRows(rows, response.direct_list());
    }
    co_return rows;
}

void Model::AddAccountRows(Rows& rows, const google::protobuf::RepeatedPtrField<pb::UserProfileSummary>& users) {
    const int count = std::min(users.size(), MaxUsersOfList);
    if (users.size() > MaxUsersOfList)
        Brivel::R7Debug::LogWarning("user list of " + std::to_string(users.size()) + " users: only the first " +
                                    std::to_string(MaxUsersOfList) + " are listed");
    // A skipped entry is not made up for from beyond the limit: of 250 users with 3 blank mids
    // among the first 200, 197 are listed.
    for (int i = 0; i < count; ++i) {
        const pb::UserProfileSummary& user = users.Get(i);
        // Without a mid the row could open no profile, and its toggles would be shared with every
        // other such entry.
        if (user.mid().empty()) {
            Brivel::R7Debug::LogWarning("user list entry without a mid: not listed");
            continue;
        }
        rows.push_back(std::make_shared<UI::UserListAccountItem::Data>(DataIndex(), ConvertToClientUserModel(user)));
    }
}

std::shared_ptr<ClientUser::ClientUserModel> Model::ConvertToClientUserModel(const pb::UserProfileSummary& summary) {
    auto following = followModel.AddFollowingInfo(summary.mid(), summary.follow_relation());
    auto followed = followModel.AddFollowedInfo(summary.mid(), summary.follow_relation());
    return std::make_shared<ClientUser::ClientUserModel>(summary, &fanModel, std::move(following), std::move(followed),
                                                         false);
}

void Model::Clear() {
    if (!cts->IsCancellationRequested()) cts->Cancel();
    // A cancelled source stays cancelled, so later searches need a new one.
    cts = std::make_unique<Engine::CancellationTokenSource>();
    currentLoadings.Forget();
    accountCache.clear();
    // Last: a listener may end the model.
    accountDataList.SetValue(std::nullopt);
}

std::uint64_t Model::DataIndex() {
    dataIndex = dataIndex + 1 == std::numeric_limits<std::uint64_t>::max() ? 0 : dataIndex + 1;
    return dataIndex;
}

void Model::Dispose() {
    if (disposed) return;
    // Set before Clear, whose listeners may call Dispose again.
    disposed = true;
    Clear();
}

}  // namespace Tamsine::UserSearch
