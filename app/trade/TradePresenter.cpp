#include "app/trade/TradePresenter.h"

#include <utility>

namespace Tamsine::Trade {

TradePresenter::TradePresenter(Engine::Guid id, LayerHandler* layer, TradeModel& model,
                               const Master::ISettingMaster* setting, User::UserWalletModel* wallet,
                               User::UserTicketModel* ticket, User::UserNoticeLabelModel* noticeLabel,
                               UserWishModel* wish, UiLightScope uiLightScope)
    : id(id),
      layer(layer),
      model(model),
      setting(setting),
      wallet(wallet),
      ticket(ticket),
      noticeLabel(noticeLabel),
      wish(wish),
      uiLightScope(std::move(uiLightScope)) {}

TradePresenter::~TradePresenter() { Dispose(); }

Engine::Task<void> TradePresenter::OpenTopAsync(UI::TradeTopView::TabType to) {
    if (openState.IsDisposed()) return Engine::Tasks::CompletedTask();
    // Another tab of the open screen keeps its light-colour scope.
    if (!IsOpen() && !openState.Open(uiLightScope)) return Engine::Tasks::CompletedTask();
    tab = to;
    return Engine::Tasks::CompletedTask();
}

void TradePresenter::RequestInventory(OpenInventoryData request) {
    if (IsOpen()) openInventorySubject.OnNext(request);
}

void TradePresenter::RequestItemDetail(OpenItemDetailData request) {
    if (IsOpen()) openItemDetailSubject.OnNext(request);
}

void TradePresenter::RequestUserList(OnSelectUser onSelect) {
    if (IsOpen()) openUserListSubject.OnNext(onSelect);
}

void TradePresenter::RequestProfile(const std::string& mid) {
    if (IsOpen() && !mid.empty()) openProfileSubject.OnNext(mid);
}

void TradePresenter::RequestDm(const std::string& mid) {
    if (IsOpen() && !mid.empty()) openDmSubject.OnNext(mid);
}

void TradePresenter::ResetTab() { tab.reset(); }

void TradePresenter::Close() { openState.Close(); }

void TradePresenter::Clear() { Close(); }

void TradePresenter::Dispose() {
    openState.DisposeWith(false, openInventorySubject, openItemDetailSubject, openUserListSubject, openProfileSubject,
                          openDmSubject);
}

}  // namespace Tamsine::Trade
