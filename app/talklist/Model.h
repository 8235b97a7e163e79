#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/talklist/MessageRequestListModel.h"
#include "engine/tasks/Task.h"
#include "proto/chat.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine::User {
class IReadOnlyAccount;
}

namespace Tamsine::UI::TalkList {
struct TalkListItemData;
}

namespace Tamsine::TalkList {

// The signed-in user's talks and the message requests they received. Main thread.
class Model {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    // Entries past this many in one answer are dropped, with a warning.
    static constexpr int MaxEntries = 500;
    static constexpr const char* SentVoiceText = "ボイスを送りました";
    static constexpr const char* ReceivedVoiceText = "ボイスを受け取りました";
    static constexpr const char* SentStampText = "スタンプを送りました";
    static constexpr const char* ReceivedStampText = "スタンプを受け取りました";

    // The account is borrowed and must outlive the model.
    Model(GetClient getClient, const User::IReadOnlyAccount& account);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Replaces the talks with the server's; false on an error, which changes nothing.
    Engine::Task<bool> LoadTalkList();

    // As the server sent them.
    const std::vector<pb::TalkListInfo>& TalkList() const { return talkList; }
    // The talks newest message first; equal times keep the server's order, talks without a
    // message come last in the server's order.
    std::vector<const pb::TalkListInfo*> TalkListByNewest() const;
    TalkList::MessageRequestListModel& MessageRequestListModel() { return messageRequestListModel; }
    const TalkList::MessageRequestListModel& MessageRequestListModel() const { return messageRequestListModel; }
    bool HasMessageRequest() const { return hasMessageRequest; }
    std::int32_t UnreadMessageRequestCount() const { return unreadMessageRequestCount; }

    // The row of a talk or a request. An entry without a message (the wire hands back an empty
    // one) has no text and the earliest date.
    std::shared_ptr<UI::TalkList::TalkListItemData> CreateViewData(const pb::TalkListInfo& info, std::uint64_t id) const;
    // The row text of a message: its text, or what was sent or received; empty for other kinds.
    std::string GetContentString(const pb::MessageInfo& message) const;
    // Whether the entry holds a message at all.
    static bool HasTopMessage(const pb::TalkListInfo& info);

    // Forgets the talks and the requests.
    void Dispose();

private:
    GetClient getClient;
    const User::IReadOnlyAccount& account;
    std::vector<pb::TalkListInfo> talkList;
    bool hasMessageRequest = false;
    std::int32_t unreadMessageRequestCount = 0;
    TalkList::MessageRequestListModel messageRequestListModel;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::TalkList
