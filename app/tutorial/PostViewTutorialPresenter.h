#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/home/UiEvent.h"
#include "engine/core/Guid.h"
#include "engine/core/Rect.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace Notification {
class ActivityModel;
}
namespace UI {
class PostRelationGroupItem;
class NotificationTopView;
}  // namespace UI
namespace UI::PostSharing {
class PostSharingView;
}
}  // namespace Tamsine

namespace Tamsine::Tutorial {

class PostViewTutorialModel;

// The feed viewer tutorial's hooks in the home scene. Each hook is optional for the feed: it
// shows a hint at most, and the feed goes on without it. This form shows none: each hook ends
// at once and is recorded by name, in order.
class PostViewTutorialPresenter {
public:
    using Swipes = Engine::Rx::Observable<std::int32_t>;
    using TabChanges = Engine::Rx::Observable<Home::UiEvent>;
    using Units = Engine::Rx::Observable<Engine::Rx::Unit>;
    using CurrentCell = Engine::Rx::Observable<UI::PostRelationGroupItem*>;

    PostViewTutorialPresenter(Engine::Guid id, PostViewTutorialModel& model, LayerHandler& layerHandler);
    PostViewTutorialPresenter(const PostViewTutorialPresenter&) = delete;
    PostViewTutorialPresenter& operator=(const PostViewTutorialPresenter&) = delete;

    const Engine::Guid& Id() const { return id; }
    PostViewTutorialModel& Model() const { return model; }

    Engine::Task<void> ShowPostSwipeTutorial(Swipes swipes, TabChanges tabChanges);
    void SetupNotificationTutorial(Notification::ActivityModel& activityModel, Engine::Rect popAnchor,
                                   Engine::Rx::Observable<UI::NotificationTopView*> viewOpen, Units steps,
                                   bool isPostCreateMenuOpened);
    Engine::Task<void> ShowActivityRewardTutorial(Notification::ActivityModel& activityModel,
                                                  UI::NotificationTopView* view);
    void SetupLikeTutorial(CurrentCell currentCell, Units likes, std::function<void()> show, TabChanges tabChanges,
                           Swipes swipes);
    Engine::Task<void> ShowLikeTutorial(CurrentCell currentCell, UI::PostRelationGroupItem* cell, Units likes,
                                        TabChanges tabChanges);
    void SetupOpenProfileTutorial(Swipes swipes, Units close, Engine::Rect popAnchor);
    void SetupPostSharingTutorial(Units swipes, Units postTaps, Units noOwnerTaps);
    void SetupSubMenuTutorial(Units swipes, Units close, Engine::Rect buttonAnchor);
    // Shows the sharing hints still due on the view.
    Engine::Task<void> ShowPostSharingTutorial(UI::PostSharing::PostSharingView* view);
    // Whether the profile step's overlay is up.
    bool HasProfileTutorialLayer() const { return false; }

    const std::vector<std::string>& Calls() const { return calls; }
    void Dispose() { disposed = true; }
    bool IsDisposed() const { return disposed; }

private:
    Engine::Guid id;
    PostViewTutorialModel& model;
    LayerHandler& layerHandler;
    std::vector<std::string> calls;
    bool disposed = false;
};

}  // namespace Tamsine::Tutorial
