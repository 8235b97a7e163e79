/*
 * Registers the home scene with its screen templates and manages the scene's teardown, its focus
 * changes and the back button. The loaded and unloading flags decide whether Model hands out the
 * model, and both teardown paths close that access before they release anything. Work that
 * outlives a call holds the shared alive flag, which turns false when the scene goes, and checks
 * it before touching the scene again.
 */
#include "app/home/HomeScene.h"

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/home/HomeModel.h"
#include "app/home/Presenter.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/ui/avatar/AvatarScreenTemplates.h"
#include "app/ui/home/ActivityPop.h"
#include "app/ui/home/HomeFooterView.h"
#include "app/ui/home/HomeHeaderView.h"
#include "app/ui/home/NewPostView.h"
#include "app/ui/post/PostMixListView.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/ui/post/PostView.h"
#include "app/system/IServiceProvider.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "app/ui/stamp/GifImage.h"
#include "app/ui/stamp/StampScrollView.h"
#include "app/ui/stamp/StampView.h"
// StampView.h's inline getters need the full types of its parts.
#include "app/ui/stamp/GifImage.h"
#include "app/ui/stamp/StampScrollView.h"
#include "app/ui/stamp/StampViewTab.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Tamsine::Home {

HomeScene::HomeScene() = default;

HomeScene::~HomeScene() { *alive = false; }

void HomeScene::Register() {
    // The post viewer and the grids open from their templates.
    UI::PostView::RegisterTemplate();
    UI::PostThumbListView::RegisterTemplate();
    UI::PostMixListView::RegisterTemplate();
    // The header and footer the home presenter opens.
    UI::HomeHeaderView::RegisterTemplate();
    UI::HomeFooterView::RegisterTemplate();
    // The avatar picker of a new post and of a collab.
    UI::Avatar::AvatarScreenTemplates::Register();
    // The new-post menu of the footer's create button.
    UI::NewPostView::RegisterTemplate();
    // The sticker and GIF picker of the comment and chat screens.
    UI::StampView::StampView::RegisterTemplates();
    Engine::SceneManager::RegisterScene(SceneFileName, [] {
        Engine::GameObject::Create("HomeScene")->AddComponent<HomeScene>();
    });
}

// Gives null before loading has finished and from the moment unloading starts, even though the
// pointer itself is still set then, so callers must test the result.
HomeModel* HomeScene::Model() const { return RegistryOpen() ? model : nullptr; }

bool HomeScene::RegistryOpen() const { return loaded && !unloading; }

// Releases in reverse order of adding: with A, B, C added, C goes first, so an object may rely on
// those added before it. Each entry leaves the list before its reset, so a destructor that looks
// at the list no longer finds it.
void HomeScene::ReleaseOwned() {
    while (!ownedObjects.empty()) {
        std::shared_ptr<void> last = std::move(ownedObjects.back());
        ownedObjects.pop_back();
        last.reset();
    }
}

Engine::CancellationToken HomeScene::DestroyToken() const { return destroyCancellationTokenSource.Token(); }

void HomeScene::OnDestroy() {
    *alive = false;
    if (!destroyCancellationTokenSource.IsCancellationRequested()) destroyCancellationTokenSource.Cancel();
    if (!hashTagCancellationTokenSource.IsCancellationRequested()) hashTagCancellationTokenSource.Cancel();
    // Set before the base class runs, so code called during its teardown already gets null from
    // Model. Unlike in Unload, the flag is not cleared again.
    unloading = true;
    clearableList.clear();
    AbstractScene::OnDestroy();
    ReleaseOwned();
    model = nullptr;
}

// Leaves the destroy token and the alive flag alone, as the scene object itself stays. Both flags
// end up false, the state of a scene not loaded.
Engine::Task<void> HomeScene::Unload() {
    unloading = true;
    if (hashTagPostDisposable) {
        hashTagPostDisposable->Dispose();
        hashTagPostDisposable.reset();
    }
    if (!hashTagCancellationTokenSource.IsCancellationRequested()) hashTagCancellationTokenSource.Cancel();
    clearableList.clear();
    Engine::Task<void> base = AbstractScene::Unload();
    co_await base;
    // Owned objects are released only after the base unload has completed, because that may still
    // be using them while it is awaited.
    ReleaseOwned();
    model = nullptr;
    loaded = false;
    unloading = false;
}

void HomeScene::ApplicationFocus(Brivel::SceneManagement::AppFocusType type) {
    using Brivel::SceneManagement::AppFocusType;
    const Engine::DateTime now = TimeUtility::UtcNow();
    if (type == AppFocusType::Unfocus) {
        unfocusTime = now;
    } else if (now - unfocusTime > ReloadOnFocusInterval) {
        // Only a feed this load has built: nothing to reload otherwise.
        if (Cached(mainPostPresenterCache))
            mainPostPresenterCache.value->ReloadIfTopAsync(true, CancellationToken()).Forget();
    }
    // Both directions are passed on, and on a return the reload has already been started by then.
    focusSubject.OnNext(type);
}

// Back first leads to the home tab and offers to quit only from there, or when there is no home
// presenter.
void HomeScene::OnBack() {
    Home::Presenter* home = MyHomePresenter();
    if (home && home->FooterSelected().Value() != UiEvent::Home) {
        InvokeUiEvent(UiEvent::Home, true).Forget();
        return;
    }
    OpenQuitDialogCore(this, alive).Forget();
}

// The flag is taken by value so that the coroutine frame keeps it alive even if the scene is
// destroyed while the dialog opens.
Engine::Task<void> HomeScene::OpenQuitDialogCore(HomeScene* self, std::shared_ptr<bool> alive) {
    LayerHandler* layer = self->Layer();
    if (!layer) co_return;
    Engine::Task<UI::DialogLayer*> adding = layer->AddDialog(LayerType::Front);
    Engine::ObjectRef<UI::DialogLayer> dialog(co_await adding);
    // Either the scene or the dialog may have gone during the await, so both are tested before
    // use.
    if (!*alive || !dialog) co_return;
    dialog->AddBody(QuitDialogBody).SetupTwoButton(QuitDialogOk, QuitDialogCancel);
    // Ends with the dialog.
    dialog->ButtonObs().Subscribe([self, alive](std::int32_t index) {
        // Index 0 is the first button, the one given QuitDialogOk; any other index does nothing
        // here.
        if (index != 0 || !*alive) return;
        if (auto* application = dynamic_cast<IApplicationProvider*>(self->Provider())) application->ApplicationQuit();
    });
}

}  // namespace Tamsine::Home
