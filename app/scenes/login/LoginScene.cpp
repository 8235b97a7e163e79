/*
 * Builds the model, opens the view and subscribes each to the other, then passes the view's events
 * on to the model, the asset handler, the distribution tool or the title scene. The chosen server
 * and slot run from the view into the model, and the tokens run back from the model into the view.
 * Load sets this up and puts the subscriptions into the scene's Disposable. The subscribers check
 * their references before use, so none relies on scene, model or view still being there.
 */
#include "app/scenes/login/LoginScene.h"

#include <any>

#include "app/asset/facade/AssetHandler.h"
#include "app/define/ClientBuildKey.h"
#include "app/define/LayerType.h"
#include "app/define/SceneType.h"
#include "app/define/SubLayerType.h"
#include "app/scenes/ISceneHandler.h"
#include "app/utility/device/DistributeUtility.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Tamsine::Login {

void LoginScene::Register() {
    DebugLoginView::RegisterTemplate();
    Engine::SceneManager::RegisterScene(SceneFileName, [] {
        Engine::GameObject::Create("LoginScene")->AddComponent<LoginScene>();
    });
}

Engine::Task<bool> LoginScene::Load(const Brivel::SceneManagement::SceneArgs&) {
    Engine::Task<bool> base = AbstractScene::Load({});
    co_await base;
    // Tested before the model and view are made, so other builds neither switch the user key here
    // nor open a token field.
    if (Build().Key != ClientBuildKey::Develop) {
        // Tokens are shown and copied here: outside a Develop build the title takes over.
        Engine::Debug::LogWarning("The developer login opens only in a Develop build; going to the title.");
        if (ISceneHandler* scenes = Scene()) scenes->LoadScene(SceneType::Title);
        co_return true;
    }
    Engine::ObjectRef<LoginScene> self(this);
    model = std::make_shared<Model>(*Network(), *LocalData(), UserModel());
    std::weak_ptr<Model> weakModel = model;
    Disposable().Add(Engine::Disposable::Create([weakModel] {
        if (auto held = weakModel.lock()) held->Dispose();
    }));

    Engine::Task<DebugLoginView*> adding = Layer()->AddAsync<DebugLoginView>(LayerType::Front, SubLayerType::DebugLoginView);
    DebugLoginView* opened = co_await adding;
    // The scene may have been destroyed during the wait, and its members must not be touched after
    // that.
    if (!self) co_return false;
    view = opened;
    if (opened) {
        Engine::ObjectRef<DebugLoginView> viewRef(opened);
        Disposable().Add(Engine::Disposable::Create([viewRef] {
            if (DebugLoginView* shown = viewRef.Get()) shown->Dispose();
        }));
        // The lists must be filled before the selection is subscribed to below, as that sends the
        // shown pair to UpdateAccount at once. With a stored `old_1` and dev as the only server,
        // no name matches, the server list stays on 0, and the pair (0, 1) switches the user key
        // to `dev_1`.
        opened->Initialize(Build(), model->GetServerNames(), model->CurrentServerKey(), ServerDuplicate);
        Disposable().Add(opened->EventObservable().Subscribe([self](const DebugLoginView::EventData& e) {
            if (LoginScene* scene = self.Get()) scene->OnViewEvent(e);
        }));
        Disposable().Add(opened->SelectServerObservable().Subscribe([weakModel](std::pair<std::int32_t, std::int32_t> value) {
            if (auto held = weakModel.lock()) held->UpdateAccount(value);
        }));
        // The token properties send their current value on subscribing, which is what first fills
        // the view's fields.
        Disposable().Add(model->jwt.Subscribe([viewRef](const std::string& v) {
            if (DebugLoginView* shown = viewRef.Get()) shown->UpdateJwt(v);
        }));
        Disposable().Add(model->mid.Subscribe([viewRef](const std::string& v) {
            if (DebugLoginView* shown = viewRef.Get()) shown->UpdateMid(v);
        }));
        Disposable().Add(model->uid.Subscribe([viewRef](const std::string& v) {
            if (DebugLoginView* shown = viewRef.Get()) shown->UpdateUid(v);
        }));
    }
    // The splash goes only now, after the screen has been set up; the removal is started but not
    // waited for.
    Layer()->RemoveAsync(LayerType::System, {SubLayerType::Splash}).Forget();
    co_return true;
}

void LoginScene::OnViewEvent(const DebugLoginView::EventData& viewEvent) {
    switch (viewEvent.key) {
        case DebugLoginView::Event::Login:
            Login();
            break;
        case DebugLoginView::Event::DeleteCache:
            DeleteAssetCache();
            break;
        case DebugLoginView::Event::OpenDistributionPage:
            DistributeUtility::OpenDistributePage(Build().Key);
            break;
        case DebugLoginView::Event::CheckUpdate:
            DistributeUtility::CheckForUpdate();
            break;
        case DebugLoginView::Event::DeleteAccount:
            if (model) model->DeleteAccount();
            break;
        case DebugLoginView::Event::UpdateJwt:
            if (model) model->UpdateJwt(viewEvent.value);
            break;
        case DebugLoginView::Event::UpdateUid:
            if (model) model->UpdateUid(viewEvent.value);
            break;
    }
}

void LoginScene::Login() {
    // The toggle is read when login is pressed and handed to the title as a bool; without a view
    // it counts as off.
    const bool review = view && view->Review();
    if (ISceneHandler* scenes = Scene()) scenes->LoadScene(SceneType::Title, {{"review", std::any(review)}});
}

void LoginScene::DeleteAssetCache() {
    // Nothing is shown either way.
    if (AssetHandler* asset = Asset()) asset->CacheClear(CancellationToken()).Forget();
}

void LoginScene::OnDestroy() {
    // The disposal registered in Load does the same, and Dispose ignores whichever comes second.
    if (model) model->Dispose();
    AbstractScene::OnDestroy();
}

}  // namespace Tamsine::Login
