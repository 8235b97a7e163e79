/*
 * Opens the second-avatar introduction on a layer, fills in its previous-post and next-post
 * pictures as they finish rendering, and loads the Coord scene when the view confirms. OpenAsync
 * can resume after the presenter is gone, so callbacks hold a copy of the shared alive flag and
 * plain pointers instead of the presenter itself. One disposable ties the view, its subscriptions
 * and the picture holds together, and disposing it ends them all. The model must have its
 * next-post parameters before OpenAsync runs.
 */
#include "app/secondtrial/SecondTrialPresenter.h"

#include <any>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/coord/Define.h"
#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "app/coord/model/CoordSecondAvatarTutorialModel.h"
#include "app/define/LayerType.h"
#include "app/define/SceneType.h"
#include "app/define/SubLayerType.h"
#include "app/post/PostThumbInfo.h"
#include "app/scenes/ISceneHandler.h"
#include "app/secondtrial/SecondTrialModel.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/secondtrial/SecondTrialView.h"
#include "engine/core/Debug.h"
#include "engine/core/Guid.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Component.h"

namespace Tamsine::SecondTrial {
namespace {

using ShowTexture = void (UI::SecondTrialView::*)(std::shared_ptr<Engine::Texture2D>);

// Shows the picture once it arrives and keeps it in use while the screen lives.
void ShowWhenRendered(Engine::Rx::Observable<ThumbTextureFactory::ThumbDataPtr> rendering,
                      const Engine::ObjectRef<UI::SecondTrialView>& ref, ShowTexture show,
                      const std::shared_ptr<Engine::CompositeDisposable>& uses) {
    UI::SecondTrialView* view = ref.Get();
    if (!view) return;
    Engine::TakeUntilDestroy(rendering, *view)
        .Subscribe([ref, show, uses](const ThumbTextureFactory::ThumbDataPtr& data) {
            UI::SecondTrialView* shown = ref.Get();
            // Rendering may finish after the view is gone or the holds are released; a late
            // picture is then dropped without touching either.
            if (!shown || uses->IsDisposed()) return;
            // Empty data still reaches the view, as a null texture, and adds no hold.
            if (!data) {
                (shown->*show)(nullptr);
                return;
            }
            // The hold is taken before the texture is handed over, and it lasts until uses is
            // disposed.
            uses->Add(data->Scope());
            (shown->*show)(data->texture());
        })
        .AddTo(*uses);
}

}  // namespace

SecondTrialPresenter::SecondTrialPresenter(ISceneHandler& sceneHandler, LayerHandler& layerHandler,
                                           SecondTrialModel& model, ThumbTextureFactory& thumbFactory)
    : sceneHandler(sceneHandler), layerHandler(layerHandler), model(model), thumbFactory(thumbFactory) {
    // Registered here so that the template is known before OpenAsync asks the layer handler for
    // the view.
    UI::SecondTrialView::RegisterTemplate();
}

// The flag goes false before Dispose, so a callback or a resumed OpenAsync that runs during the
// teardown already sees the presenter as gone.
SecondTrialPresenter::~SecondTrialPresenter() {
    *alive = false;
    Dispose();
}

// A view that has started closing may still resolve through the reference, so Closed is asked as
// well.
UI::SecondTrialView* SecondTrialPresenter::View() const {
    UI::SecondTrialView* view = openView.Get();
    return view && !view->Closed() ? view : nullptr;
}

Engine::Task<void> SecondTrialPresenter::OpenAsync(Engine::CancellationToken cancellation) {
    if (disposable->IsDisposed()) co_return;
    // The copy lives in the coroutine frame. The member could not be read after the wait if the
    // presenter had been destroyed meanwhile.
    const auto live = alive;
    UI::SecondTrialView* view = nullptr;
    try {
        Engine::Task<UI::SecondTrialView*> adding = layerHandler.AddFirstAsync<UI::SecondTrialView>(
            LayerType::Back, SubLayerType::IntroNewGLIMM, disposable);
        view = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The second-avatar introduction did not open: ") + error.what());
    }
    // The flag must be tested first: disposable is a member, and reading it is valid only while
    // the presenter lives. A failed opening leaves view null and ends here too.
    if (!*live || !view || view->Closed() || disposable->IsDisposed()) co_return;
    const Engine::ObjectRef<UI::SecondTrialView> ref(view);
    openView = ref;

    // Copied out of the presenter so that the confirm callback needs no access to this.
    ISceneHandler* scenes = &sceneHandler;
    SecondTrialModel* data = &model;
    Engine::TakeUntilDestroy(view->ConfirmObservable(), *view)
        .Subscribe([live, scenes, data](Engine::Rx::Unit) {
            if (!*live) return;
            Coord::Define::CoordSceneParam param;
            param.postType = UI::NewPostType::Avatar;
            param.startEditMode = Coord::EditMode::AvatarOrRoom;
            // The id is read at the press, not at the opening, so the scene gets the model's value
            // of that moment.
            param.avatarId = data->NewGetAvatarId();
            SceneArgs args;
            args.emplace_back(std::string(Coord::Define::SceneParamNewPost), std::any(std::move(param)));
            args.emplace_back(std::string(Coord::Define::AddSecondAvatarTutorial),
                              std::any(std::make_shared<Coord::CoordSecondAvatarTutorialModel>(
                                  data->NextPostRoomThumbCreateParam(), data->NewGetAvatarNumber())));
            scenes->LoadScene(SceneType::Coord, std::move(args));
        })
        .AddTo(*disposable);

    // The pictures stay in use until the screen is destroyed.
    auto uses = std::make_shared<Engine::CompositeDisposable>();
    // Two events release the pictures, whichever comes first: the view's destruction, or the
    // disposal of the presenter through the entry added next.
    view->OnDestroyAsObservable().Subscribe([uses](Engine::Rx::Unit) { uses->Dispose(); }).AddTo(*disposable);
    disposable->Add(Engine::Disposable::Create([uses] { uses->Dispose(); }));

    // Fresh ids each opening: a picture cached from an earlier one is never shown again.
    if (const std::shared_ptr<Post::PostThumbInfo>& previous = model.PreviousPostThumbInfo()) {
        std::vector<ThumbnailCreator::CreateParameter> avatars;
        for (const auto* avatar : previous->GetAvatarParams())
            avatars.emplace_back(avatar->fashionItems, avatar->clientAvatarPosition);
        const auto room = previous->GetRoomParam();
        ThumbnailCreator::CreateRoomParameter roomParam(room.ItemIds, room.PostBlurOptionData,
                                                        room.PostFilterOptionData, room.HideRoomLayerTypes);
        ShowWhenRendered(thumbFactory.CreateTextureAsync(Engine::Guid::NewGuid().ToString(), std::move(avatars),
                                                         std::move(roomParam), previous->decoItems, cancellation),
                         ref, &UI::SecondTrialView::SetPreviousPostTexture, uses);
    }
    // Checked again because the calls above may have ended the presenter or the view, and model
    // and thumbFactory are reached through the presenter.
    if (!*live || !ref) co_return;
    // The next post has no decoration items, hence the empty list where the previous post passes
    // its own.
    ShowWhenRendered(thumbFactory.CreateTextureAsync(Engine::Guid::NewGuid().ToString(),
                                                     model.NextPostAvatarThumbCreateParams(),
                                                     model.NextPostRoomThumbCreateParam(), {}, cancellation),
                     ref, &UI::SecondTrialView::SetNextPostTexture, uses);
}

// May be called repeatedly; the destructor calls it once more. The disposable is not renewed, so a
// later OpenAsync returns at once.
void SecondTrialPresenter::Dispose() {
    if (!disposable->IsDisposed()) disposable->Dispose();
    openView = {};
}

}  // namespace Tamsine::SecondTrial
