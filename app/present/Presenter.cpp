/*
 * Keeps which user the present screen is open for and turns the screen's requests into streams.
 * Open sets the target; while it is set, requests reach the subjects, and Close clears it and
 * fires the closed stream. Dispose closes first, then completes the streams, after which opens and
 * requests do nothing.
 */
#include "app/present/Presenter.h"

#include <utility>

namespace Tamsine::Present {

Presenter::Presenter(Engine::Guid id, LayerHandler* layer, Model& model, const Master::WebUrlRepository* webUrl)
    : id(id), layer(layer), model(model), webUrl(webUrl) {}

Presenter::~Presenter() {
    Dispose();
    *alive = false;
}

Engine::Task<void> Presenter::Open(std::string mid, std::string userName, bool isDirectBuy) {
    if (disposed || mid.empty()) return Engine::Tasks::CompletedTask();
    if (target && target->mid != mid) Close();
    target = Target{std::move(mid), std::move(userName), isDirectBuy};
    return Engine::Tasks::CompletedTask();
}

void Presenter::OpenConfirm(std::string mid, std::string itemId) {
    if (disposed || mid.empty() || itemId.empty()) return;
    confirm.emplace(std::move(mid), std::move(itemId));
}

void Presenter::OpenInfoDialog(Profile profile) {
    if (disposed || !profile) return;
    infoDialogProfile = std::move(profile);
}

void Presenter::RequestSelect(const PresentSendDisplayInfo& info) {
    if (IsOpen() && !disposed) selectSubject.OnNext(info);
}

void Presenter::RequestFanJoin(Profile profile) {
    if (IsOpen() && !disposed && profile) fanJoinSubject.OnNext(profile);
}

void Presenter::RequestCloseItemDetail() {
    if (IsOpen() && !disposed) closeSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::Close() {
    confirm.reset();
    infoDialogProfile.reset();
    if (!target) return;
    // Cleared before the event fires, so a subscriber already sees IsOpen() return false.
    target.reset();
    if (!disposed) closedSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::Dispose() {
    if (disposed) return;
    // A closing callback may destroy this presenter; its destructor then ends the streams.
    const std::shared_ptr<bool> living = alive;
    // Close publishes only while disposed is false, so the flag is set after it; otherwise the
    // last close would go unannounced.
    Close();
    if (!*living) return;
    disposed = true;
    selectSubject.OnCompleted();
    fanJoinSubject.OnCompleted();
    closeSubject.OnCompleted();
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::Present
