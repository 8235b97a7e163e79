#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/useritem.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {
class LayerHandler;
namespace Master {
class IItemMaster;
class IThemeMaster;
}  // namespace Master
namespace Proto {
class IItemMasterData;
}
namespace SaveData::TutorialData {
class TutorialDataAccessor;
}
namespace Present {
struct PresentSendDisplayInfo;
}
namespace Tutorial {
class ItemTutorialPresenter;
}
namespace UI {
class ItemDetailView;
}
class UserWishModel;
class UserInventoryModel;
}  // namespace Tamsine

namespace Tamsine::ItemDetail {

// The one way features open the item pop-up: it loads what the pop-up shows, opens and fills it,
// and forwards what the user chose there. One for the process; main thread.
class ItemDetailService {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    // What one pop-up shows.
    struct ItemDetailData {
        std::shared_ptr<const Proto::IItemMasterData> masterData;
        // None: no detail at all.
        std::optional<pb::ItemDetail> detail;
        std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> isWish;
    };

    static constexpr const char* CopiedToast = "テキストをコピーしました";
    static constexpr const char* OpenProfileBody = "今の画面を閉じてプロフィールを開きます";

    ItemDetailService(ClientGetter getClient, LayerHandler& layerHandler, Master::IItemMaster& itemMaster,
                      Master::IThemeMaster& themeMaster, UserWishModel& userWishModel,
                      UserInventoryModel& userInventoryModel,
                      SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor);
    ~ItemDetailService();
    ItemDetailService(const ItemDetailService&) = delete;
    ItemDetailService& operator=(const ItemDetailService&) = delete;

    // Loads the item's detail and opens the pop-up; null when nothing opened (no client, a failed
    // call, a disposed service, an id the item master does not know, or no screen).
    Engine::Task<UI::ItemDetailView*> OpenAsync(std::string itemId, bool canGotoShop, bool showWishTutorial);
    // Opens the pop-up for data at hand; null when nothing opened.
    Engine::Task<UI::ItemDetailView*> OpenAsync(ItemDetailData data, bool canGotoShop, bool showWishTutorial);
    // Turns the pop-up opened last into its present form and forwards its confirmations.
    void SetupPresent(const Present::PresentSendDisplayInfo& displayInfo);
    // Closes the pop-up opened last while it is open.
    void Close();
    // For tools: each OpenAsync by id hands the id to `standIn` in place of loading and opening the
    // pop-up, and yields null; empty opens the pop-up again.
    void SetOpenStandIn(std::function<void(const std::string& itemId)> standIn) { openStandIn_ = std::move(standIn); }

    Engine::Rx::Observable<std::string> GotoShopObservable() const { return gotoShopSubject; }
    Engine::Rx::Observable<std::string> ConfirmObservable() const { return confirmSubject; }
    Engine::Rx::Observable<std::string> OpenProfileObservable() const { return openProfileSubject; }

    Tutorial::ItemTutorialPresenter& TutorialPresenter() { return *itemTutorialPresenter; }
    // The pop-up opened last while it exists.
    UI::ItemDetailView* Layer() const;

    // Force-closes every pop-up it opened and cancels its loads; later loads yield none.
    void Dispose();
    bool IsDisposed() const { return disposed_; }

private:
    static Engine::Task<std::optional<ItemDetailData>> LoadAsync(std::shared_ptr<bool> alive, ItemDetailService* self,
                                                                 std::string itemId);
    static Engine::Task<UI::ItemDetailView*> OpenByIdAsync(std::shared_ptr<bool> alive, ItemDetailService* self,
                                                           std::string itemId, bool canGotoShop,
                                                           bool showWishTutorial);
    static Engine::Task<UI::ItemDetailView*> OpenWithDataAsync(std::shared_ptr<bool> alive, ItemDetailService* self,
                                                               ItemDetailData data, bool canGotoShop,
                                                               bool showWishTutorial);
    static Engine::Task<void> ConfirmOpenProfileAsync(std::shared_ptr<bool> alive, ItemDetailService* self,
                                                      Engine::ObjectRef<UI::ItemDetailView> view, std::string mid);
    void SetupInformation(UI::ItemDetailView& view, const ItemDetailData& data, bool canGotoShop);
    void OnWish(const std::string& itemId, bool isOn);
    void OnTextCopy(const std::string& text);

    ClientGetter getClient_;
    LayerHandler& layerHandler_;
    Master::IItemMaster& itemMaster_;
    Master::IThemeMaster& themeMaster_;
    UserWishModel& userWishModel_;
    UserInventoryModel& userInventoryModel_;
    SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor_;
    std::unique_ptr<Tutorial::ItemTutorialPresenter> itemTutorialPresenter;
    // The pop-ups and dialogs it opened; disposing it force-closes those still open.
    std::shared_ptr<Engine::CompositeDisposable> disposables = std::make_shared<Engine::CompositeDisposable>();
    // The forwards of the pop-up filled last.
    Engine::CompositeDisposable viewSubscriptions;
    // The confirmations of its present form.
    Engine::Disposable presentForward;
    Engine::CancellationTokenSource cts;
    Engine::Rx::Subject<std::string> gotoShopSubject;
    Engine::Rx::Subject<std::string> confirmSubject;
    Engine::Rx::Subject<std::string> openProfileSubject;
    Engine::ObjectRef<UI::ItemDetailView> layer;
    std::function<void(const std::string&)> openStandIn_;
    bool disposed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tamsine::ItemDetail
