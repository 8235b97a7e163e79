#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/Define.h"
#include "app/coord/NewPostType.h"
#include "app/user/IClearable.h"
#include "app/user/UserItemData.h"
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
#include "proto/shop.pb.h"
#include "proto/shop_enum.pb.h"

namespace Tamsine {
class ISceneHandler;
class LayerHandler;
class ThumbTextureFactory;
class UserWishModel;
namespace Coord {
class CoordAvatarSelectPresenter;
}
namespace ItemDetail {
class ItemDetailService;
}
namespace Master {
class ITagCampaignMaster;
class WebUrlRepository;
}  // namespace Master
namespace Post {
class PostAtelier;
class PostThumbInfo;
}  // namespace Post
namespace PostSharing {
class Presenter;
}
namespace SaveData {
class ICoordDraftAccessor;
class TrackEventCountAccessor;
}  // namespace SaveData
namespace UI {
class ClosedShopView;
class CurrencyHeader;
class CurrencyItem;
class GachaDetailView;
class GachaResultView;
class ShopSpinConfirmView;
class ShopTicketConfirmView;
class NewRentalPostView;
class ShopBonusItemSelectView;
class ShopChoiceTicketItemSelectView;
class ShopListView;
}  // namespace UI
namespace User {
class IReadOnlyUserTicketModel;
class IReadOnlyUserWalletModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::ItemShop {

class DetailData;
class ListData;
class Model;
class ShopUserItemData;

// The item shops: the shop list (a main screen of the footer) with its archive of ended shops and
// its first-visit hint, and one shop's detail with its confirm and result screens over it. Holds
// no shop data of its own: that lives in the model. Main thread.
class Presenter final : public User::IClearable {
public:
    static constexpr const char* FirstTutorialText = "ショップではコーデに使用するアイテムを\nガチャで入手します";
    static constexpr float FirstTutorialSeconds = 5.0f;
    static constexpr const char* ItemConfirmButtonText = "決定";
    static constexpr const char* ItemConfirmNote = "決定後はアイテムを変更できません";
    static constexpr const char* DetailFailedText = "ショップ情報の取得に失敗しました";
    static constexpr const char* AllRentedText = "すべてのアイテムをレンタルしました";
    static constexpr float AllRentedSeconds = 1.5f;

    // The thumbnail cache id of a shop's model post: "{name}_{id}_avatar{index}".
    static std::string ThumbnailId(const std::string& shopName, const std::string& shopId, std::size_t index);
    // Marks the shop items worn in the model post at `index` and unmarks the others; an index
    // outside the posts marks none.
    static void MarkEquipped(const DetailData& detail, std::int32_t index);

    // The model and the pointers are borrowed and must outlive the presenter; a missing one turns
    // off what needs it (no layer facade: nothing opens).
    Presenter(Engine::Guid id, LayerHandler* layer, ISceneHandler* scene, const User::IReadOnlyUserWalletModel* wallet,
              const User::IReadOnlyUserTicketModel* ticket, Model& model, UserWishModel* wish,
              ThumbTextureFactory* thumbFactory, const Master::WebUrlRepository* webUrl,
              SaveData::TrackEventCountAccessor* trackEventCount, ItemDetail::ItemDetailService* itemDetail,
              SaveData::ICoordDraftAccessor* draftStore, const Master::ITagCampaignMaster* tagCampaign,
              Coord::CoordAvatarSelectPresenter* avatarSelect, PostSharing::Presenter* postSharing);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // The scene that owns it.
    const Engine::Guid& Id() const { return id; }

    // Drops everything the last opening registered (closing its screens), then opens the shop list
    // over what the model holds; the caller starts the model's reload. Null when a list is open
    // already: then nothing is registered.
    Engine::Task<UI::ShopListView*> OpenListAsync();
    // The archive of ended shops over the list, closed with it; ends once its first page (newest
    // first) has come, or at once when one is open.
    Engine::Task<void> OpenClosedShopListAsync();
    // The first-visit toast over the list for a few seconds, gone as soon as the list starts closing.
    Engine::Task<void> ShowFirstTutorialPop();
    // Loads the shop afresh and opens its detail; a failure shows a dialog whose dismissal reloads
    // the list. While a detail is open another opening only refreshes the model's cache (and, for
    // the shop shown, not even that).
    Engine::Task<void> OpenDetailAsync(std::string shopId);
    // Closes the confirm, result and detail screens, each when it exists.
    void CloseDetails(bool force);
    // Closes the details, then the list.
    void Clear() override;
    // The back button's close of the shop screens, the same as Clear.
    void Close() { Clear(); }

    // The item's wish toggle takes isOn; nothing for an item without one.
    void OnWish(const std::string& itemId, bool isOn);
    // The item's wished flag as it stands; false without one.
    bool IsWishItem(const std::string& itemId) const;
    // The once-only and the every-time events of a one- or ten-result draw; nothing for any other.
    void TrackShopEvent(const std::optional<std::vector<UserItemDataGroup>>& resultItems);
    // The item's detail with a "決定" footer; its press runs onSelect once and closes the screen.
    Engine::Task<void> OpenItemConfirmView(std::shared_ptr<ShopUserItemData> itemData, std::function<void()> onSelect);

    // The flows of the draw, the reward selection and the rental outfit over the detail screen.
    void OpenRentalPostDraftConfirm(const std::string& shopId);
    // The spin-bonus picker over the detail; null without a detail or when it could not open.
    Engine::Task<UI::ShopBonusItemSelectView*> OpenPurchaseBonusSelectView(std::shared_ptr<DetailData> detailData);

    // ---- draws and their results
    using PurchaseResult = pb::ShopPurchaseResponse::ResultType;
    using OwnedCount = Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>;
    // The balance header and the draw confirmation of the shop (cached detail); null when the
    // shop is unknown or a confirmation is open already (a further header opens all the same).
    Engine::Task<UI::ShopSpinConfirmView*> OpenSpinConfirmAsync(std::string shopId);
    Engine::Task<void> OpenSpinByPrimaryCoinResultAsync(std::string shopId, OwnedCount allOwnedItemCountRp,
                                                        std::int32_t totalItemCount, std::string saleId,
                                                        std::int32_t price);
    // onExecute runs when a ticket is chosen, before its draw.
    Engine::Task<void> OpenTicketUseConfirmAsync(std::string shopId, OwnedCount allOwnedItemCountRp,
                                                 std::int32_t totalItemCount, std::function<void()> onExecute);
    Engine::Task<void> OpenSpinByTicketResultAsync(std::string shopId, OwnedCount allOwnedItemCountRp,
                                                   std::int32_t totalItemCount, std::string saleId,
                                                   pb::ShopTicketType::Enum ticketType, std::int32_t price);
    // "ダイヤが足りません" with "OK".
    Engine::Task<void> OpenShortPopup();
    // The refusal's text (a code without one says what NONE says); however the dialog ends, the
    // shop's detail screens close.
    Engine::Task<void> OpenGachaFailedDialogAsync(PurchaseResult resultType);
    // Before a draw: the confirmation goes inert and the last results fade out.
    Engine::Task<void> FadeGachaResultViewAsync();
    // The failure dialog for a refusal; otherwise the confirmation closes once the header has
    // counted, and the one result screen shows the items. Null when no result was shown.
    Engine::Task<UI::GachaResultView*> OpenGachaResultAsync(std::string shopId, OwnedCount allOwnedItemCountRp,
                                                            std::int32_t totalItemCount,
                                                            std::optional<std::vector<UserItemDataGroup>> resultItems,
                                                            PurchaseResult resultType, bool isConfirmOnly);
    static constexpr const char* ShortOfDiamondsText = "ダイヤが足りません";
    // Added to the header's count-up before the confirmation closes.
    static constexpr double CountUpMarginSeconds = 0.25;
    // After the result's animation, before a waiting spin-gauge reward takes over.
    static constexpr double RewardHandOverSeconds = 0.5;
    UI::CurrencyHeader* SpinHeader() const;
    UI::ShopSpinConfirmView* SpinConfirmView() const;
    UI::ShopTicketConfirmView* TicketConfirmView() const;
    UI::GachaResultView* ResultView() const;

    // The shop list screen exists.
    bool IsOpenedList() const;
    bool IsOpenedDetail() const;
    // The list or a detail is open.
    bool IsOpen() const { return openState.IsOpen(); }
    // The shop whose detail screen is open; empty when none.
    const std::string& OpenedDetailShopId() const;
    UI::ShopListView* ListView() const;
    UI::ClosedShopView* ClosedShopListView() const;
    UI::GachaDetailView* DetailView() const;
    // The open archive's row at `index`, asked for as the archive asks for its rows (the last one
    // starts the next page); null without an open archive or past either end.
    std::shared_ptr<ListData> ClosedShopRowAt(int index) const;
    // The post picture rig of the open detail; null when none (or none could be built).
    Post::PostAtelier* PostAtelier() const { return postAtelier.get(); }

    // (post id, the post's comment count, which the thread keeps current) of a model post whose
    // comments are to open.
    using CommentRequest = std::pair<std::string, std::shared_ptr<Engine::Rx::ReactiveProperty<std::int64_t>>>;
    Engine::Rx::Observable<CommentRequest> OpenCommentObservable() const { return openCommentSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenTicketDetailObservable() const { return openTicketDetailSubject; }
    // The owned counts of the shown shop's items as the detail screen is given them.
    Engine::Rx::Observable<std::int32_t> CountUpdateObservable() const { return countUpdateSubject; }
    // Item id of an item to show in the item detail.
    Engine::Rx::Observable<std::string> OpenItemDetailObservable() const { return openItemDetailSubject; }
    Engine::Rx::Observable<std::pair<UI::ShopSpinConfirmView*, UI::CurrencyHeader*>> OpenSpinConfirmObservable() const {
        return openSpinConfirmSubject;
    }
    Engine::Rx::Observable<UI::GachaDetailView*> OpenShopDetailViewObservable() const {
        return openShopDetailViewSubject;
    }
    // Fires each time the last open shop screen closes (Clear, the user's back, dispose).
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return openState.ClosedObservable(); }
    // Each entry the flows of the draw, the reward and the rental outfit were asked for, as
    // (name, argument), announced as the flow starts.
    Engine::Rx::Observable<std::pair<std::string, std::string>> EntryObservable() const { return entrySubject; }

    // ---- rewards
    static constexpr const char* BonusClosedText = "販売期間が終了しました";
    static constexpr const char* BonusFailedText = "ボーナスの受け取りに失敗しました";
    // Receives the chosen item as the shop's spin-bonus present; a refusal shows its dialog.
    Engine::Task<pb::ReceiveShopSpinGaugeRewardResponse::ResultType> ReceivePurchaseBonus(
        std::shared_ptr<DetailData> detailData, std::string itemId);
    UI::ShopBonusItemSelectView* BonusSelectView() const;
    // The picker of one item for a choice ticket of ticketType, over the detail; null without a
    // detail or when it could not open. onCompleted runs once the chosen item's draw has ended,
    // whatever its answer.
    Engine::Task<UI::ShopChoiceTicketItemSelectView*> OpenChoiceTicketSelectView(std::shared_ptr<DetailData> shopDetail,
                                                                                pb::ShopTicketType::Enum ticketType,
                                                                                std::function<void()> onCompleted);
    // Spends one choice ticket of ticketType on the item through the shop's choice-ticket sale; a
    // refusal shows its dialog, a success the confirm-only result until it starts closing.
    Engine::Task<PurchaseResult> ReceiveChoiceTicketItem(std::shared_ptr<DetailData> detailData,
                                                         pb::ShopTicketType::Enum ticketType, std::string itemId);
    UI::ShopChoiceTicketItemSelectView* ChoiceSelectView() const;

    // ---- rentals
    static constexpr const char* RentalDraftQuestion = "作成が中断されたコーデがあります\n再開しますか？";
    static constexpr const char* RentalDraftResume = "再開";
    static constexpr const char* RentalDraftDiscard = "破棄";
    // The menu for a new post with the shop's rented items; nothing when one is open.
    void OpenNewRentalCoordMenu(std::shared_ptr<DetailData> detailData);
    // Switches to the outfit scene with the shop's items to rent.
    void GotoRentalCoord(std::shared_ptr<DetailData> detailData, UI::NewPostType newPostType, std::int64_t avatarId);
    // The outfit scene's argument for a rental post: each item the master knows once, in list
    // order, flagged true unless still to be rented.
    static Coord::Define::CoordSceneParam RentalCoordParam(const DetailData& detail, UI::NewPostType newPostType,
                                                           std::int64_t avatarId);

    // Closes every registered screen, cancels the pending work and ends every stream.
    void Dispose();
    bool IsDisposed() const { return disposed; }

private:
    static Engine::Task<UI::ShopListView*> OpenListCore(std::shared_ptr<bool> live, Presenter* self);
    static Engine::Task<void> OpenClosedShopListCore(std::shared_ptr<bool> live, Presenter* self);
    static Engine::Task<void> ShowFirstTutorialPopCore(std::shared_ptr<bool> live, Presenter* self);
    static Engine::Task<void> OpenDetailCore(std::shared_ptr<bool> live, Presenter* self, std::string shopId);
    static Engine::Task<void> OpenItemConfirmCore(std::shared_ptr<bool> live, Presenter* self, std::string itemId,
                                                  std::function<void()> onSelect);
    static Engine::Task<void> ShowDetailFailedCore(std::shared_ptr<bool> live, Presenter* self);
    // ---- rewards
    static Engine::Task<UI::ShopBonusItemSelectView*> OpenPurchaseBonusSelectCore(std::shared_ptr<bool> live,
                                                                                  Presenter* self,
                                                                                  std::shared_ptr<DetailData> detail);
    static Engine::Task<pb::ReceiveShopSpinGaugeRewardResponse::ResultType> ReceivePurchaseBonusCore(
        std::shared_ptr<bool> live, Presenter* self, std::shared_ptr<DetailData> detail, std::string itemId);
    // Closes the spin-bonus picker when it is open.
    void CloseBonusSelect(bool force);
    Engine::ObjectRef<UI::ShopBonusItemSelectView> bonusSelectView;
    static Engine::Task<UI::ShopChoiceTicketItemSelectView*> OpenChoiceTicketSelectCore(
        std::shared_ptr<bool> live, Presenter* self, std::shared_ptr<DetailData> detail,
        pb::ShopTicketType::Enum ticketType, std::function<void()> onCompleted);
    static Engine::Task<PurchaseResult> ReceiveChoiceTicketCore(std::shared_ptr<bool> live, Presenter* self,
                                                                std::shared_ptr<DetailData> detail,
                                                                pb::ShopTicketType::Enum ticketType, std::string itemId);
    // Waits until the confirm-only result starts closing; false when the presenter went first.
    static Engine::Task<bool> WaitResultClosingCore(std::shared_ptr<bool> live, Presenter* self,
                                                    Engine::ObjectRef<UI::GachaResultView> result);
    // Closes the choice-ticket picker when it is open.
    void CloseChoiceSelect(bool force);
    Engine::ObjectRef<UI::ShopChoiceTicketItemSelectView> choiceSelectView;
    // The item-chosen subscription of the open choice picker.
    std::shared_ptr<Engine::CompositeDisposable> choiceWiring;

    // ---- rentals
    static Engine::Task<void> OpenRentalPostDraftConfirmCore(std::shared_ptr<bool> live, Presenter* self,
                                                             std::string shopId);
    // The resume question on screen or on its way; a second tap meanwhile asks nothing.
    bool rentalAsking = false;
    static Engine::Task<void> OpenNewRentalCoordMenuCore(std::shared_ptr<bool> live, Presenter* self,
                                                         std::shared_ptr<DetailData> detail);
    static Engine::Task<void> ChooseRentalAvatarCore(std::shared_ptr<bool> live, Presenter* self,
                                                     std::shared_ptr<DetailData> detail,
                                                     Engine::ObjectRef<UI::NewRentalPostView> menu,
                                                     UI::NewPostType type);
    // Wires an opened detail screen; false when it went meanwhile.
    static Engine::Task<void> WireDetailCore(std::shared_ptr<bool> live, Presenter* self, UI::GachaDetailView* view,
                                             std::string shopId, std::shared_ptr<DetailData> detail);
    // The worn marks and the rig follow the chosen model post.
    void SelectModelPost(const DetailData& detail, std::int32_t index, Engine::CancellationToken token);
    void DisposeAtelier();
    // Binds the balance display and forwards its ticket-detail button, each for the screen's life.
    void SetupCurrency(UI::CurrencyItem* currency, Engine::CompositeDisposable& lifetime);
    void TrackOnce(int onceEvent, int everyEvent);
    // Opens or ends the presenter's open state as the list and the detail exist.
    void SyncOpenState();
    void Entry(const std::string& name, const std::string& argument);

    // ---- draws and their results
    static Engine::Task<UI::ShopSpinConfirmView*> OpenSpinConfirmCore(std::shared_ptr<bool> live, Presenter* self,
                                                                      std::string shopId);
    static Engine::Task<void> SpinByPrimaryCoinCore(std::shared_ptr<bool> live, Presenter* self, std::string shopId,
                                                    OwnedCount owned, std::int32_t total, pb::ShopSale sale);
    static Engine::Task<void> SpinByTicketCore(std::shared_ptr<bool> live, Presenter* self, std::string shopId,
                                               OwnedCount owned, std::int32_t total, std::string saleId,
                                               pb::ShopTicketType::Enum ticketType, std::int32_t price);
    static Engine::Task<void> TicketUseConfirmCore(std::shared_ptr<bool> live, Presenter* self, std::string shopId,
                                                   OwnedCount owned, std::int32_t total,
                                                   std::function<void()> onExecute);
    static Engine::Task<void> ShortPopupCore(std::shared_ptr<bool> live, Presenter* self);
    static Engine::Task<void> FailedDialogCore(std::shared_ptr<bool> live, Presenter* self, PurchaseResult resultType);
    static Engine::Task<void> FadeResultCore(std::shared_ptr<bool> live, Presenter* self);
    static Engine::Task<UI::GachaResultView*> OpenResultCore(std::shared_ptr<bool> live, Presenter* self,
                                                             std::string shopId, OwnedCount owned, std::int32_t total,
                                                             std::optional<std::vector<UserItemDataGroup>> items,
                                                             PurchaseResult resultType, bool isConfirmOnly);
    static Engine::Task<void> HandOverToRewardCore(std::shared_ptr<bool> live, Presenter* self, std::string shopId);
    void OpenLegalPage(UI::ShopSpinConfirmView& confirm);
    void MarkGot(const std::vector<UserItemDataGroup>& groups);
    // Closes the ticket choice, the draw confirmation and the result screen that exist.
    void CloseDrawScreens(bool force);

    const std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    Engine::Guid id;
    LayerHandler* layer;
    ISceneHandler* scene;
    const User::IReadOnlyUserWalletModel* wallet;
    const User::IReadOnlyUserTicketModel* ticket;
    Model& model;
    UserWishModel* wish;
    ThumbTextureFactory* thumbFactory;
    const Master::WebUrlRepository* webUrl;
    SaveData::TrackEventCountAccessor* trackEventCount;
    ItemDetail::ItemDetailService* itemDetail;
    SaveData::ICoordDraftAccessor* draftStore;
    const Master::ITagCampaignMaster* tagCampaign;
    Coord::CoordAvatarSelectPresenter* avatarSelect;
    PostSharing::Presenter* postSharing;

    Engine::ObjectRef<UI::ShopListView> listView;
    Engine::ObjectRef<UI::ClosedShopView> closedShopView;
    Engine::ObjectRef<UI::GachaDetailView> gachaDetailView;
    // ---- draws and their results
    Engine::ObjectRef<UI::CurrencyHeader> currencyHeader;
    Engine::ObjectRef<UI::ShopSpinConfirmView> spinConfirmView;
    Engine::ObjectRef<UI::ShopTicketConfirmView> ticketConfirmView;
    Engine::ObjectRef<UI::GachaResultView> gachaResultView;
    std::function<std::shared_ptr<ListData>(int)> closedShopSource;
    std::shared_ptr<Post::PostAtelier> postAtelier;
    // The shop shown by the open detail screen; empty when none.
    std::string detailShopId;
    // The shop whose detail screen is being opened; empty when none.
    std::string openingShopId;
    // The shops whose details are being loaded.
    std::set<std::string> loadingShopIds;
    // Subscriptions and screens that live until the list is reopened or the presenter is disposed.
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    Engine::CancellationTokenSource cts;
    bool disposed = false;
    bool listOpening = false;
    Engine::Rx::Subject<std::int32_t> countUpdateSubject;
    Engine::Rx::Subject<CommentRequest> openCommentSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openTicketDetailSubject;
    Engine::Rx::Subject<std::string> openItemDetailSubject;
    Engine::Rx::Subject<std::pair<UI::ShopSpinConfirmView*, UI::CurrencyHeader*>> openSpinConfirmSubject;
    Engine::Rx::Subject<UI::GachaDetailView*> openShopDetailViewSubject;
    Engine::Rx::Subject<std::pair<std::string, std::string>> entrySubject;
    ScreenOpenState openState;
};

}  // namespace Tamsine::ItemShop
