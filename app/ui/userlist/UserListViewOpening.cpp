/*
 * Waits for the layer to deliver the screen, and only then decides from the owner's state whether
 * to hand it over or close it again.
 */
#include "app/ui/userlist/UserListViewOpening.h"

#include <utility>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/layer/LayerHandler.h"

namespace Tamsine::UI {

Engine::Task<AddedUserListView> AddUserListViewFor(LayerHandler& layerHandler, std::shared_ptr<bool> live,
                                                   std::function<bool()> isLatest, std::function<bool()> isOpen) {
    Engine::Task<UserListView*> adding = layerHandler.AddAsync<UserListView>(LayerType::Back, SubLayerType::UserListView);
    UserListView* addedScreen = co_await adding;
    Engine::ObjectRef<UserListView> added(addedScreen);
    // Sampled after the wait, since the owner may have died or begun another opening meanwhile;
    // the short circuit keeps `isLatest` from running for a dead owner.
    const bool current = *live && isLatest();
    if (!added.Get()) co_return AddedUserListView{{}, current};
    if (!current || !isOpen()) {
        // It must not stay up without an owner.
        if (!*live || isLatest()) added->Close(false);
        co_return AddedUserListView{};
    }
    co_return AddedUserListView{std::move(added), true};
}

}  // namespace Tamsine::UI
