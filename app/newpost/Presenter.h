#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace Master {
class ITagCampaignMaster;
}
namespace SaveData {
class PostDraftAccessor;
}
namespace UI {
class NewPostView;
}
}  // namespace Tamsine

namespace Tamsine::NewPost {

// The new-post menu of the home scene: opens it with the number of saved drafts and the campaign
// mark, forwards every kind chosen in it (the menu stays open; the subscriber decides) and tracks
// the four kinds that have an event. Main thread.
class Presenter {
public:
    using NewPostChoice = std::pair<UI::NewPostType, Coord::EditMode>;

    // Everything given is borrowed and must outlive the presenter; the campaign master may be null.
    Presenter(Engine::Guid id, LayerHandler& layerHandler, SaveData::PostDraftAccessor& postDraftAccessor,
              const Master::ITagCampaignMaster* tagCampaignMaster);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // The opened menu, or null when nothing opened: a menu of this presenter is open or opening
    // already, the layer holds one of the kind, or the presenter is disposed.
    Engine::Task<UI::NewPostView*> Open();
    // A menu is open and not closing.
    bool IsOpen() const;
    // The open menu, or null.
    UI::NewPostView* View() const;
    // Closes the open menu with its transition; nothing when none is open.
    void Close();

    // Every kind chosen in the menu, always with AvatarOrRoom.
    Engine::Rx::Observable<NewPostChoice> NewPostObs() const { return newPostSubject; }
    // Fires when an open menu starts closing, by whatever means.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

    // Force-closes the open menu and ends the streams. Safe twice.
    void Dispose();

private:
    static Engine::Task<UI::NewPostView*> OpenCore(std::shared_ptr<bool> alive, Presenter* self);
    std::int32_t DraftCount() const;
    void OnChosen(UI::NewPostType type);
    void Forget();

    Engine::Guid id;
    LayerHandler& layerHandler;
    SaveData::PostDraftAccessor& postDraftAccessor;
    const Master::ITagCampaignMaster* tagCampaignMaster;
    Engine::Rx::Subject<NewPostChoice> newPostSubject;
    // Holds the open menu (force-closed when disposed) and its subscriptions.
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    Engine::ObjectRef<UI::NewPostView> newPostView;
    // A menu was kept and has not been forgotten (its closing not yet announced).
    bool kept = false;
    bool opening = false;
    bool disposed = false;
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::NewPost
