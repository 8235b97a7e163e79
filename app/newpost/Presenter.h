#pragma once

#include <utility>

#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "engine/core/Guid.h"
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
}  // namespace Tamsine

namespace Tamsine::NewPost {

// The new-post menu of the home scene: its open state, the kind of post chosen in it and its
// closing. Main thread.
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

    // Marks the menu open; nothing more while it is open already.
    Engine::Task<void> Open();
    bool IsOpen() const { return open; }
    // Takes the choice of a post kind: it goes out on NewPostObs and the menu closes.
    void Choose(UI::NewPostType type, Coord::EditMode editMode);
    // Closes the open menu; ClosedObservable fires. Nothing while closed.
    void Close();

    Engine::Rx::Observable<NewPostChoice> NewPostObs() const { return newPostSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

    // Closes the menu and ends the streams. Safe twice.
    void Dispose();

private:
    Engine::Guid id;
    LayerHandler& layerHandler;
    SaveData::PostDraftAccessor& postDraftAccessor;
    const Master::ITagCampaignMaster* tagCampaignMaster;
    bool open = false;
    bool disposed = false;
    Engine::Rx::Subject<NewPostChoice> newPostSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
};

}  // namespace Tamsine::NewPost
