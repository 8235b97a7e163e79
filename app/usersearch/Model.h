#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/utility/KeywordFetches.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/user.pb.h"

namespace Brivel::AsyncScrollListView {
class AsyncListItemData;
}
namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine {
class UserFanModel;
class UserFollowModel;
namespace ClientUser {
class ClientUserModel;
}
}  // namespace Tamsine

namespace Tamsine::UserSearch {

// Account search with one cached answer per keyword; the empty keyword holds the recommended
// users. The answer of the keyword asked last is published. Main thread.
class Model {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using Rows = std::vector<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>;
    // No list: a failed answer, or nothing asked yet.
    using AccountData = std::optional<Rows>;

    static constexpr const char* IndirectHeaderText = "フォロワーとやりとりが多いユーザー";
    static constexpr const char* DirectHeaderText = "あなたとやりとりが多いユーザー";
    // Users of one server list shown at most; the rest are left out with a warning.
    static constexpr int MaxUsersOfList = 200;

    // The follow and fan models are borrowed and must outlive the model.
    Model(GetClient getClient, UserFollowModel& followModel, UserFanModel& fanModel);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // The current keyword's account rows: the current value at once, then each change.
    const Engine::Rx::ReadOnlyReactiveProperty<AccountData>& AccountDataList() const { return accountDataList; }
    // Makes the word current and publishes its rows when they come (at once when cached) unless
    // another word was asked for meanwhile. The empty word lists the recommended users when
    // `useTopPage`, else nothing (without a call).
    Engine::Task<void> SearchAccountAsync(std::string word, bool useTopPage, Engine::CancellationToken ct);
    // Cancels every running call and forgets every answer.
    void Clear();
    // The next row id (1 first; past 2^64 - 2 it wraps to 0).
    std::uint64_t DataIndex();
    // Makes `last` the id handed out last (checks of the wrap use it).
    void RestartDataIndexAt(std::uint64_t last) { dataIndex = last; }
    void Dispose();
    bool IsDisposed() const { return disposed; }

private:
    static Engine::Task<void> SearchAccountCore(std::shared_ptr<bool> alive, Model* self, std::string word,
                                                bool useTopPage, Engine::CancellationToken ct);
    static Engine::Task<AccountData> SearchAccountInternalAsync(std::shared_ptr<bool> alive, Model* self,
                                                                std::string word, Engine::CancellationToken ct);
    static Engine::Task<AccountData> LoadTopPageAsync(std::shared_ptr<bool> alive, Model* self,
                                                      Engine::CancellationToken ct);
    // One account row per entry, at most MaxUsersOfList of them.
    void AddAccountRows(Rows& rows, const google::protobuf::RepeatedPtrField<pb::UserProfileSummary>& users);
    // Never the signed-in user's own model, even for the user's own account.
    std::shared_ptr<ClientUser::ClientUserModel> ConvertToClientUserModel(const pb::UserProfileSummary& summary);

    GetClient getClient;
    UserFollowModel& followModel;
    UserFanModel& fanModel;
    Engine::Rx::ReactiveProperty<AccountData> accountDataList;
    std::map<std::string, Rows> accountCache;
    std::string currentName;
    KeywordFetches currentLoadings;
    std::uint64_t dataIndex = 0;
    std::unique_ptr<Engine::CancellationTokenSource> cts;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::UserSearch
