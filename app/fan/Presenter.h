#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/fan/FanDataModel.h"
#include "app/filter/FilterDefine.h"
#include "app/user/IClearable.h"
#include "app/utility/screen/ScreenOpenState.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/fanclub.pb.h"

namespace Tamsine {
class LayerHandler;
class UserFollowModel;
namespace ClientUser {
class IReadOnlyProfileBasicModel;
}
namespace UI {
class UserListView;
}
}  // namespace Tamsine

namespace Tamsine::Fan {

class Model;

// The fan-club screens: the own club's members and join requests, the list of clubs joined (both
// in the shared user list screen, one at a time), a member row's option dialog with the leave
// confirmation, and the join dialog of another user's club. Main thread.
class Presenter final : public User::IClearable {
public:
    using TabStatus = Fan::TabStatus;
    // The list screen open; the join dialog stands apart from it.
    enum class Screen : std::int32_t { None = 0, FanList = 2, MyFanClub = 3 };
    using Sort = Filter::FilterDefine::Sort;
    using JoinResult = pb::RequestJoinFanclubResponse::Result;

    using BasicProfile = std::shared_ptr<const ClientUser::IReadOnlyProfileBasicModel>;
    using GetDisposable = std::function<Engine::Disposable()>;
    using OnSelect = std::function<void(const std::string& mid)>;

    static constexpr const char* FanEmptyText = "届いたリクエストを承認すると\nあなたのファンが表示されます";
    static constexpr const char* RequestEmptyText = "ファンリクエストが届くとここに表示されます";
    static constexpr const char* FanListEmptyText = "参加中のファンクラブはありません";
    static constexpr const char* AcceptedToast = "ファンリクエストを承認しました";
    static constexpr const char* RejectedToast = "ファンリクエストを拒否しました";
    static constexpr const char* LeaveTitle = "ファンクラブから退会";
    static constexpr const char* LeaveBody = "ダイヤ購入でのプレゼントなど\nファンクラブ会員限定の機能が\n利用できなくなります";
    static constexpr const char* LeaveOk = "OK";
    static constexpr const char* LeaveCancel = "キャンセル";
    static constexpr float ToastSeconds = 1.5f;

    // The own club's tabs in the order of the tab row, with their labels.
    static const std::vector<std::pair<TabStatus, std::string>>& TabLabelDict();
    // The toast after a join request.
    static const char* JoinResultText(JoinResult result);

    // Everything is borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler& layerHandler, const UserFollowModel& followModel, Model& model);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // The join dialog of the profile owner's club; a null profile opens nothing. withFollow offers
    // to follow the owner within the request when the signed-in user does not yet.
    void OpenFanJoinDialog(BasicProfile profile, bool withFollow);
    // The clubs the signed-in user joined; onSelect gets a club owner's mid. The scope from
    // getDisposable is held while the list is open; onClose runs when it closes. Runs on by itself.
    void OpenFanList(std::string title, GetDisposable getDisposable, OnSelect onSelect, std::function<void()> onClose);
    // The own club on defaultTab, held as OpenFanList holds its list; the screen once its first
    // pages are shown, null when it did not open or closed meanwhile.
    Engine::Task<UI::UserListView*> OpenMyFanClub(std::string title, TabStatus defaultTab, GetDisposable getDisposable,
                                                  OnSelect onSelect, std::function<void()> onClose);

    // Shows that tab's rows from the top, the request explanation on a request tab with rows, and
    // the empty-list text while the tab has no row and nothing loads.
    void OnChangeTab(TabStatus tab);
    // Both own-club lists reload in the new order unless it is the current one.
    Engine::Task<void> OnSort(Sort sort);
    // The next page of the shown list; nothing without a list screen.
    Engine::Task<void> MoreLoadFanClub();
    Engine::Task<void> MoreLoadFanList();

    bool IsOpen() const { return openState.IsOpen(); }
    Screen OpenScreen() const { return screen; }
    const std::string& Title() const { return title; }
    TabStatus CurrentTab() const { return currentTabStatus.Value(); }
    // The open list screen, or null.
    UI::UserListView* View() const;
    // The owner of the club whose join dialog is open or opening, or null.
    const BasicProfile& JoinTarget() const { return joinTarget; }
    bool JoinWithFollow() const { return joinWithFollow; }
    // A row of the open list was chosen: onSelect gets the mid. Ignored while no list is open.
    void Select(const std::string& mid);

    // Closes the open list: its scope ends, then ClosedObservable fires and onClose runs.
    void Close();
    void Clear() override { Close(); }
    // Fires each time an opening of a list ends; completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return openState.ClosedObservable(); }

    // Closes the list, the dialogs and toasts it opened and ends every subscription.
    void Dispose();

private:
    bool Show(Screen next, std::string listTitle, GetDisposable getDisposable, OnSelect onSelect,
              std::function<void()> onClose);
    // The list screen for the opening, reused when one is open; null when the opening is over.
    Engine::Task<UI::UserListView*> AddListView(std::uint64_t opening);
    Engine::Task<void> ShowFanList(std::uint64_t opening);
    // Watches the closing of the list screen and its more-load stream into viewDisposable.
    void WatchView(UI::UserListView& view, bool myFanClub);
    void WatchEmpty(RowCollection& rows);
    Engine::Task<void> AcceptOrReject(std::pair<std::string, bool> request);
    Engine::Task<void> OpenOption(std::pair<std::string, bool> option);
    Engine::Task<void> LeaveConfirmDialog(std::string mid);
    Engine::Task<void> ShowJoinDialog(BasicProfile profile, bool withFollow, std::uint64_t joining);
    Engine::Task<void> RequestJoin(std::string mid, bool withFollow);
    void ShowToast(const std::string& text);
    // Lets the list screen go with its subscriptions.
    void ForgetView();
    // Puts the presenter's own fields back to closed.
    void ResetScreen();

    const Engine::Guid id;
    LayerHandler& layerHandler;
    const UserFollowModel& followModel;
    Model& model;
    Screen screen = Screen::None;
    std::string title;
    BasicProfile joinTarget;
    bool joinWithFollow = false;
    OnSelect onSelect;
    Engine::ObjectRef<UI::UserListView> fanListView;
    // The screen the request explanation was added to, so a reused screen gets it once.
    Engine::ObjectRef<UI::UserListView> describedView;
    Engine::Rx::ReactiveProperty<TabStatus> currentTabStatus{TabStatus::Fan};
    // For the presenter's life: the model's streams and the dialogs' watches.
    Engine::CompositeDisposable disposable;
    // The dialogs opened: they close when it is disposed.
    std::shared_ptr<Engine::CompositeDisposable> dialogs = std::make_shared<Engine::CompositeDisposable>();
    // The watches of the open option and join dialogs: a dialog opened again is the same one, and
    // only its latest opening acts on a tap.
    Engine::SerialDisposable optionWatch;
    Engine::SerialDisposable joinWatch;
    // The subscriptions to the current list screen.
    Engine::SerialDisposable viewDisposable;
    // The empty-list watch of the shown list.
    Engine::SerialDisposable noItemDisposable;
    // Cancels the toasts still waiting on Dispose.
    Engine::CancellationTokenSource toastCancel;
    // Count openings: one that a later opening overtook while it waited stops.
    std::uint64_t openCount = 0;
    std::uint64_t joinCount = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Declared last: its ending may run the callers' code, after everything above is set.
    ScreenOpenState openState{[this] { ResetScreen(); }};
};

}  // namespace Tamsine::Fan
