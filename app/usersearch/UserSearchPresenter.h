#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/user/IClearable.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Brivel::AsyncScrollListView {
class AsyncListItemData;
}

namespace Tamsine {
class LayerHandler;
namespace HashTag {
class HashTagService;
}
namespace UI {
class UserListView;
}
}  // namespace Tamsine

namespace Tamsine::UserSearch {

class Model;

// The search screen: hashtags and accounts on two tabs, or an account picker for another
// feature. Main thread.
class UserSearchPresenter final : public User::IClearable {
public:
    enum class TabType : std::int32_t { None = 0, HashTag = 1, User = 2 };
    using RowCollection =
        Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>;
    // Runs with the account row chosen in the select mode (a UserListAccountItem::Data).
    using OnSelectUser =
        std::function<void(const std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>& row)>;
    // What a chosen user's profile offers as its select action; empty outside the select mode.
    using SelectAction = std::function<void()>;

    static constexpr const char* NormalPlaceholder = "キーワードから検索";
    static constexpr const char* SelectModePlaceholder = "ID または ユーザー名から検索";
    static constexpr const char* SelectModeEmptyText = "アカウントを検索してみましょう";
    static constexpr const char* NotFoundText = "見つかりませんでした";
    // The tab labels, in tab order.
    static const std::vector<std::pair<TabType, std::string>>& TabLabels();

    // Everything is borrowed and must outlive the presenter; without a model the account tab
    // stays empty, without a hashtag service the tag tab.
    UserSearchPresenter(Engine::Guid id, LayerHandler& layerHandler, Model* model,
                        HashTag::HashTagService* hashTagService);
    ~UserSearchPresenter() override;
    UserSearchPresenter(const UserSearchPresenter&) = delete;
    UserSearchPresenter& operator=(const UserSearchPresenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the search with both tabs on `defTabType`. While open, only the tab and the mode's
    // settings change.
    Engine::Task<void> OpenAsync(TabType defTabType);
    // Opens the account tab alone to choose an account: `onSelectUser` gets the chosen row.
    Engine::Task<void> OpenSelectAccountModeAsync(OnSelectUser onSelectUser);

    // The open screen, or null.
    UI::UserListView* ListView() const;
    bool IsOpen() const { return ListView() != nullptr; }
    bool IsSelectAccountMode() const { return static_cast<bool>(onSelectUser); }
    TabType CurrentTab() const { return tabType.Value(); }
    // The rows of a tab as the screen shows them.
    RowCollection& DisplayModel(TabType tab);

    // A chosen tag name; completes on Dispose.
    Engine::Rx::Observable<std::string> SelectTagObservable() const { return selectTagSubject; }
    // A chosen account's mid and the select action its profile offers; completes on Dispose.
    Engine::Rx::Observable<std::pair<std::string, SelectAction>> SelectAccountObservable() const {
        return selectAccountSubject;
    }
    // A news id to open; completes on Dispose.
    Engine::Rx::Observable<std::string> OpenNewsObservable() const { return openNewsSubject; }

    // Closes the open screen.
    void Clear() override;
    // The same as Clear, for the home scene's back handling.
    void Close() { Clear(); }
    void Dispose();

private:
    using Row = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;

    Engine::Task<void> OpenInternalAsync(OnSelectUser select, TabType defTabType, bool showRecommendUser,
                                         std::string searchPlaceholder, std::vector<TabType> tabTypes);
    // Everything the open screen does for as long as it stands.
    void WatchScreen(UI::UserListView& view, bool withTabs);
    Engine::Task<void> OnSearchText(std::string text);
    Engine::Task<void> OnChangeTab(TabType tab);
    Engine::Task<void> LoadData(std::string text);
    void OnTagRows(const std::optional<std::vector<Row>>& rows);
    void OnAccountRows(const std::optional<std::vector<Row>>& rows);
    void SelectTag(const std::string& tagName);
    void SelectAccount(const Row& row, bool openProfile);
    // Forgets the screen and ends its subscriptions; the screen itself is left as it is.
    void ForgetView();
    // The screen starts closing: it is forgotten with the account answers.
    void OnScreenClosing();

    const Engine::Guid id;
    LayerHandler& layerHandler;
    Model* model;
    HashTag::HashTagService* hashTagService;
    Engine::Rx::ReactiveProperty<TabType> tabType{TabType::HashTag};
    std::map<TabType, RowCollection> displayModels;
    Engine::ObjectRef<UI::UserListView> listView;
    OnSelectUser onSelectUser;
    bool isShowRecommendUser = false;
    Engine::Rx::Subject<std::string> selectTagSubject;
    Engine::Rx::Subject<std::pair<std::string, SelectAction>> selectAccountSubject;
    Engine::Rx::Subject<std::string> openNewsSubject;
    Engine::CompositeDisposable disposable;
    Engine::CompositeDisposable tagRowDisposable;
    Engine::CompositeDisposable accountRowDisposable;
    // The open screen's own subscriptions.
    Engine::SerialDisposable screenDisposable;
    std::unique_ptr<Engine::CancellationTokenSource> cts;
    // An opening waits for its screen: a further one only changes the settings.
    bool opening = false;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::UserSearch
