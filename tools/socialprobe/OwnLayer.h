#pragma once

// The user list layer the script opens and owns itself with `layer open`: its rows and what it
// subscribed to.

#include <memory>
#include <vector>

#include "app/ui/userlist/UserListView.h"
#include "tools/socialprobe/SocialScene.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

namespace SocialProbe {

struct SocialScene::OwnLayer {
    Engine::ObjectRef<Tamsine::UI::UserListView> view;
    Tamsine::UI::UserListView::RowCollection rows;
    Engine::CompositeDisposable subscriptions;

    ~OwnLayer() { subscriptions.Dispose(); }
};

}  // namespace SocialProbe
