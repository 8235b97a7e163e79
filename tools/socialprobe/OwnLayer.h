#pragma once

// The user list layer the script opens and owns itself with `layer open`: its rows and what it
// subscribed to.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/userlist/UserListView.h"
#include "app/user/ClientUserModel.h"
#include "tools/socialprobe/SocialScene.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

namespace SocialProbe {

struct SocialScene::OwnLayer {
    Engine::ObjectRef<Tamsine::UI::UserListView> view;
    Tamsine::UI::UserListView::RowCollection rows;
    // The users the rows show, kept as long as the rows.
    std::vector<std::shared_ptr<Tamsine::ClientUser::ClientUserModel>> users;
    std::uint64_t lastRowId = 0;
    // UpdateList ran.
    bool bound = false;
    Engine::CompositeDisposable subscriptions;

    ~OwnLayer() {
        subscriptions.Dispose();
        for (const auto& user : users) user->Dispose();
    }
};

}  // namespace SocialProbe
