#pragma once

#include <functional>
#include <memory>

#include "app/ui/userlist/UserListView.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
}

namespace Tamsine::UI {

// What came of adding the user list screen for one opening of its owner.
struct AddedUserListView {
    // Null when the layer gave none or the opening no longer stands.
    Engine::ObjectRef<UserListView> view;
    // The opening is still its owner's latest, so a missing screen ends it.
    bool stands = false;
};

// Adds the user list screen on the Back layer for an owner's opening. `live` is the owner's
// alive flag; `isLatest` and `isOpen` are asked only while it holds. A screen that comes for an
// opening that no longer stands is closed again, unless a later opening is on its way: that one
// gets the same screen back from the layer and keeps it.
Engine::Task<AddedUserListView> AddUserListViewFor(LayerHandler& layerHandler, std::shared_ptr<bool> live,
                                                   std::function<bool()> isLatest, std::function<bool()> isOpen);

}  // namespace Tamsine::UI
