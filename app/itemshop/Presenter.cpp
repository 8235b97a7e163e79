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

Presenter::~Presenter() { Dispose(); }

Engine::Task<void> Presenter::OpenListAsync() {
    if (IsOpen() || openState.Open()) listOpen = true;
    return Engine::Tasks::CompletedTask();
}

Engine::Task<void> Presenter::OpenDetailAsync(std::string shopId) {
    if (openState.IsDisposed() || shopId.empty()) return Engine::Tasks::CompletedTask();
    if (IsOpen() || openState.Open()) detailShopId = std::move(shopId);
    return Engine::Tasks::CompletedTask();
}

void Presenter::RequestItemDetail(const std::string& itemId) {
    if (IsOpen() && !itemId.empty()) openItemDetailSubject.OnNext(itemId);
}

void Presenter::RequestComment(const std::string& postId, int commentCount) {
    if (IsOpen() && !postId.empty()) openCommentSubject.OnNext({postId, commentCount < 0 ? 0 : commentCount});
}

void Presenter::RequestTicketDetail() {
    if (IsOpen()) openTicketDetailSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::CloseDetails(bool) {
    // The list stays open under its details.
    if (listOpen)
        detailShopId.clear();
    else
        openState.Close();
}

void Presenter::Clear() { openState.Close(); }

void Presenter::ResetShop() {
    detailShopId.clear();
    listOpen = false;
}

void Presenter::Dispose() {
    openState.DisposeWith(false, openItemDetailSubject, openCommentSubject, openTicketDetailSubject,
                          openSpinConfirmSubject, openShopDetailViewSubject);
}

}  // namespace Tamsine::ItemShop
