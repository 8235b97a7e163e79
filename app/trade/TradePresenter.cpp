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

TradePresenter::~TradePresenter() {
    Dispose();
    *alive = false;
}

Engine::Task<void> TradePresenter::OpenTopAsync(UI::TradeTopView::TabType to) {
    if (disposed) return Engine::Tasks::CompletedTask();
    if (!tab) {
        // Taken before the state is open: a scope function that throws leaves the screen closed.
        Engine::Disposable scope = uiLightScope ? uiLightScope() : Engine::Disposable::Empty();
        lightScope = std::move(scope);
    }
    tab = to;
    return Engine::Tasks::CompletedTask();
}

void TradePresenter::RequestInventory(OpenInventoryData request) {
    if (IsOpen() && !disposed) openInventorySubject.OnNext(request);
}

void TradePresenter::RequestItemDetail(OpenItemDetailData request) {
    if (IsOpen() && !disposed) openItemDetailSubject.OnNext(request);
}

void TradePresenter::RequestUserList(OnSelectUser onSelect) {
    if (IsOpen() && !disposed) openUserListSubject.OnNext(onSelect);
}

void TradePresenter::RequestProfile(const std::string& mid) {
    if (IsOpen() && !disposed && !mid.empty()) openProfileSubject.OnNext(mid);
}

void TradePresenter::RequestDm(const std::string& mid) {
    if (IsOpen() && !disposed && !mid.empty()) openDmSubject.OnNext(mid);
}

void TradePresenter::Close() {
    if (!tab) return;
    tab.reset();
    Engine::Disposable scope = std::exchange(lightScope, Engine::Disposable::Empty());
    scope.Dispose();
    if (!disposed) closedSubject.OnNext(Engine::Rx::Unit{});
}

void TradePresenter::Clear() { Close(); }

void TradePresenter::Dispose() {
    if (disposed) return;
    // A closing callback may destroy this presenter; its destructor then ends the streams.
    const std::shared_ptr<bool> living = alive;
    Close();
    if (!*living) return;
    disposed = true;
    openInventorySubject.OnCompleted();
    openItemDetailSubject.OnCompleted();
    openUserListSubject.OnCompleted();
    openProfileSubject.OnCompleted();
    openDmSubject.OnCompleted();
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::Trade
