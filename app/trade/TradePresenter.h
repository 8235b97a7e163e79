#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/trade/TradeTopView.h"
#include "app/user/IClearable.h"
#include "app/utility/screen/ScreenOpenState.h"
#include "engine/core/Guid.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
class UserWishModel;
namespace ClientUser {
class IReadOnlyClientUserModel;
}
namespace Master {
class ISettingMaster;
}
namespace User {
class UserNoticeLabelModel;
class UserTicketModel;
class UserWalletModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::Trade {

class TradeModel;

// The trade top screen and the requests it makes of other features (choose an item, show an
// item, choose a user, open a profile or a chat). While the top screen is open it holds the
// frame's light-colour scope. Main thread.
class TradePresenter final : public User::IClearable {
public:
    using OnSelectItem = std::function<void(const std::string& itemId)>;
    using OnSelectUser = std::function<void(const std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>& user)>;
    using UiLightScope = std::function<Engine::Disposable()>;

    // A request to choose an item from the inventory or the wish list.
    struct OpenInventoryData {
        bool isWishList = false;
        OnSelectItem onSelect;
        std::vector<std::string> excludeIds;
        std::string buttonLabel;
        std::string title;
        std::string subTitle;
        bool isShowAvatarInUseLabel = false;
        std::string avatarInUseButtonText;
    };

    // A request to show an item in the item detail.
    struct OpenItemDetailData {
        std::string itemId;
        OnSelectItem onSelect;
        std::string footerButtonLabel;
        bool interactable = true;
    };

    // The model and the pointers are borrowed and must outlive the presenter; `uiLightScope` may
    // be empty.
    TradePresenter(Engine::Guid id, LayerHandler* layer, TradeModel& model, const Master::ISettingMaster* setting,
                   User::UserWalletModel* wallet, User::UserTicketModel* ticket,
                   User::UserNoticeLabelModel* noticeLabel, UserWishModel* wish, UiLightScope uiLightScope);
    ~TradePresenter() override;
    TradePresenter(const TradePresenter&) = delete;
    TradePresenter& operator=(const TradePresenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the top screen on `tab`; when it is open already it only switches to the tab.
    Engine::Task<void> OpenTopAsync(UI::TradeTopView::TabType tab);
    // Closes the top screen and lets go of the light-colour scope.
    void Close();
    void Clear() override;

    // The top screen's requests; each is published only while the top is open.
    void RequestInventory(OpenInventoryData request);
    void RequestItemDetail(OpenItemDetailData request);
    void RequestUserList(OnSelectUser onSelect);
    void RequestProfile(const std::string& mid);
    void RequestDm(const std::string& mid);

    bool IsOpen() const { return openState.IsOpen(); }
    // The tab of the open top screen.
    std::optional<UI::TradeTopView::TabType> OpenedTab() const { return tab; }

    Engine::Rx::Observable<OpenInventoryData> OpenInventoryObservable() const { return openInventorySubject; }
    Engine::Rx::Observable<OpenItemDetailData> OpenItemDetailObservable() const { return openItemDetailSubject; }
    Engine::Rx::Observable<OnSelectUser> OpenUserListObservable() const { return openUserListSubject; }
    // Mids whose profile, or chat room, is to open.
    Engine::Rx::Observable<std::string> OpenProfileObservable() const { return openProfileSubject; }
    Engine::Rx::Observable<std::string> OpenDmObservable() const { return openDmSubject; }
    // Fires each time the top screen closes (Close, Clear, dispose).
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return openState.ClosedObservable(); }

    // Closes and ends every stream.
    void Dispose();

private:
    // Puts the presenter's own fields back to closed.
    void ResetTab();
    Engine::Guid id;
    LayerHandler* layer;
    TradeModel& model;
    const Master::ISettingMaster* setting;
    User::UserWalletModel* wallet;
    User::UserTicketModel* ticket;
    User::UserNoticeLabelModel* noticeLabel;
    UserWishModel* wish;
    UiLightScope uiLightScope;
    std::optional<UI::TradeTopView::TabType> tab;
    Engine::Rx::Subject<OpenInventoryData> openInventorySubject;
    Engine::Rx::Subject<OpenItemDetailData> openItemDetailSubject;
    Engine::Rx::Subject<OnSelectUser> openUserListSubject;
    Engine::Rx::Subject<std::string> openProfileSubject;
    Engine::Rx::Subject<std::string> openDmSubject;
    ScreenOpenState openState{[this] { ResetTab(); }};
};

}  // namespace Tamsine::Trade
