#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/user/IClearable.h"
#include "engine/core/Guid.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace ClientUser {
class ClientUserModel;
}
namespace HashTag {
class HashTagService;
}
}  // namespace Tamsine

namespace Tamsine::UserSearch {

class Model;

// The search screen with its hashtag and user tabs, also opened to choose an account. Main thread.
class UserSearchPresenter final : public User::IClearable {
public:
    enum class TabType : std::int32_t { None = 0, HashTag = 1, User = 2 };

    // Runs for the account chosen in select mode.
    using RowAction = std::function<void(const std::shared_ptr<ClientUser::ClientUserModel>& clientUserModel)>;
    // What a chosen user's profile offers as its select action; may be empty.
    using SelectAction = std::function<void()>;

    // Everything is borrowed and must outlive the presenter; the hashtag service may be null.
    UserSearchPresenter(Engine::Guid id, LayerHandler& layerHandler, Model& model,
                        HashTag::HashTagService* hashTagService);
    ~UserSearchPresenter() override;
    UserSearchPresenter(const UserSearchPresenter&) = delete;
    UserSearchPresenter& operator=(const UserSearchPresenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the search on that tab (None keeps the tab shown last, HashTag at first), leaving
    // select mode. Ignored once disposed.
    Engine::Task<void> OpenAsync(TabType tabType);
    // Opens the user tab to choose an account: rowAction gets the chosen row's user.
    Engine::Task<void> OpenSelectAccountModeAsync(RowAction rowAction);

    bool IsOpen() const { return isOpen; }
    bool IsSelectAccountMode() const { return static_cast<bool>(rowAction); }
    TabType CurrentTab() const { return currentTab; }

    // A hashtag chosen in the search; completes on Dispose.
    Engine::Rx::Observable<std::string> SelectTagObservable() const { return selectTagSubject; }
    // A chosen user row: its mid and the select action its profile offers; completes on Dispose.
    Engine::Rx::Observable<std::pair<std::string, SelectAction>> SelectAccountObservable() const {
        return selectAccountSubject;
    }
    // A news id to open; completes on Dispose.
    Engine::Rx::Observable<std::string> OpenNewsObservable() const { return openNewsSubject; }

    // Closes the search: ClosedObservable fires, select mode ends.
    void Close();
    void Clear() override { Close(); }
    // Fires each time an open search ends; completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

    void Dispose();

private:
    const Engine::Guid id;
    [[maybe_unused]] LayerHandler& layerHandler;
    [[maybe_unused]] Model& model;
    [[maybe_unused]] HashTag::HashTagService* hashTagService;
    Engine::Rx::Subject<std::string> selectTagSubject;
    Engine::Rx::Subject<std::pair<std::string, SelectAction>> selectAccountSubject;
    Engine::Rx::Subject<std::string> openNewsSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
    bool isOpen = false;
    TabType currentTab = TabType::HashTag;
    RowAction rowAction;
    bool disposed = false;
};

}  // namespace Tamsine::UserSearch
