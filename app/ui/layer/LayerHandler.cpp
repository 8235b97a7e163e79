/*
 * Puts the app's screens on a stack of canvas layers: the constructor builds the layers and splits
 * the screen kinds between template caches, and the methods open, find and close screens through
 * handler_. Work that needs the facade after a wait runs in coroutine cores that hold a copy of
 * alive_ and test it first, because the destructor sets it to false. The loading indicator is
 * shared through a count of requests. Top toasts show one after another from a queue, bottom
 * toasts skip the queue, and ClearToast ends both kinds through one token source.
 */
#include "app/ui/layer/LayerHandler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/config/UIConfiguration.h"
#include "app/define/LayerTypeExtension.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/popup/RewardEarnAnimationLayer.h"
#include "app/user/UserItemData.h"
#include "app/ui/layer/AssetDownload.h"
#include "app/ui/layer/BottomToastLayer.h"
#include "app/ui/layer/BuiltInTemplates.h"
#include "app/ui/layer/ConnectingLayer.h"
#include "app/ui/layer/CurtainButtonDecorator.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/FadeLayer.h"
#include "app/ui/layer/TopToastLayer.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Canvas.h"
#include "framework/core/EnumExtension.h"
#include "framework/core/R7Debug.h"

namespace Tamsine {

namespace {

// 100 times the number of LayerType members: the far plane behind the farthest layer.
constexpr float CanvasCameraFarClip = 700;
constexpr int LayerTypeCountOfFacade = 7;
// Templates of the kinds not fixed by the configuration kept at a time.
constexpr std::int32_t OtherKindsCacheLimit = 10;

}  // namespace

LayerHandler::LayerHandler(Engine::Transform* canvasRoot, const UIConfiguration& config, bool debug)
    : repository_(std::make_unique<SubLayerSourceRepository>()),
      toastCts(std::make_unique<Engine::CancellationTokenSource>()) {
    // The mode is checked before any template, canvas or cache is set up, so an unsupported
    // configuration throws without leaving objects in the scene.
    const Engine::RenderMode renderMode = config.RenderMode();
    if (renderMode != Engine::RenderMode::ScreenSpaceOverlay && renderMode != Engine::RenderMode::ScreenSpaceCamera)
        throw Engine::NotSupportedException("The layer canvases are drawn as overlays or by a UI camera, not " +
                                            Engine::Enums::ToString(renderMode) + ".");
    // Register keeps a template that already stands at a path, so a replacement for a built-in
    // screen has to be registered before this facade is created.
    UI::BuiltInTemplates::Register();
    handler_ = std::make_unique<Handler>(config.ReferenceResolution(), canvasRoot, config.DefaultCurtainColor(),
                                         std::make_shared<CurtainButtonDecorator>());
    const auto& safeAreaLayers = config.SafeAreaLayers();
    int added = 0;
    for (LayerType layer : Brivel::EnumExtension::ToEnumerable<LayerType>()) {
        // Scene gets no canvas here; AddSceneLayer adds it later around an object of the scene.
        // Debug is built only in debug mode.
        if (layer == LayerType::Scene || (layer == LayerType::Debug && !debug)) continue;
        const bool safeArea = std::find(safeAreaLayers.begin(), safeAreaLayers.end(), layer) != safeAreaLayers.end();
        const int order = LayerTypeExtension::ToOrder(layer);
        // Camera canvases stand 100 apart, the first one built farthest away: (7 - 1 - 0) * 100 =
        // 600, then 500, and so on. Six layers end at 100, so all lie between the camera's near
        // plane at 10 and its far plane at 700. A new LayerType member needs both constants
        // raised.
        if (renderMode == Engine::RenderMode::ScreenSpaceCamera)
            handler_->AddScreenSpaceCameraLayer(layer, GetOrCreateCamera(canvasRoot, CanvasCameraFarClip), order,
                                                (LayerTypeCountOfFacade - 1 - added) * 100, safeArea);
        else
            handler_->AddScreenSpaceOverlayLayer(layer, order, safeArea);
        // Counts built layers only, so a skipped one leaves no gap in the distances.
        ++added;
    }
    if (canvasRoot)
        for (Engine::Canvas* canvas : canvasRoot->GetComponentsInChildren<Engine::Canvas>())
            canvas->SetPixelPerfect(false);
    // The fixed kinds get a limit equal to their own number (3 kinds, limit 3), so none has to
    // make room for another. The remaining kinds share the smaller cache, and each kind lands in
    // exactly one of the two lists.
    const std::vector<SubLayerType>& fixed = config.FixedSubLayers();
    repository_->AddRepository(fixed, static_cast<std::int32_t>(fixed.size()));
    std::vector<SubLayerType> others;
    for (SubLayerType kind : Brivel::EnumExtension::ToEnumerable<SubLayerType>())
        if (std::find(fixed.begin(), fixed.end(), kind) == fixed.end()) others.push_back(kind);
    repository_->AddRepository(others, OtherKindsCacheLimit);
    handler_->InitializeNativeText(1);
    if (debug) repository_->AddDebugRepository();
}

LayerHandler::~LayerHandler() {
    // Waiting toast requests end cancelled rather than wait for a queue that is gone.
    try {
        ClearToast();
    } catch (...) {
        Brivel::R7Debug::LogException(std::current_exception());
    }
    *alive_ = false;
}

// handler_ is disposed but not released, so the pointer stays valid until the destructor. The
// destructor clears the toasts again, which does no harm: ClearToast leaves an empty queue and a
// fresh token source behind.
void LayerHandler::Dispose() {
    handler_->Dispose();
    ClearToast();
}

Engine::Vector2 LayerHandler::RealCanvasSize() const {
    Engine::RectTransform* canvas = RealCanvasRect();
    return canvas ? canvas->rect().size() : Engine::Vector2();
}

// The System canvas stands for all of them because the constructor builds it in every mode, unlike
// Scene and Debug.
Engine::RectTransform* LayerHandler::RealCanvasRect() const { return handler_->GetCanvasTransform(LayerType::System); }

// Wraps an object of the scene in the Scene layer and returns its canvas. The layer is set up with
// the screen's pixel size, and the caller's size, scale and position are applied afterwards, so
// they are the ones that hold. Throws when sceneObj is null.
Engine::Canvas* LayerHandler::AddSceneLayer(Engine::GameObject* sceneObj, Engine::Camera* camera, int sortOrder,
                                            int planeDistance, Engine::Vector2 rectSize, Engine::Vector2 scale,
                                            Engine::Vector3 position) {
    if (!sceneObj) throw Engine::ArgumentNullException("sceneObj");
    const Engine::Vector2 resolution(static_cast<float>(Engine::Screen::width()),
                                     static_cast<float>(Engine::Screen::height()));
    handler_->AddWorldSpaceLayer(LayerType::Scene, sceneObj->transform(), resolution, camera, sortOrder, planeDistance);
    Engine::RectTransform* rect = handler_->GetCanvasTransform(LayerType::Scene);
    rect->SetSizeDelta(rectSize);
    rect->SetLocalScale({scale.x, scale.y, 0});
    rect->SetPosition(position);
    return rect->GetComponent<Engine::Canvas>();
}

void LayerHandler::RemoveSceneLayer() { handler_->RemoveLayer(LayerType::Scene, true).Forget(); }

// Touches only Back, Middle and Front, so screens on System and the loading indicator on Curtain
// keep their state.
void LayerHandler::SetActiveLayer(bool active, const std::vector<SubLayerType>& ignoreKeys) {
    for (LayerType layer : {LayerType::Back, LayerType::Middle, LayerType::Front})
        handler_->SetActiveLayer(active, layer, ignoreKeys);
}

// The list is built at the first call and shared from then on, so the returned reference stays
// valid. Leaving out Scene and Debug also means that Exists(subLayer) does not look there.
const std::vector<LayerType>& LayerHandler::LayerTypes() const {
    static const std::vector<LayerType> layers = [] {
        std::vector<LayerType> ordinary;
        for (LayerType layer : Brivel::EnumExtension::ToEnumerable<LayerType>())
            if (layer != LayerType::Scene && layer != LayerType::Debug) ordinary.push_back(layer);
        return ordinary;
    }();
    return layers;
}

bool LayerHandler::Exists(SubLayerType subLayer) {
    for (LayerType layer : LayerTypes())
        if (handler_->Exists(layer, subLayer)) return true;
    return false;
}

Engine::Task<void> LayerHandler::RemoveAsync(bool force, LayerType layer, std::vector<SubLayerType> subLayerTypes) {
    return handler_->Remove(force, layer, std::move(subLayerTypes));
}

void LayerHandler::ForceRemove(LayerType layer, std::vector<SubLayerType> subLayerTypes) {
    handler_->Remove(true, layer, std::move(subLayerTypes)).Forget();
}

void LayerHandler::Clear(LayerType layer) { handler_->RemoveAll(layer, true).Forget(); }

Engine::Camera* LayerHandler::CanvasCamera() const { return canvasCamera.Get(); }

void LayerHandler::SetCanvasCamera(Engine::Camera* camera) { canvasCamera = camera; }

// Returns the known camera or creates one. The constructor calls this for each camera layer, so
// the first call creates the camera and the later ones share it. If the camera was destroyed, the
// reference is empty and the next call creates another.
Engine::Camera* LayerHandler::GetOrCreateCamera(Engine::Transform* parent, float farClip) {
    if (Engine::Camera* camera = canvasCamera.Get()) return camera;
    Engine::GameObject* go = Engine::GameObject::Create("CanvasCamera");
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->SetClearFlags(Engine::CameraClearFlags::Nothing);
    camera->SetDepth(10);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(100);
    camera->SetNearClipPlane(10);
    camera->SetFarClipPlane(farClip);
    go->transform()->SetParent(parent, false);
    // Set after the parent, so this is the final world position, far from objects around the
    // origin.
    go->transform()->SetPosition({1000, 1000, 1000});
    canvasCamera = camera;
    return camera;
}

Engine::Color LayerHandler::CurtainColorOrDefault(Engine::Color color) const {
    const float squared = color.r * color.r + color.g * color.g + color.b * color.b + color.a * color.a;
    return squared < 1e-10f ? handler_->defaultCurtainColor() : color;
}

// Ties a screen's life to its owner's container: disposing the container disposes the screen.
// Nothing happens for a null screen or when wanted is false.
void LayerHandler::HandOver(AbstractSubLayer* screen, const std::weak_ptr<Engine::CompositeDisposable>& container,
                            bool wanted) {
    if (!screen || !wanted) return;
    std::shared_ptr<Engine::CompositeDisposable> owner = container.lock();
    if (!owner || owner->IsDisposed()) {
        // Its owner went while it loaded: it goes as the owner's disposal would have taken it.
        screen->Dispose();
        return;
    }
    Engine::ObjectRef<AbstractSubLayer> ref(screen);
    // Shared by the entry and the destroy handler below. Removing an entry from a
    // CompositeDisposable also disposes it, and the flag keeps that from disposing a screen that
    // is already being destroyed.
    auto gone = std::make_shared<bool>(false);
    const Engine::Disposable entry = Engine::Disposable::Create([ref, gone] {
        if (*gone) return;
        if (AbstractSubLayer* held = ref.Get()) held->Dispose();
    });
    owner->Add(entry);
    // The entry goes with the screen: an owner that outlives many screens keeps none of theirs.
    std::weak_ptr<Engine::CompositeDisposable> weakOwner = owner;
    screen->OnDestroyAsObservable().Subscribe([weakOwner, entry, gone](const Engine::Rx::Unit&) {
        *gone = true;
        if (const auto held = weakOwner.lock()) held->Remove(entry);
    });
}

// ---- curtain, loading and touch

bool LayerHandler::ExistsCurtain(LayerType layerType) { return handler_->Exists(layerType, SubLayerType::Fader); }

Engine::Task<UI::FadeLayer*> LayerHandler::AddCurtainAsync(LayerType layerType) {
    return AddAsync<UI::FadeLayer>(layerType, SubLayerType::Fader);
}

// False while the indicator still loads, because connecting is set only after that, and false
// again once its closing transition has begun. A request made during that transition thus asks for
// an indicator anew instead of relying on one that is going away.
bool LayerHandler::ExistLoading() {
    UI::ConnectingLayer* indicator = connecting.Get();
    return indicator && !indicator->Closed() && !indicator->Closing();
}

Engine::Task<void> LayerHandler::OpenLoadingAsync() {
    // Counted before the load starts, so a CloseLoading that arrives meanwhile is seen when the
    // load ends. The observer hears only the step from 0 to 1, not each request.
    ++connectingStack;
    if (connectingStack == 1) TellLoading(true);
    if (ExistLoading()) return Engine::Tasks::CompletedTask();
    return OpenLoadingCore(alive_, this);
}

Engine::Task<void> LayerHandler::OpenLoadingCore(std::shared_ptr<bool> alive, LayerHandler* self) {
    Engine::Task<UI::ConnectingLayer*> adding =
        self->AddAsync<UI::ConnectingLayer>(LayerType::Curtain, SubLayerType::Connecting);
    UI::ConnectingLayer* indicator = co_await adding;
    // alive comes first: after the wait, self may point to a facade that is gone, and only the
    // shared flag can still be read.
    if (!*alive || !indicator) co_return;
    self->connecting = indicator;
    // Every request was closed while it loaded.
    if (self->connectingStack < 1 && !indicator->Closed()) indicator->Close(false);
}

// With two requests open, the first call goes from 2 to 1 and returns; the second reaches 0, tells
// the observer and closes the indicator. An extra call at 0 tells the observer nothing, yet still
// closes an indicator that was left open. If the indicator is still loading, connecting has
// nothing to close and OpenLoadingCore does it.
void LayerHandler::CloseLoading() {
    const bool wasOpen = connectingStack > 0;
    connectingStack = std::max(0, connectingStack - 1);
    if (connectingStack >= 1) return;
    if (wasOpen) TellLoading(false);
    if (UI::ConnectingLayer* indicator = connecting.Get(); indicator && !indicator->Closed()) indicator->Close(false);
}

void LayerHandler::TellLoading(bool open) {
    // A copy: the observer may replace itself while it runs.
    if (const auto observer = loadingObserver) observer(open);
}

Engine::Disposable LayerHandler::LoadingScope() {
    OpenLoadingAsync().Forget();
    // A scope may outlive the facade. The captured this is used only after the shared flag says
    // that it still exists.
    std::shared_ptr<bool> alive = alive_;
    return Engine::Disposable::Create([this, alive] {
        if (*alive) CloseLoading();
    });
}

// Hides the indicator while the scope lasts, without closing it or changing the loading count.
// Disposal looks the indicator up again, so it shows whichever one is open by then, or does
// nothing when loading has ended.
Engine::Disposable LayerHandler::LoadingPushScope() {
    if (ExistLoading())
        if (UI::ConnectingLayer* indicator = connecting.Get()) indicator->Hide(true);
    std::shared_ptr<bool> alive = alive_;
    return Engine::Disposable::Create([this, alive] {
        if (!*alive || !ExistLoading()) return;
        if (UI::ConnectingLayer* indicator = connecting.Get()) indicator->Hide(false);
    });
}

Engine::Disposable LayerHandler::HitDisableScope(std::vector<LayerType> types) {
    // Has to run before types is moved into the disposal below, which needs the same list to
    // enable the layers again.
    SetLayerHitEnable(false, types);
    std::shared_ptr<bool> alive = alive_;
    return Engine::Disposable::Create([this, alive, types = std::move(types)] {
        if (*alive) SetLayerHitEnable(true, types);
    });
}

void LayerHandler::SetLayerHitEnable(bool enable, LayerType layer) { handler_->SetLayerHitEnable(layer, enable); }

void LayerHandler::SetLayerHitEnable(bool enable, const std::vector<LayerType>& layers) {
    for (LayerType layer : layers) SetLayerHitEnable(enable, layer);
}

void LayerHandler::ResetLayerHitEnable(LayerType layer) { handler_->ResetLayerHitEnable(layer); }

void LayerHandler::ResetLayerHitEnable() {
    // Layers never built (Scene, Debug outside develop) hold no mask to clear.
    for (LayerType layer : Brivel::EnumExtension::ToEnumerable<LayerType>())
        if (handler_->GetCanvasTransform(layer)) ResetLayerHitEnable(layer);
}

// ---- dialogs

Engine::Task<UI::DialogLayer*> LayerHandler::AddDialog(LayerType layer, SharedContainer container) {
    return AddDialogCore(alive_, this, layer, std::move(container));
}

// Opens the dialog, then publishes its closing stream on dialogAddSubject, so observers can follow
// each dialog opened this way without holding it. When the facade is gone the dialog is still
// returned, but not announced.
Engine::Task<UI::DialogLayer*> LayerHandler::AddDialogCore(std::shared_ptr<bool> alive, LayerHandler* self,
                                                           LayerType layer, SharedContainer container) {
    Engine::Task<UI::DialogLayer*> adding =
        self->AddOverlappingAsync<UI::DialogLayer>(layer, SubLayerType::Dialog, Engine::Color{}, std::move(container));
    UI::DialogLayer* dialog = co_await adding;
    if (!*alive || !dialog) co_return dialog;
    self->dialogAddSubject.OnNext(dialog->ClosingObservable());
    co_return dialog;
}

// Uses no member after the wait, so it needs no alive test. The reference catches a dialog that
// was destroyed before this coroutine resumed; the caller then gets null.
Engine::Task<UI::DialogLayer*> LayerHandler::ShowSimpleDialog(std::string message) {
    Engine::ObjectRef<UI::DialogLayer> dialog;
    {
        Engine::Task<UI::DialogLayer*> adding = AddDialog(LayerType::Front);
        dialog = co_await adding;
    }
    UI::DialogLayer* shown = dialog.Get();
    if (!shown || shown->Closed()) co_return nullptr;
    // The body comes first because AddBody clears the buttons.
    shown->AddBody(message).AddPositiveButton("OK");
    co_return shown;
}

// ---- top toast

Engine::Task<UI::TopToastLayer*> LayerHandler::AddTopToast(std::string message, float closeSec,
                                                           Engine::CancellationToken ct) {
    return AddTopToastCore(alive_, this, std::move(message), closeSec, ct);
}

Engine::Task<UI::TopToastLayer*> LayerHandler::AddTopToastCore(std::shared_ptr<bool> alive, LayerHandler* self,
                                                              std::string message, float closeSec,
                                                              Engine::CancellationToken ct) {
    // The toast shown, or shown next, says it already.
    if (!self->topToastQueue.empty() && self->topToastQueue.front()->Message == message) co_return nullptr;
    // Either the caller's token or ClearToast cancels this source, so one token covers both ways
    // to end the request.
    auto source = std::make_shared<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({ct, self->toastCts->Token()}));
    const Engine::CancellationToken token = source->Token();
    auto entry = std::make_shared<TopToastParam>(TopToastParam{message, token, false});
    self->topToastQueue.push_back(entry);

    // The own entry is already in the queue, so a size of 1 means that nothing is ahead and the
    // toast can open now.
    if (self->topToastQueue.size() >= 2) {
        while (true) {
            if (self->topToastQueue.empty()) co_return nullptr;
            if (self->topToastQueue.front() == entry) break;
            // Waits for the current head, then looks again. With A, B and C queued, both B and C
            // wait for A; when A closes, B finds itself in front and leaves the loop, while C
            // takes B as its new head. The shared pointer keeps the head readable after it has
            // left the queue.
            std::shared_ptr<TopToastParam> head = self->topToastQueue.front();
            Engine::Task<void> waiting = Engine::Tasks::WaitUntil([head] { return head->IsClosed; }, token);
            try {
                co_await waiting;
            } catch (...) {
                // A request given up while it waits leaves the queue at once.
                if (*alive) self->DropTopToast(entry);
                throw;
            }
            if (!*alive) co_return nullptr;
        }
    }

    // The entry stays at the front while its toast loads and shows; that is what holds the later
    // requests back. Each way out from here on must therefore advance the queue.
    Engine::Task<UI::TopToastLayer*> adding = self->AddAsync<UI::TopToastLayer>(LayerType::Front, SubLayerType::TopToast);
    UI::TopToastLayer* toast = nullptr;
    try {
        toast = co_await adding;
    } catch (...) {
        // The queue goes on without it.
        if (*alive) self->AdvanceTopToast(entry);
        throw;
    }
    if (!*alive) co_return nullptr;
    // No toast means no close event that could advance the queue, so it is done here.
    if (!toast) {
        self->AdvanceTopToast(entry);
        co_return nullptr;
    }
    // The queue moves on once the toast's close has ended (or it went without one); the
    // subscriptions keep the request's token source for the toast's life.
    auto advance = [alive, self, entry, source](auto&&...) {
        if (*alive) self->AdvanceTopToast(entry);
    };
    Engine::TakeUntilDestroy(toast->ClosingObservable().Where([](bool closing) { return !closing; }).Take(1), *toast)
        .Subscribe(advance);
    toast->OnDestroyAsObservable().Subscribe(advance);
    Engine::ObjectRef<UI::TopToastLayer> ref(toast);
    // Cancelling the request closes the toast at once (now, when it already is).
    token.Register([ref] {
             if (UI::TopToastLayer* shown = ref.Get()) shown->Dispose();
         })
        .Release();
    // The registration above may have closed the toast on the spot; it is then returned as it is,
    // without time or text.
    if (toast->Closed()) co_return toast;
    toast->SetCloseTime(closeSec);
    toast->SetMessage(message);
    co_return toast;
}

// Takes the entry off the front and wakes the requests that wait for it. An entry that is not in
// front is ignored, which makes repeated calls harmless and keeps a late one from removing the
// next toast.
void LayerHandler::AdvanceTopToast(const std::shared_ptr<TopToastParam>& entry) {
    if (topToastQueue.empty() || topToastQueue.front() != entry) return;
    topToastQueue.pop_front();
    entry->IsClosed = true;
    // Requests cancelled while they waited would never show: they leave with it.
    while (!topToastQueue.empty() && topToastQueue.front()->CancellationToken.IsCancellationRequested()) {
        topToastQueue.front()->IsClosed = true;
        topToastQueue.pop_front();
    }
}

Engine::Task<UI::BottomToastLayer*> LayerHandler::AddBottomToast(std::string message, float closeSec,
                                                                 Engine::CancellationToken ct) {
    return AddBottomToastCore(alive_, this, std::move(message), closeSec, ct);
}

// Does not wait for earlier toasts and does not compare messages. The linked source lets the
// caller's token or ClearToast close the toast, as for a top toast.
Engine::Task<UI::BottomToastLayer*> LayerHandler::AddBottomToastCore(std::shared_ptr<bool> alive, LayerHandler* self,
                                                                     std::string message, float closeSec,
                                                                     Engine::CancellationToken ct) {
    auto source = std::make_shared<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({ct, self->toastCts->Token()}));
    const Engine::CancellationToken token = source->Token();
    Engine::Task<UI::BottomToastLayer*> adding =
        self->AddAsync<UI::BottomToastLayer>(LayerType::Front, SubLayerType::BottomToast);
    UI::BottomToastLayer* toast = co_await adding;
    if (!*alive || !toast) co_return toast;
    Engine::ObjectRef<UI::BottomToastLayer> ref(toast);
    // The toast is handed both the source and the registration, since nothing in this coroutine
    // keeps them once it ends.
    toast->BindRequest(source, token.Register([ref] {
        if (UI::BottomToastLayer* shown = ref.Get()) shown->Dispose();
    }));
    // A token cancelled before this point has already closed the toast through the callback.
    if (toast->Closed()) co_return toast;
    toast->SetCloseTime(closeSec);
    toast->SetMessage(message);
    co_return toast;
}

// Removes a request that was given up. In front it has to go through AdvanceTopToast, which also
// clears cancelled requests behind it; farther back it can simply be erased, because the others
// watch the head. An entry already taken out, for example by ClearToast, is not found and nothing
// happens.
void LayerHandler::DropTopToast(const std::shared_ptr<TopToastParam>& entry) {
    if (!topToastQueue.empty() && topToastQueue.front() == entry) {
        AdvanceTopToast(entry);
        return;
    }
    auto found = std::find(topToastQueue.begin(), topToastQueue.end(), entry);
    if (found == topToastQueue.end()) return;
    topToastQueue.erase(found);
    entry->IsClosed = true;
}

// Ends the shown and the waiting toasts. The new source and the empty queue are in place before
// the cancel, because cancelling runs callbacks that can come back into this class: a toast
// requested from one of them joins the new source and is not cancelled with the old ones.
void LayerHandler::ClearToast() {
    auto cancelled = std::move(toastCts);
    toastCts = std::make_unique<Engine::CancellationTokenSource>();
    auto entries = std::move(topToastQueue);
    topToastQueue.clear();
    // Waiting requests hold their head entry by pointer, so emptying the queue alone would not
    // tell them that it is over.
    for (const auto& entry : entries) entry->IsClosed = true;
    cancelled->Cancel();
}

// ---- the local content download's screens

namespace {

// The open download screen, while it lives.
class AssetDownloadHandle final : public ILocalAssetLayer::IAssetDownload {
public:
    explicit AssetDownloadHandle(UI::Asset::AssetDownload* screen) : screen_(screen) {}

    void Setup(std::shared_ptr<Brivel::Asset::IProgress> progress) override {
        if (UI::Asset::AssetDownload* screen = screen_.Get(); screen && !screen->Closed()) {
            screen->Setup(std::move(progress));
        } else if (progress) {
            // The gauge would have disposed the progress when it closed. With no screen to take it
            // over, that falls to the handle.
            progress->Dispose();
        }
    }
    void Close() override {
        // Dispose ends the screen at once, where Close(false) would go through the ordinary close.
        if (UI::Asset::AssetDownload* screen = screen_.Get(); screen && !screen->Closed()) screen->Dispose();
    }

private:
    Engine::ObjectRef<UI::Asset::AssetDownload> screen_;
};

// A common dialog, while it lives; once it is gone its button stream is the one it ended with.
class DialogHandle final : public ILocalAssetLayer::IDialog {
public:
    // Reads the dialog right away, so it must not be null; AddDialogOf checks that. The stream is
    // taken now because ButtonObs must still answer after the dialog is gone. The setters then do
    // nothing, but still return the handle so that chained calls go on.
    explicit DialogHandle(UI::DialogLayer* dialog) : dialog_(dialog), buttons_(dialog->ButtonObs()) {}

    IDialog& AddTitle(const std::string& text) override {
        if (UI::DialogLayer* dialog = dialog_.Get()) dialog->AddTitle(text);
        return *this;
    }
    IDialog& AddBody(const std::string& text) override {
        if (UI::DialogLayer* dialog = dialog_.Get()) dialog->AddBody(text);
        return *this;
    }
    IDialog& AddPositiveButton(const std::string& label) override {
        if (UI::DialogLayer* dialog = dialog_.Get()) dialog->AddPositiveButton(label);
        return *this;
    }
    IDialog& SetupTwoButton(const std::string& okText, const std::string& ngText) override {
        if (UI::DialogLayer* dialog = dialog_.Get()) dialog->SetupTwoButton(okText, ngText);
        return *this;
    }
    Engine::Rx::Observable<std::int32_t> ButtonObs() const override { return buttons_; }

private:
    Engine::ObjectRef<UI::DialogLayer> dialog_;
    Engine::Rx::Observable<std::int32_t> buttons_;
};

// self is used only to start the opening and not after the wait, so no alive flag is passed. Each
// call makes a new handle, and several handles can refer to the same screen.
Engine::Task<std::shared_ptr<ILocalAssetLayer::IAssetDownload>> AddAssetDownloadOf(LayerHandler* self) {
    Engine::Task<UI::Asset::AssetDownload*> adding =
        self->AddAsync<UI::Asset::AssetDownload>(LayerType::System, SubLayerType::AssetDownload);
    UI::Asset::AssetDownload* screen = co_await adding;
    if (!screen) co_return nullptr;
    co_return std::make_shared<AssetDownloadHandle>(screen);
}

Engine::Task<std::shared_ptr<ILocalAssetLayer::IDialog>> AddDialogOf(LayerHandler* self, LayerType layer) {
    Engine::Task<UI::DialogLayer*> adding = self->AddDialog(layer);
    UI::DialogLayer* dialog = co_await adding;
    if (!dialog) co_return nullptr;
    co_return std::make_shared<DialogHandle>(dialog);
}

}  // namespace

Engine::Task<std::shared_ptr<ILocalAssetLayer::IAssetDownload>> LayerHandler::AddAssetDownloadAsync() {
    return AddAssetDownloadOf(this);
}

Engine::Task<std::shared_ptr<ILocalAssetLayer::IDialog>> LayerHandler::AddDialogAsync(LayerType layer) {
    return AddDialogOf(this, layer);
}

Engine::Task<UI::RewardEarnAnimationLayer*> LayerHandler::ShowRewardEarnAnimationIfNeeded(
    Engine::Decimal prevPrimaryCoin, std::int32_t prevTicketCount,
    std::vector<std::shared_ptr<UserItemData>> itemDataArray) {
    // Without items no screen is opened, and the caller gets null from a task that has already
    // finished.
    if (itemDataArray.empty()) return Engine::Tasks::FromResult(static_cast<UI::RewardEarnAnimationLayer*>(nullptr));
    return ShowRewardEarnCore(alive_, this, prevPrimaryCoin, prevTicketCount, std::move(itemDataArray));
}

Engine::Task<UI::RewardEarnAnimationLayer*> LayerHandler::ShowRewardEarnCore(
    std::shared_ptr<bool> alive, LayerHandler* self, Engine::Decimal prevPrimaryCoin, std::int32_t prevTicketCount,
    std::vector<std::shared_ptr<UserItemData>> itemDataArray) {
    // Counted before the new screen is added, so it does not count itself. With two reward screens
    // open, the new one gets 2; screens that are already closed do not count.
    int open = 0;
    for (UI::RewardEarnAnimationLayer* layer :
         self->GetAll<UI::RewardEarnAnimationLayer>(LayerType::Front, SubLayerType::RewardEarnAnimationLayer))
        if (!layer->Closed()) ++open;
    Engine::Task<UI::RewardEarnAnimationLayer*> adding = self->AddOverlappingAsync<UI::RewardEarnAnimationLayer>(
        LayerType::Front, SubLayerType::RewardEarnAnimationLayer);
    UI::RewardEarnAnimationLayer* layer = co_await adding;
    if (!*alive || !layer) co_return nullptr;
    // The list was moved into this coroutine's own parameter, so it is still valid after the wait
    // and can be passed on without a copy.
    layer->Setup(std::move(itemDataArray), prevPrimaryCoin, prevTicketCount);
    layer->ToLowerRewardRoot(open);
    co_return layer;
}

}  // namespace Tamsine
