#include "app/newpost/Presenter.h"

#include "engine/tasks/Tasks.h"

namespace Tamsine::NewPost {

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, SaveData::PostDraftAccessor& postDraftAccessor,
                     const Master::ITagCampaignMaster* tagCampaignMaster)
    : id(id), layerHandler(layerHandler), postDraftAccessor(postDraftAccessor), tagCampaignMaster(tagCampaignMaster) {}

Presenter::~Presenter() { Dispose(); }

Engine::Task<void> Presenter::Open() {
    if (!disposed) open = true;
    return Engine::Tasks::CompletedTask();
}

void Presenter::Choose(UI::NewPostType type, Coord::EditMode editMode) {
    if (!open) return;
    newPostSubject.OnNext({type, editMode});
    Close();
}

void Presenter::Close() {
    if (!open) return;
    open = false;
    closedSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::Dispose() {
    if (disposed) return;
    Close();
    disposed = true;
    newPostSubject.OnCompleted();
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::NewPost
