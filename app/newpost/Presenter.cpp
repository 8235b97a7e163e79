/*
 * Opens the new-post menu on the front layer and relays what happens in it through two subjects,
 * one for the kind chosen and one for the menu starting to close. Open starts a coroutine that may
 * resume after the presenter is gone, so it reads the shared alive flag before any member. Once a
 * view is kept, its closing stream, Close and Dispose all lead to Forget, which announces that
 * menu's closing once.
 */
#include "app/newpost/Presenter.h"

#include <exception>
#include <optional>
#include <string>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/UserEvent.h"
#include "app/master/ITagCampaignMaster.h"
#include "app/savedata/draft/PostDraftAccessor.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/home/NewPostView.h"
#include "engine/core/Debug.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Tasks.h"
#include "app/ui/layer/LayerHandler.h"

namespace Tamsine::NewPost {

namespace {

// Kinds without an event give nullopt: OnChosen still forwards them but tracks nothing.
std::optional<UserEvent> TrackingEventOf(UI::NewPostType type) {
    switch (type) {
        case UI::NewPostType::Avatar: return UserEvent::PostBtnAvatar;
        case UI::NewPostType::Room: return UserEvent::PostBtnScene;
        case UI::NewPostType::Choice: return UserEvent::PostBtnChoice;
        case UI::NewPostType::History: return UserEvent::PostBtnHistory;
        default: return std::nullopt;
    }
}

}  // namespace

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, SaveData::PostDraftAccessor& postDraftAccessor,
                     const Master::ITagCampaignMaster* tagCampaignMaster)
    : id(id), layerHandler(layerHandler), postDraftAccessor(postDraftAccessor), tagCampaignMaster(tagCampaignMaster) {}

// Dispose runs while alive is still true; the flag then turns false for a coroutine still waiting
// in OpenCore, which holds its own pointer to it.
Presenter::~Presenter() {
    Dispose();
    *alive = false;
}

bool Presenter::IsOpen() const { return kept && newPostView.Get() != nullptr; }

UI::NewPostView* Presenter::View() const { return newPostView.Get(); }

Engine::Task<UI::NewPostView*> Presenter::Open() {
    if (disposed || opening || IsOpen()) return Engine::Tasks::FromResult(static_cast<UI::NewPostView*>(nullptr));
    return OpenCore(alive, this);
}

// Static, with the flag passed by value, so that the coroutine can test whether self still exists
// without touching it.
Engine::Task<UI::NewPostView*> Presenter::OpenCore(std::shared_ptr<bool> alive, Presenter* self) {
    // A second request while the menu loads gets nothing, so one tap opens one menu.
    struct OpeningScope {
        std::shared_ptr<bool> alive;
        Presenter* self;
        // Runs on every way out, a throwing load included; otherwise opening would stay true and
        // block each later Open.
        ~OpeningScope() {
            if (*alive) self->opening = false;
        }
    };
    self->opening = true;
    OpeningScope scope{alive, self};
    auto adding = self->layerHandler.AddFirstAsync<UI::NewPostView>(LayerType::Front, SubLayerType::NewPostView,
                                                                     self->disposable);
    UI::NewPostView* view = co_await adding;
    // The alive test must come first, because self dangles once it is false.
    if (!*alive || self->disposed || !view || view->Closed()) co_return nullptr;

    Engine::ObjectRef<UI::NewPostView> viewRef(view);
    self->newPostView = viewRef;
    self->kept = true;
    self->disposable->Add(Engine::TakeUntilDestroy(view->ClosingObservable(), *view)
                              .Subscribe([self, viewRef](bool closing) {
                                  // Only the menu still held counts: after Close forgot one and
                                  // Open brought another, a late closing event of the first must
                                  // not forget the second.
                                  if (!closing || self->newPostView.Get() != viewRef.Get()) return;
                                  self->Forget();
                              }));
    self->disposable->Add(Engine::TakeUntilDestroy(view->TypeObservable(), *view)
                              .Subscribe([self](UI::NewPostType type) { self->OnChosen(type); }));
    view->ActivateDraftButton(self->DraftCount());
    // Without a campaign master the mark is switched off.
    view->SetCampaignObjectActive(self->tagCampaignMaster && self->tagCampaignMaster->IsExistValidCampaign());
    co_return view;
}

std::int32_t Presenter::DraftCount() const {
    // An unreadable database still leaves a working menu; the drafts list reports its own failure.
    try {
        return postDraftAccessor.GetCollectionCount();
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("NewPost: the saved drafts could not be counted: ") + e.what());
        return 0;
    }
}

void Presenter::OnChosen(UI::NewPostType type) {
    const std::optional<UserEvent> event = TrackingEventOf(type);
    newPostSubject.OnNext({type, Coord::EditMode::AvatarOrRoom});
    // The subscriber may have destroyed this presenter: only the event is left to send.
    if (event) UserEventTracker::TrackEvent(*event, "");
}

void Presenter::Forget() {
    // Close can arrive here twice, through the view's closing stream and then directly; kept lets
    // only the first announce. The state is reset before OnNext, so a subscriber already sees
    // IsOpen as false.
    if (!kept) return;
    kept = false;
    newPostView = {};
    closedSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::Close() {
    UI::NewPostView* view = newPostView.Get();
    if (!view) return;
    view->Close(false);
    // Forgotten now even when the closing step starts later.
    Forget();
}

void Presenter::Dispose() {
    if (disposed) return;
    disposed = true;
    // Forget follows in case the forced close did not announce itself, and precedes OnCompleted
    // because a completed subject passes nothing on.
    disposable->Dispose();
    Forget();
    newPostSubject.OnCompleted();
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::NewPost
