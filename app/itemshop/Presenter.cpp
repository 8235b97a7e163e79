#include "app/itemshop/Presenter.h"

#include <utility>

#include "app/itemshop/Model.h"

namespace Tamsine::ItemShop {

Presenter::Presenter(Engine::Guid id, LayerHandler* layer, ISceneHandler* scene, User::UserWalletModel* wallet,
                     User::UserTicketModel* ticket, User::UserNoticeLabelModel* noticeLabel, Model& model,
                     UserWishModel* wish, ThumbTextureFactory* thumbFactory, const Master::WebUrlRepository* webUrl,
                     SaveData::TrackEventCountAccessor* trackEventCount, ItemDetail::ItemDetailService* itemDetail,
                     SaveData::ICoordDraftAccessor* draftStore, const Master::ITagCampaignMaster* tagCampaign,
                     Coord::CoordAvatarSelectPresenter* avatarSelect, PostSharing::Presenter* postSharing)
    : id(id),
      layer(layer),
      scene(scene),
      wallet(wallet),
      ticket(ticket),
      noticeLabel(noticeLabel),
      model(model),
      wish(wish),
      thumbFactory(thumbFactory),
      webUrl(webUrl),
      trackEventCount(trackEventCount),
      itemDetail(itemDetail),
      draftStore(draftStore),
      tagCampaign(tagCampaign),
      avatarSelect(avatarSelect),
      postSharing(postSharing) {}

Presenter::~Presenter() {
    Dispose();
    *alive = false;
}

Engine::Task<void> Presenter::OpenListAsync() {
    if (!disposed) listOpen = true;
    return Engine::Tasks::CompletedTask();
}

Engine::Task<void> Presenter::OpenDetailAsync(std::string shopId) {
    if (disposed || shopId.empty()) return Engine::Tasks::CompletedTask();
    detailShopId = std::move(shopId);
    return Engine::Tasks::CompletedTask();
}

void Presenter::RequestItemDetail(const std::string& itemId) {
    if (IsOpen() && !disposed && !itemId.empty()) openItemDetailSubject.OnNext(itemId);
}

void Presenter::RequestComment(const std::string& postId, int commentCount) {
    if (IsOpen() && !disposed && !postId.empty()) openCommentSubject.OnNext({postId, commentCount < 0 ? 0 : commentCount});
}

void Presenter::RequestTicketDetail() {
    if (IsOpen() && !disposed) openTicketDetailSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::CloseDetails(bool) {
    const bool wasOpen = IsOpen();
    detailShopId.clear();
    NotifyIfClosed(wasOpen);
}

void Presenter::Clear() {
    const bool wasOpen = IsOpen();
    detailShopId.clear();
    listOpen = false;
    NotifyIfClosed(wasOpen);
}

void Presenter::NotifyIfClosed(bool wasOpen) {
    if (wasOpen && !IsOpen() && !disposed) closedSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::Dispose() {
    if (disposed) return;
    // A closing callback may destroy this presenter; its destructor then ends the streams.
    const std::shared_ptr<bool> living = alive;
    Clear();
    if (!*living) return;
    disposed = true;
    openItemDetailSubject.OnCompleted();
    openCommentSubject.OnCompleted();
    openTicketDetailSubject.OnCompleted();
    openSpinConfirmSubject.OnCompleted();
    openShopDetailViewSubject.OnCompleted();
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::ItemShop
