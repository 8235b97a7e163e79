#include "app/present/Presenter.h"

#include <utility>

namespace Tamsine::Present {

Presenter::Presenter(Engine::Guid id, LayerHandler* layer, Model& model, const Master::WebUrlRepository* webUrl)
    : id(id), layer(layer), model(model), webUrl(webUrl) {}

Presenter::~Presenter() { Dispose(); }

Engine::Task<void> Presenter::Open(std::string mid, std::string userName, bool isDirectBuy) {
    if (openState.IsDisposed() || mid.empty()) return Engine::Tasks::CompletedTask();
    // Another user's present list replaces the open one; the same user's keeps it open.
    if (target && target->mid != mid) {
        if (!openState.Open()) return Engine::Tasks::CompletedTask();
    } else if (!IsOpen() && !openState.Open()) {
        return Engine::Tasks::CompletedTask();
    }
    target = Target{std::move(mid), std::move(userName), isDirectBuy};
    return Engine::Tasks::CompletedTask();
}

void Presenter::OpenConfirm(std::string mid, std::string itemId) {
    if (openState.IsDisposed() || mid.empty() || itemId.empty()) return;
    confirm.emplace(std::move(mid), std::move(itemId));
}

void Presenter::OpenInfoDialog(Profile profile) {
    if (openState.IsDisposed() || !profile) return;
    infoDialogProfile = std::move(profile);
}

void Presenter::RequestSelect(const PresentSendDisplayInfo& info) {
    if (IsOpen()) selectSubject.OnNext(info);
}

void Presenter::RequestFanJoin(Profile profile) {
    if (IsOpen() && profile) fanJoinSubject.OnNext(profile);
}

void Presenter::RequestCloseItemDetail() {
    if (IsOpen()) closeSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::ResetTarget() {
    target.reset();
    confirm.reset();
    infoDialogProfile.reset();
}

void Presenter::Close() {
    // The confirm and the info dialog go even when no list is open.
    confirm.reset();
    infoDialogProfile.reset();
    openState.Close();
}

void Presenter::Dispose() {
    openState.DisposeWith(false, selectSubject, fanJoinSubject, closeSubject);
}

}  // namespace Tamsine::Present
