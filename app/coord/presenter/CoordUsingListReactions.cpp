/*
 * Turns what the items-used list reports into effects: an item detail, a saved sticker, a toast,
 * and the global gesture switch. The constructor subscribes to the presenter's four streams, and
 * Dispose cuts them. The two opening coroutines are static and take a shared alive flag, so that
 * after a wait they can tell whether the object still exists before touching it. The static row
 * builders stand apart from this state and only convert the outfit model's avatars and room items
 * into rows.
 */
#include "app/coord/presenter/CoordUsingListReactions.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/coord/model/Model.h"
#include "app/coord/presenter/CoordUsingListPresenter.h"
#include "app/stamp/Model.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::Coord {

namespace {
constexpr float ToastSeconds = 1.5f;
}

CoordUsingListReactions::CoordUsingListReactions(CoordUsingList::CoordUsingListPresenter& presenter, Services services)
    : presenter(presenter), services(std::move(services)) {
    disposable.Add(presenter.ItemSelectObs().Subscribe(
        [this](const std::pair<std::string, bool>& tap) { OnSelectItem(tap.first, tap.second); }));
    disposable.Add(presenter.GiphySelectObs().Subscribe([this](const std::string& url) { OnSelectGiphy(url); }));
    disposable.Add(presenter.BalloonSelectObs().Subscribe([this](const Engine::Rx::Unit&) { Toast(BalloonToast); }));
    disposable.Add(presenter.CloseObs().Subscribe([this](const Engine::Rx::Unit&) {
        ++closeCount;
        ReleaseGestures();
    }));
}

// Coroutines still waiting own a copy of the flag. They read false when they resume and leave the
// object's members alone.
CoordUsingListReactions::~CoordUsingListReactions() {
    Dispose();
    *alive = false;
}

void CoordUsingListReactions::Dispose() {
    if (disposed) return;
    disposed = true;
    // With the subscriptions cut, a later closing can no longer reach ReleaseGestures, so the
    // switch has to be restored by hand below.
    disposable.Dispose();
    // The list dies with the scene without reporting its closing; gestures must not stay dead
    // after the scene that switched them off.
    if (holdingGestures || opening) ReleaseGestures();
    opening = false;
}

// Enable is a single static switch and not a count, so one call turns gestures on again however
// often they were switched off.
void CoordUsingListReactions::ReleaseGestures() {
    holdingGestures = false;
    Input::ScreenInput::Enable = true;
}

// The opening flag covers the time before the presenter has a view, and View() covers the time
// after it.
bool CoordUsingListReactions::CanOpen() const { return !disposed && !opening && !presenter.View(); }

Engine::Task<void> CoordUsingListReactions::OpenAsync(bool canGotoShop, LayerType layer, Engine::CancellationToken token) {
    return OpenCore(alive, this, canGotoShop, layer, token);
}

Engine::Task<void> CoordUsingListReactions::OpenCore(std::shared_ptr<bool> alive, CoordUsingListReactions* self,
                                                     bool canGotoShop, LayerType layer, Engine::CancellationToken token) {
    // A second request would replace the list being opened, and the replaced one never reports
    // its closing.
    if (!self->CanOpen()) co_return;
    // Set before the wait, so that a second request arriving meanwhile is turned away by CanOpen.
    self->opening = true;
    self->holdingGestures = true;
    Input::ScreenInput::Enable = false;
    // A failure is kept until the flags and the gesture switch are put right, then thrown on to
    // the caller. A cancellation counts as a quiet end.
    std::exception_ptr failure;
    try {
        Engine::Task<void> open = self->presenter.OpenAsync(canGotoShop, layer, token);
        co_await open;
    } catch (const Engine::OperationCanceledException&) {
    } catch (...) {
        failure = std::current_exception();
    }
    // The object may have gone during the wait. Nothing of self may be read before this check, and
    // a failure is then dropped.
    if (!*alive) co_return;
    self->opening = false;
    // Nothing will close: the list did not open, or closed before the opening ended.
    if (self->holdingGestures && !self->disposed && !self->presenter.View()) self->ReleaseGestures();
    if (failure) std::rethrow_exception(failure);
}

void CoordUsingListReactions::OnSelectItem(const std::string& itemId, bool canGotoShop) {
    // One detail at a time: a pop-up filled by two loads would show whichever came back last.
    if (disposed || itemDetailOpening || !services.openItemDetail) return;
    // OpenItemDetailCore clears this after its wait, whether the detail opened, failed or was
    // cancelled.
    itemDetailOpening = true;
    OpenItemDetailCore(alive, this, itemId, canGotoShop).Forget();
}

Engine::Task<void> CoordUsingListReactions::OpenItemDetailCore(std::shared_ptr<bool> alive, CoordUsingListReactions* self,
                                                               std::string itemId, bool canGotoShop) {
    // Compared again after the wait. If the count was 2 at the tap and is 3 on arrival, the tapped
    // list has closed, even if another one has opened since.
    const int closesBefore = self->closeCount;
    UI::ItemDetailView* view = nullptr;
    try {
        Engine::Task<UI::ItemDetailView*> opening = self->services.openItemDetail(itemId, canGotoShop);
        view = co_await opening;
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The item detail of the items-used list did not open: ") + error.what());
    }
    // The alive test must stay first: it keeps the other two from reading a destroyed object.
    const bool listGone = !*alive || self->disposed || self->closeCount != closesBefore;
    if (*alive) self->itemDetailOpening = false;
    // A detail over the editor after its list has gone would be a screen nobody asked for any more.
    if (listGone && view && !view->Closed()) view->Dispose();
}

void CoordUsingListReactions::OnSelectGiphy(const std::string& url) {
    if (disposed || url.empty() || !services.stampModel) return;
    services.stampModel->SaveStickerHistory(url);
    Toast(GiphySavedToast);
}

void CoordUsingListReactions::Toast(const char* message) {
    if (disposed || !services.layerHandler) return;
    services.layerHandler->AddTopToast(message, ToastSeconds).Forget();
}

std::vector<CoordUsingList::CoordUsingListModel::AvatarParameter> CoordUsingListReactions::AvatarRows(
    Model& model, const std::vector<std::shared_ptr<AvatarData>>& avatars) {
    std::vector<CoordUsingList::CoordUsingListModel::AvatarParameter> list;
    for (const auto& data : avatars) {
        CoordUsingList::CoordUsingListModel::AvatarParameter entry;
        entry.avatarId = data->AvatarId;
        entry.name = data->AvatarName;
        entry.parameter = model.CreateAvatarThumbParameter(data->AvatarId);
        // The list shows each avatar on its own, not where it stands in the picture.
        entry.parameter.SetAvatarPositionToDefault();
        list.push_back(std::move(entry));
    }
    return list;
}

std::vector<std::string> CoordUsingListReactions::RoomRows(const Model& model) {
    std::vector<pb::EquippedItem> roomItems = model.GetRoomItems();
    // The sort works on a local copy, so the model's order stays. Being stable, it keeps items of
    // equal category in their given order: categories 3, 1, 3 become 1, 3, 3 with the first 3
    // still ahead.
    std::stable_sort(roomItems.begin(), roomItems.end(),
                     [](const pb::EquippedItem& a, const pb::EquippedItem& b) { return a.category() < b.category(); });
    std::vector<std::string> roomIds;
    for (const pb::EquippedItem& item : roomItems) roomIds.push_back(item.id());
    return roomIds;
}

}  // namespace Tamsine::Coord
