#pragma once

#include <functional>
#include <memory>

#include "app/talklist/MessageRequestListModel.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine::User {
class IReadOnlyAccount;
}

namespace Tamsine::TalkList {

// The signed-in user's talks and the message requests they received. Main thread.
class Model {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    // The account is borrowed and must outlive the model.
    Model(GetClient getClient, const User::IReadOnlyAccount& account);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    TalkList::MessageRequestListModel& MessageRequestListModel() { return messageRequestListModel; }
    const TalkList::MessageRequestListModel& MessageRequestListModel() const { return messageRequestListModel; }

    // Forgets the rows.
    void Dispose();

private:
    [[maybe_unused]] GetClient getClient;
    [[maybe_unused]] const User::IReadOnlyAccount& account;
    TalkList::MessageRequestListModel messageRequestListModel;
};

}  // namespace Tamsine::TalkList
