#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/trade/TradeUiEvent.h"
#include "app/ui/trade/TradeTopView.h"
#include "app/user/IClearable.h"
#include "app/user/UserItemData.h"
#include "app/utility/screen/ScreenOpenState.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Component.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/trade.pb.h"

namespace Tamsine {
class IReadOnlyWishModel;
class LayerHandler;
namespace ClientUser {
class IReadOnlyClientUserModel;
}
namespace Master {
class ISettingMaster;
}
namespace UI {
class DialogLayer;
class TradeFilterView;
class TradeHistoryView;
class TradeListingView;
class TradeTradingView;
}  // namespace UI
namespace User {
class IReadOnlyUserTicketModel;
class IReadOnlyUserWalletModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::Trade {

class IReadOnlyTradeCommonInfo;
class TradeModel;
class TradeTopHistoryViewModel;
class TradeTopSearchViewModel;

// Drives every trade screen: the top screen with its three tabs and the search filter, the listing,
// trading and history entry screens, their pop-ups and the reward animations after a cancel, a
// trade or a receipt. Screens of other features (item choosers, the item detail, the user search,
// profiles, chats) it asks of the home scene through its five streams. Every screen, dialog and
// layer it opens lives in its collection, so Clear and Dispose close them all. Main thread.
class TradePresenter final : public User::IClearable {
public:
    using TabType = UI::TradeTopView::TabType;
    using OnSelectItem = std::function<void(const std::string& itemId)>;
    using OnSelectUser = std::function<void(const std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>& user)>;
    using UiLightScope = std::function<Engine::Disposable()>;
    // What a server action of a trade screen grants.
    using Items = std::vector<UserItemChange>;
    using GetItemsTask = std::function<Engine::Task<Items>()>;

    static constexpr const char* OkText = "OK";
    static constexpr const char* CancelText = "キャンセル";
    static constexpr const char* ErrorTitle = "エラー";
    static constexpr const char* ShortOfDiamondsText = "ダイヤが足りません";
    static constexpr const char* TopEndText = "トレードを終了します";
    static constexpr const char* CancelListingTitle = "出品をキャンセルします";
    static constexpr const char* CancelListingBody = "出品の復元はできません\n出品したアイテムとダイヤは返却されます";
    static constexpr const char* AllWornForListingText = "全て着用中のため出品できません";

    // A request to choose an item from the inventory or the own wish list.
    struct OpenInventoryData {
        OnSelectItem onSelect;
        bool isWishList = false;
        // Wish-list items not offered.
        std::vector<std::string> excludeIds;
        std::string buttonLabel;
        std::string title;
        std::string subTitle;
        // Marks items all of whose copies are worn.
        bool isShowAvatarInUseLabel = false;
        std::string avatarInUseButtonText;
    };

    // A request to show an item in the item detail, with a footer button that runs onSelect.
    struct OpenItemDetailData {
        std::string itemId;
        OnSelectItem onSelect;
        std::string footerButtonLabel;
        bool interactable = true;
    };

    // The model and the pointers are borrowed and must outlive the presenter; without a layer
    // facade nothing opens; `uiLightScope` may be empty.
    TradePresenter(Engine::Guid id, LayerHandler* layer, TradeModel& model, const Master::ISettingMaster* setting,
                   const User::IReadOnlyUserWalletModel* wallet, const User::IReadOnlyUserTicketModel* ticket,
                   const IReadOnlyWishModel* wish, UiLightScope uiLightScope);
    ~TradePresenter() override;
    TradePresenter(const TradePresenter&) = delete;
    TradePresenter& operator=(const TradePresenter&) = delete;

    // The scene that built it.
    const Engine::Guid& Id() const { return id; }

    // ---- the top screen
    // Loads the trade information and opens the top screen on `tab`; null when the load fails or
    // a top screen is open already. While one is open nothing loads: the open screen selects `tab`
    // with force (reloading it), so its tab counts stay bound to the information they show.
    Engine::Task<UI::TradeTopView*> OpenTopAsync(TabType tab);
    // What the top screen's tabs ask: the search filter (not awaited) or a new listing.
    Engine::Task<void> InvokeUiEventAsync(TradeUiEvent uiEvent);
    // Asks to cancel the own listing `tradeId`; "OK" cancels it and shows what came back.
    void OpenCancelDialog(std::int64_t tradeId, Engine::CancellationToken token);
    // The search filter over a working copy of the search's filter; null when one is open.
    Engine::Task<UI::TradeFilterView*> OpenSearchFilterView();
    // Closes the top screen (and with it the trade flow's light colours).
    void Close();
    // Closes every trade screen, dialog and layer, ends their subscriptions, forgets the top.
    void Clear() override;
    // Closes as Clear does and ends every stream; nothing opens afterwards.
    void Dispose();
    bool IsDisposed() const { return disposed; }

    // The top screen exists (from its opening until it starts closing).
    bool IsOpen() const { return openState.IsOpen(); }
    UI::TradeTopView* TopView() const;
    // The tab the open top screen shows.
    std::optional<TabType> OpenedTab() const;

    // ---- the step screens
    // Each ends once its screen is open and wired, or at once when one is open already.
    Engine::Task<void> OpenListingViewAsync();
    Engine::Task<void> OpenTradingViewAsync(std::shared_ptr<const TradeTopSearchViewModel> vm);
    Engine::Task<void> OpenHistoryViewAsync(std::shared_ptr<const TradeTopHistoryViewModel> vm);
    UI::TradeListingView* ListingView() const;
    UI::TradeTradingView* TradingView() const;
    UI::TradeHistoryView* HistoryView() const;

    // ---- pop-ups and animations; each yields null (and does nothing more) when it cannot open
    // Title and body each only when not empty; "OK" (0) runs onConfirm, "キャンセル" (1) nothing.
    Engine::Task<UI::DialogLayer*> OpenConfirmPopup(std::string title, std::string body, std::function<void()> onConfirm);
    // "エラー" over the body, with "OK".
    Engine::Task<UI::DialogLayer*> OpenErrorPopup(std::string body);
    Engine::Task<UI::DialogLayer*> OpenListingErrorPopup(pb::ListingResponse::ResultType result);
    Engine::Task<UI::DialogLayer*> OpenTradingErrorPopup(pb::TradeResponse::ResultType result);
    Engine::Task<UI::DialogLayer*> OpenCancelErrorPopup(pb::CancelTradeResponse::ResultType result);
    Engine::Task<UI::DialogLayer*> OpenHistoryErrorPopup(pb::ReceiveTradeItemResponse::ResultType result);
    // "ダイヤが足りません" with "OK".
    Engine::Task<UI::DialogLayer*> OpenShortPopup();
    // Notes the balances, runs getTask, plays the item-get animation of the first item with a
    // positive count (when asked), then the reward layer counting from the noted balances to the
    // current ones. A layer that cannot open ends it quietly.
    Engine::Task<void> PlayRewardAnim(GetItemsTask getTask, bool shouldPlayGetAnim);
    // The single-item get animation; nothing when one is playing already.
    Engine::Task<void> PlayItemGetAnim(UserItemChange item);

    // ---- requests to the home scene; each is published only while the top screen is open
    void RequestInventory(OpenInventoryData request);
    void RequestItemDetail(OpenItemDetailData request);
    void RequestUserList(OnSelectUser onSelect);
    // Mids go on as the opaque ids they are; an empty one asks nothing.
    void RequestProfile(const std::string& mid);
    void RequestDm(const std::string& mid);

    Engine::Rx::Observable<OpenInventoryData> OpenInventoryObservable() const { return openInventorySubject; }
    Engine::Rx::Observable<OpenItemDetailData> OpenItemDetailObservable() const { return openItemDetailSubject; }
    Engine::Rx::Observable<OnSelectUser> OpenUserListObservable() const { return openUserListSubject; }
    // Mids whose profile, or chat room, is to open.
    Engine::Rx::Observable<std::string> OpenProfileObservable() const { return openProfileSubject; }
    Engine::Rx::Observable<std::string> OpenDmObservable() const { return openDmSubject; }
    // Fires each time the top screen closes (its own close, Clear, dispose).
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return openState.ClosedObservable(); }

private:
    using Live = std::shared_ptr<bool>;

    // ---- the collection and screen lifetimes
    // `source` into the collection until `screen` is destroyed.
    template <class T, class F>
    void SubscribeWhile(const Engine::Component& screen, const Engine::Rx::Observable<T>& source, F&& onNext) {
        subscriptions->Add(Engine::TakeUntilDestroy(source, screen).Subscribe(std::forward<F>(onNext)));
    }
    // A new light-colour scope of the home header, or an empty one.
    Engine::Disposable TakeLightScope() const;
    // Holds a light-colour scope until `screen` is destroyed.
    void HoldLightScopeWhile(const Engine::Component& screen);
    void ForgetTop();

    // ---- the top screen
    static Engine::Task<UI::TradeTopView*> OpenTopCore(Live live, TradePresenter* self);
    void WireTop(UI::TradeTopView& view, std::shared_ptr<const IReadOnlyTradeCommonInfo> info);
    static Engine::Task<void> LoadTabCore(Live live, TradePresenter* self, Engine::ObjectRef<UI::TradeTopView> view,
                                          TabType tab);
    static Engine::Task<void> LoadSearchCore(Live live, TradePresenter* self, Engine::ObjectRef<UI::TradeTopView> view,
                                             bool init);
    static Engine::Task<void> LoadHistoryCore(Live live, TradePresenter* self, Engine::ObjectRef<UI::TradeTopView> view,
                                              bool init);
    void OpenTopProfile(int index);
    void ConfirmTopBack();
    static Engine::Task<UI::TradeFilterView*> OpenSearchFilterCore(Live live, TradePresenter* self);
    void WireSearchFilter(UI::TradeFilterView& view);

    // ---- pop-ups and animations
    static Engine::Task<UI::DialogLayer*> OpenConfirmCore(Live live, TradePresenter* self, std::string title,
                                                          std::string body, std::function<void()> onConfirm);
    static Engine::Task<UI::DialogLayer*> OpenOkCore(Live live, TradePresenter* self, std::string title,
                                                     std::string body);
    static Engine::Task<void> PlayRewardCore(Live live, TradePresenter* self, GetItemsTask getTask,
                                             bool shouldPlayGetAnim);
    static Engine::Task<void> PlayItemGetCore(Live live, TradePresenter* self, UserItemChange item);

    // ---- listing, trading and history flows (TradePresenterListing.cpp, TradePresenterTrading.cpp,
    // TradePresenterHistory.cpp)
    static Engine::Task<void> OpenListingCore(Live live, TradePresenter* self);
    static Engine::Task<void> OpenTradingCore(Live live, TradePresenter* self,
                                              std::shared_ptr<const TradeTopSearchViewModel> vm);
    static Engine::Task<void> OpenHistoryCore(Live live, TradePresenter* self,
                                              std::shared_ptr<const TradeTopHistoryViewModel> vm);
    // The item detail of an item of the trading screen: a wanted item (selectable) can be chosen
    // or taken back from there.
    void RequestTradingItemDetail(const std::string& itemId, bool selectable);
    Engine::ObjectRef<UI::TradeListingView> listingView;
    Engine::ObjectRef<UI::TradeTradingView> tradingView;
    Engine::ObjectRef<UI::TradeHistoryView> historyView;

    const Live alive = std::make_shared<bool>(true);
    Engine::Guid id;
    LayerHandler* layer;
    TradeModel& model;
    const Master::ISettingMaster* setting;
    const User::IReadOnlyUserWalletModel* wallet;
    const User::IReadOnlyUserTicketModel* ticket;
    const IReadOnlyWishModel* wish;
    UiLightScope uiLightScope;
    Engine::ObjectRef<UI::TradeTopView> topView;
    Engine::ObjectRef<UI::TradeFilterView> filterView;
    // The tab the top screen being opened starts on: the latest request's.
    std::optional<TabType> openingTab;
    // An item-get layer is on its way.
    bool itemGetOpening = false;
    bool disposed = false;
    // Every screen, dialog and layer opened, and the subscriptions; replaced on Clear.
    std::shared_ptr<Engine::CompositeDisposable> subscriptions = std::make_shared<Engine::CompositeDisposable>();
    Engine::Rx::Subject<OpenInventoryData> openInventorySubject;
    Engine::Rx::Subject<OpenItemDetailData> openItemDetailSubject;
    Engine::Rx::Subject<OnSelectUser> openUserListSubject;
    Engine::Rx::Subject<std::string> openProfileSubject;
    Engine::Rx::Subject<std::string> openDmSubject;
    ScreenOpenState openState{[this] { ForgetTop(); }};
};

}  // namespace Tamsine::Trade
