#include "app/coord/presenter/CoordFinishPresenter.h"

#include <exception>
#include <utility>

#include "app/asset/facade/AssetHandler.h"
#include "app/coord/model/Model.h"
#include "app/coord/model/filter/CoordFilterModel.h"
#include "app/define/LayerDefine.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/network/proto/PostBlurTypeExtension.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostCameraManager.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordFilter.h"
#include "app/utility/graphics/RenderTargetScopes.h"
#include "app/utility/graphics/RenderTextureExtensions.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TaskBridge.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Coord {

namespace {

constexpr int ThumbWidthOfFilter = CoordFinishPresenter::FilterThumbnailWidth;
constexpr int ThumbHeightOfFilter = CoordFinishPresenter::FilterThumbnailHeight;

// The avatars and the whole room from the picture camera's place, without its post passes (no
// filter, no blur, no decoration canvas), drawn straight at the thumbnail size by a camera of its
// own so that the picture camera's settings stay untouched.
std::shared_ptr<Engine::Texture2D> PlainPictureOfFilter(Post::PostCameraManager& rig) {
    Engine::Camera* main = rig.MainCamera();
    if (!main) return nullptr;
    Detail::ActiveRenderTargetScope previous;
    // The camera goes before its target returns to the pool.
    struct Target {
        std::shared_ptr<Engine::RenderTexture> texture =
            Engine::RenderTexture::GetTemporary(ThumbWidthOfFilter, ThumbHeightOfFilter);
        ~Target() { Engine::RenderTexture::ReleaseTemporary(texture); }
    } target;
    Engine::GameObject* holder = Engine::GameObject::Create("FilterThumbnailCamera", main->transform());
    struct Remover {
        Engine::GameObject* object;
        ~Remover() { Engine::Object::DestroyImmediate(object); }
    } remover{holder};
    auto* camera = holder->AddComponent<Engine::Camera>();
    // Drawn once here, never by the frame.
    camera->SetEnabled(false);
    camera->SetOrthographic(main->orthographic());
    camera->SetOrthographicSize(main->orthographicSize());
    camera->SetNearClipPlane(main->nearClipPlane());
    camera->SetFarClipPlane(main->farClipPlane());
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0, 0, 0, 0});
    camera->SetCullingMask(Engine::LayerMask::GetMask(LayerDefine::Default, LayerDefine::RoomBack, LayerDefine::RoomFront));
    camera->SetTargetTexture(target.texture);
    camera->Render();
    camera->SetTargetTexture(nullptr);
    return RenderTextureExtensions::ToTexture(*target.texture);
}

// `source` through the material (a plain copy without one) into a new readable texture of the
// thumbnail size.
std::shared_ptr<Engine::Texture2D> ThroughOfFilter(const Engine::Texture2D& source, const Engine::Material* material) {
    Detail::ActiveRenderTargetScope previous;
    Detail::PooledRenderTarget target(ThumbWidthOfFilter, ThumbHeightOfFilter);
    Engine::FullScreenPass::Blit(source, *target, material);
    return RenderTextureExtensions::ToTexture(*target);
}

// What the thumbnails of one panel share: the plain picture, taken at the first call, and a token
// that ends the loads once the panel goes.
struct FilterThumbnailsOfFilter {
    Engine::ObjectRef<Post::PostCameraManager> rig;
    AssetHandler* assets = nullptr;
    Engine::CancellationTokenSource cancel;
    std::shared_ptr<Engine::Texture2D> source;
    bool sourceTaken = false;
    bool ended = false;

    ~FilterThumbnailsOfFilter() { End(); }
    void End() {
        ended = true;
        if (!cancel.IsCancellationRequested()) cancel.Cancel();
        if (source && source->IsAlive()) Engine::Object::Destroy(source.get());
        source.reset();
    }
    // Null when there is no picture to take or taking it failed (then for the whole panel).
    const Engine::Texture2D* Source() {
        if (ended) return nullptr;
        if (!sourceTaken) {
            sourceTaken = true;
            try {
                if (Post::PostCameraManager* camera = rig.Get()) source = PlainPictureOfFilter(*camera);
            } catch (const std::exception& error) {
                Engine::Debug::LogWarning(std::string("The filter thumbnails' picture could not be taken: ") + error.what());
                source.reset();
            }
        }
        return source && source->IsAlive() ? source.get() : nullptr;
    }
};

Engine::Task<std::shared_ptr<Engine::Texture2D>> RenderThumbnailOfFilter(std::shared_ptr<bool> alive,
                                                                         std::shared_ptr<FilterThumbnailsOfFilter> state,
                                                                         std::string filterId) {
    if (!*alive || !state->Source()) co_return nullptr;
    std::shared_ptr<Engine::Material> material;
    if (!filterId.empty()) {
        // Only an id in the filter ids' form names an asset.
        if (!state->assets || !Post::PostAtelierCreator::IsFilterId(filterId)) co_return nullptr;
        try {
            auto loading = state->assets->PostFilter().LoadAsync(filterId, false).ToTask(state->cancel.Token(), true);
            material = co_await loading;
        } catch (const std::exception&) {
            // Missing, failed or given up with the panel: no picture.
            material = nullptr;
        }
        // The presenter or the panel went while the material loaded.
        if (!*alive || !material) co_return nullptr;
    }
    const Engine::Texture2D* source = state->Source();
    if (!source) co_return nullptr;
    try {
        co_return ThroughOfFilter(*source, material.get());
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning("The post filter " + filterId + " could not be drawn: " + error.what());
        co_return nullptr;
    }
}

}  // namespace

void CoordFinishPresenter::OpenPostFilter() { OpenPostFilterCore(alive, this).Forget(); }

UI::CoordFilter* CoordFinishPresenter::CoordFilterView() const {
    UI::CoordFilter* open = coordFilter.Get();
    return open && !open->Closed() ? open : nullptr;
}

Engine::Task<void> CoordFinishPresenter::OpenPostFilterCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self) {
    // One panel: open or being opened.
    if (self->disposed || self->postFilterOpening || self->CoordFilterView()) co_return;
    if (!self->CoordConfirm()) co_return;
    self->postFilterOpening = true;
    auto opening = self->layerHandler.AddFirstAsync<UI::CoordFilter>(LayerType::Middle, SubLayerType::CoordFilter,
                                                                     self->disposable);
    UI::CoordFilter* panel = nullptr;
    try {
        panel = co_await opening;
    } catch (...) {
        // A failed opening must not block the next one.
        if (*alive) self->postFilterOpening = false;
        throw;
    }
    if (!*alive) co_return;
    self->postFilterOpening = false;
    if (!panel) co_return;
    UI::CoordConfirm* screen = self->CoordConfirm();
    if (self->disposed || !screen) {
        panel->Close(true);
        co_return;
    }
    self->coordFilter = Engine::ObjectRef<UI::CoordFilter>(panel);
    Filter::CoordFilterModel& filter = self->model.FilterModel();
    Model* model = &self->model;

    auto thumbnails = std::make_shared<FilterThumbnailsOfFilter>();
    thumbnails->rig = Engine::ObjectRef<Post::PostCameraManager>(self->services.cameraManager);
    thumbnails->assets = self->services.assetHandler;
    auto hide = std::make_shared<Engine::Disposable>(screen->UiHideScope());
    // The choices stay wired through the panel's closing, which reports the stored choice again.
    auto wiring = std::make_shared<Engine::CompositeDisposable>();
    wiring->Add(panel->ClosingObservable().Subscribe([hide, thumbnails, wiring](const bool& starting) {
        hide->Dispose();
        thumbnails->End();
        if (!starting) wiring->Dispose();
    }));
    const Engine::ObjectRef<UI::CoordFilter> panelRef(panel);
    self->screenDisposable->Add(Engine::Disposable::Create([panelRef, hide, thumbnails] {
        hide->Dispose();
        thumbnails->End();
        if (UI::CoordFilter* open = panelRef.Get())
            if (!open->Closed()) open->Close(true);
    }));

    self->filterThumbnailRenderer = [alive, thumbnails](std::string filterId) {
        return RenderThumbnailOfFilter(alive, thumbnails, std::move(filterId));
    };
    panel->SetFilterThumbnailRenderer(self->filterThumbnailRenderer);
    panel->Setup(filter.FilterContentModel(), filter.BlurContentModel());
    panel->SetDefaultSelectedFilter(filter.SelectedFilterId().Value(),
                                    PostBlurTypeExtension::ToId(filter.SelectedBlurType().Value()));

    wiring->Add(Engine::Rx::Observable<UI::ICoordFilter::TabType>(panel->CurrentTabTypeRp())
                    .Skip(1)
                    .Subscribe([alive, model](const UI::ICoordFilter::TabType& tab) {
                        if (*alive) model->FilterModel().SetCurrentTabType(tab);
                    }));
    wiring->Add(panel->SelectFilterObs().Subscribe([alive, model](const std::string& filterId) {
        if (!*alive) return;
        model->FilterModel().SetSelectedFilterId(filterId);
        model->SavePostFilterTempDraftData();
    }));
    wiring->Add(panel->SelectBlurObs().Subscribe([alive, model](const std::string& blurId) {
        if (!*alive) return;
        model->FilterModel().SetSelectedBlurType(PostBlurTypeExtension::ToEnum(blurId));
        model->SavePostFilterTempDraftData();
    }));

    // The stored tab once the panel has laid itself out; not after the panel started closing.
    auto waiting = Engine::Tasks::DelayFrame(2, thumbnails->cancel.Token());
    try {
        co_await waiting;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    if (!*alive) co_return;
    if (UI::CoordFilter* open = panelRef.Get(); open && !open->Closed()) open->ChangeTab(model->FilterModel().CurrentTabType());
}

}  // namespace Tamsine::Coord
