#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/user/IClearable.h"
#include "app/utility/screen/ScreenOpenState.h"
#include "engine/core/Guid.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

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
namespace PostSharing {
class Presenter;
}
namespace SaveData {
class ICoordDraftAccessor;
class TrackEventCountAccessor;
}  // namespace SaveData
namespace UI {
class CurrencyHeader;
class ShopDetailView;
class SpinConfirmView;
}  // namespace UI
namespace User {
class UserNoticeLabelModel;
class UserTicketModel;
class UserWalletModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::ItemShop {

class Model;

// The item shops: the shop list (a main screen of the footer) and one shop's detail with its
// confirm and result screens over it. Main thread.
class Presenter final : public User::IClearable {
public:
    // The model and the pointers are borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler* layer, ISceneHandler* scene, User::UserWalletModel* wallet,
              User::UserTicketModel* ticket, User::UserNoticeLabelModel* noticeLabel, Model& model,
              UserWishModel* wish, ThumbTextureFactory* thumbFactory, const Master::WebUrlRepository* webUrl,
              SaveData::TrackEventCountAccessor* trackEventCount, ItemDetail::ItemDetailService* itemDetail,
              SaveData::ICoordDraftAccessor* draftStore, const Master::ITagCampaignMaster* tagCampaign,
              Coord::CoordAvatarSelectPresenter* avatarSelect, PostSharing::Presenter* postSharing);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the shop list over the data the model holds (the caller starts its reload); an open
    // list stays as it is.
    Engine::Task<void> OpenListAsync();
    // Opens the detail of `shopId`, closing another shop's detail first. An empty id opens nothing.
    Engine::Task<void> OpenDetailAsync(std::string shopId);
    // Closes the detail with its confirm and result screens when one is open, whatever `force`
    // says: nothing holds them open.
    void CloseDetails(bool force);
    // Closes the details and the shop list.
    void Clear() override;
    // The back button's close of the shop screens, the same as Clear.
    void Close() { Clear(); }

    // The shop screens' requests; each is published only while a shop screen is open.
    void RequestItemDetail(const std::string& itemId);
    void RequestComment(const std::string& postId, int commentCount);
    void RequestTicketDetail();

    bool IsOpenedList() const { return listOpen; }
    bool IsOpenedDetail() const { return !detailShopId.empty(); }
    bool IsOpen() const { return openState.IsOpen(); }
    // The shop whose detail is open; empty when none.
    const std::string& OpenedDetailShopId() const { return detailShopId; }

    // Item id of an item to show in the item detail.
    Engine::Rx::Observable<std::string> OpenItemDetailObservable() const { return openItemDetailSubject; }
    // (post id, comment count) of a model post whose comments are to open.
    Engine::Rx::Observable<std::pair<std::string, int>> OpenCommentObservable() const { return openCommentSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenTicketDetailObservable() const { return openTicketDetailSubject; }
    Engine::Rx::Observable<std::pair<UI::SpinConfirmView*, UI::CurrencyHeader*>> OpenSpinConfirmObservable() const {
        return openSpinConfirmSubject;
    }
    Engine::Rx::Observable<UI::ShopDetailView*> OpenShopDetailViewObservable() const {
        return openShopDetailViewSubject;
    }
    // Fires each time the last open shop screen closes (Clear, CloseDetails with no list, dispose).
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return openState.ClosedObservable(); }

    // Clears and ends every stream.
    void Dispose();

private:
    // Fires the closing stream when nothing is open any more and something was.
    // Puts the presenter's own fields back to closed.
    void ResetShop();

    Engine::Guid id;
    LayerHandler* layer;
    ISceneHandler* scene;
    User::UserWalletModel* wallet;
    User::UserTicketModel* ticket;
    User::UserNoticeLabelModel* noticeLabel;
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
    bool listOpen = false;
    std::string detailShopId;
    Engine::Rx::Subject<std::string> openItemDetailSubject;
    Engine::Rx::Subject<std::pair<std::string, int>> openCommentSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openTicketDetailSubject;
    Engine::Rx::Subject<std::pair<UI::SpinConfirmView*, UI::CurrencyHeader*>> openSpinConfirmSubject;
    Engine::Rx::Subject<UI::ShopDetailView*> openShopDetailViewSubject;
    ScreenOpenState openState{[this] { ResetShop(); }};
};

}  // namespace Tamsine::ItemShop
