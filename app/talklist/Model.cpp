/*
 * Fetches the talk list from the server, keeps the entries as they came and turns them into row
 * data for the list screens. LoadTalkList replaces the stored entries, TalkListByNewest gives a
 * sorted set of pointers into them, and CreateViewData builds one row from one entry. The message
 * request model held here builds its rows through the same CreateViewData, so talks and requests
 * are filled in alike.
 */
#include "app/talklist/Model.h"

#include <algorithm>
#include <utility>

#include "app/ui/talklist/TalkListRows.h"
#include "app/user/IReadOnlyAccount.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/DateTime.h"
#include "framework/core/R7Debug.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::TalkList {

// The parameter has been moved from by the time the request model is built, so that model copies
// the member instead. The callback keeps the this pointer, which holds because the model can't be
// copied.
Model::Model(GetClient getClient, const User::IReadOnlyAccount& account)
    : getClient(std::move(getClient)),
      account(account),
      messageRequestListModel(this->getClient,
                              [this](const pb::TalkListInfo& info, std::uint64_t id) { return CreateViewData(info, id); }) {}

Model::~Model() { *alive = false; }

Engine::Task<bool> Model::LoadTalkList() {
    const auto client = getClient ? getClient() : nullptr;
    if (!client) co_return false;
    const auto modelAlive = alive;
    Engine::Task<Brivel::Net::RpcResult<pb::GetTalkListResponse>> sending =
        client->ChatService().GetTalkListAsync(pb::GetTalkListRequest{});
    auto result = co_await sending;
    // Read before any member, as the model may have been destroyed during the wait.
    if (!*modelAlive) co_return false;
    if (result.HasError() || !result.Result) co_return false;
    const auto& response = *result.Result;
    hasMessageRequest = response.has_message_request();
    unreadMessageRequestCount = response.message_request_unread_count();
    const int count = std::min(response.talk_list_size(), MaxEntries);
    if (response.talk_list_size() > MaxEntries)
        Brivel::R7Debug::LogWarning("talk list of " + std::to_string(response.talk_list_size()) +
                                    " entries: only the first " + std::to_string(MaxEntries) + " are listed");
    // Pointers handed out earlier by TalkListByNewest end here, because the vector's elements are
    // replaced.
    talkList.assign(response.talk_list().begin(), response.talk_list().begin() + count);
    co_return true;
}

std::vector<const pb::TalkListInfo*> Model::TalkListByNewest() const {
    std::vector<const pb::TalkListInfo*> ordered;
    ordered.reserve(talkList.size());
    for (const auto& info : talkList) ordered.push_back(&info);
    std::stable_sort(ordered.begin(), ordered.end(), [](const pb::TalkListInfo* a, const pb::TalkListInfo* b) {
        const bool aDated = HasTopMessage(*a);
        const bool bDated = HasTopMessage(*b);
        // Two entries without a message compare as equal, which the sort needs for a consistent
        // order. Times 5, none, 9, 5 come out as 9, 5, 5, none, with the two 5s in server order.
        if (!aDated || !bDated) return aDated && !bDated;
        return a->top_message().time() > b->top_message().time();
    });
    return ordered;
}

bool Model::HasTopMessage(const pb::TalkListInfo& info) {
    return info.has_top_message() && info.top_message().has_content();
}

std::shared_ptr<UI::TalkList::TalkListItemData> Model::CreateViewData(const pb::TalkListInfo& info,
                                                                      std::uint64_t id) const {
    auto row = std::make_shared<UI::TalkList::TalkListItemData>(id);
    const auto& profile = info.profile();
    row->mid = profile.mid();
    row->roomId = info.room_id();
    row->thumbUrl = profile.thumb_url();
    row->userName = profile.name();
    // An open proto enum can carry a number outside the known values; such a status becomes OTHER.
    row->loginStatus = pb::LoginStatus::Enum_IsValid(profile.online()) ? profile.online() : pb::LoginStatus::OTHER;
    row->fanOfSelf = profile.fan_of_self();
    if (HasTopMessage(info)) {
        row->latestMessage = GetContentString(info.top_message());
        row->latestMessageDate = TimeUtility::ServerTimeToUtcDateTime(info.top_message().time());
    }
    row->unReadCount = info.unread_count();
    return row;
}

std::string Model::GetContentString(const pb::MessageInfo& message) const {
    if (!message.has_content()) return {};
    const bool mine = message.from_mid() == account.Mid();
    switch (message.content().type()) {
        case pb::ChatMessageType::MSG_TEXT: return message.content().content();
        case pb::ChatMessageType::MSG_VOICE: return mine ? SentVoiceText : ReceivedVoiceText;
        case pb::ChatMessageType::MSG_GIPHY: return mine ? SentStampText : ReceivedStampText;
        default: return {};
    }
}

void Model::Dispose() {
    talkList.clear();
    // Also raises the request model's generation, so a request page still on its way is dropped.
    messageRequestListModel.Clear();
}

}  // namespace Tamsine::TalkList
