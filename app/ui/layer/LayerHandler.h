#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/IFadeHandler.h"
#include "app/ui/layer/ILocalAssetLayer.h"
#include "app/ui/layer/SubLayerSourceRepository.h"
#include "engine/core/Color.h"
#include "engine/core/Decimal.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/ui/LayerHandler.h"
#include "framework/ui/SafeAreaSize.h"

namespace Engine {
class Camera;
class Canvas;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Tamsine {

class UIConfiguration;
class UserItemData;

namespace UI {
class BottomToastLayer;
class ConnectingLayer;
class DialogLayer;
class FadeLayer;
class RewardEarnAnimationLayer;
class TopToastLayer;
}  // namespace UI

// The app's screen facade over the framework's layer stack: one canvas per layer, screens opened
// from the template registered at their kind's path, three rules for a kind that is open already,
// the counted loading indicator, the scene curtain, the common dialog and the queued top toast.
// One lives for the whole process; main thread only. Screens opened through it that are still
// loading their template when it goes complete with null.
class LayerHandler final : public IFadeHandler, public ILocalAssetLayer {
public:
    using Handler = Brivel::UI::LayerHandler<LayerType, SubLayerType, UI::ExButton>;

    // One queued top-toast request.
    struct TopToastParam {
        std::string Message;
        Engine::CancellationToken CancellationToken;
        // Set when the entry leaves the queue.
        bool IsClosed = false;
    };

    // Builds the layers Back to System (and Debug when `debug`) under `canvasRoot`, as overlay
    // canvases or as camera canvases over one UI camera, as the configuration's render mode says;
    // NotSupportedException for world space. Registers the built-in system templates that are not
    // registered yet, and starts the native text service. Screen templates stay cached: those of
    // the configuration's fixed kinds all, the others ten at a time (and developer screens in a
    // develop build).
    LayerHandler(Engine::Transform* canvasRoot, const UIConfiguration& config, bool debug);
    ~LayerHandler() override;
    LayerHandler(const LayerHandler&) = delete;
    LayerHandler& operator=(const LayerHandler&) = delete;

    // Ends the native text service, then cancels every toast.
    void Dispose();

    Handler& handler() { return *handler_; }
    Engine::Vector2 DefaultResolution() const { return handler_->DefaultResolution(); }
    // Width and height of the System layer's canvas.
    Engine::Vector2 RealCanvasSize() const;
    // The System layer's canvas rectangle; null before it exists.
    Engine::RectTransform* RealCanvasRect() const;
    Brivel::UI::SafeAreaSize SafeAreaSize() const { return handler_->SafeAreaSize(); }
    // Back, Middle, Front, Curtain, System.
    const std::vector<LayerType>& LayerTypes() const;
    Engine::RectTransform* GetCanvasTransform(LayerType layer) const { return handler_->GetCanvasTransform(layer); }
    Engine::RectTransform* GetContentTransform(LayerType layer) const { return handler_->GetContentTransform(layer); }
    // The UI camera of camera render mode; null in overlay mode.
    Engine::Camera* CanvasCamera() const;
    // The camera GetOrCreateCamera hands out from now on (null: a new one on next need).
    void SetCanvasCamera(Engine::Camera* camera);
    // Where the screens' templates come from.
    SubLayerSourceRepository& repository() { return *repository_; }

    // The Scene layer: a world-space canvas under `sceneObj` of the screen's resolution, drawn by
    // `camera` with that sorting order and plane distance, then sized to `rectSize`, scaled by
    // (scale.x, scale.y, 0) and placed at the world position. Returns its canvas.
    Engine::Canvas* AddSceneLayer(Engine::GameObject* sceneObj, Engine::Camera* camera, int sortOrder,
                                  int planeDistance, Engine::Vector2 rectSize, Engine::Vector2 scale,
                                  Engine::Vector3 position);
    // Takes the Scene layer away with its screens, forced, not awaited.
    void RemoveSceneLayer();

    // ---- opening, finding and closing screens
    //
    // A zero curtain colour means the stack's default. A screen given a container is force-closed
    // when the container is disposed (or is gone by the time the screen opens).

    // An open screen of the kind on the layer is moved to the front and returned as it is;
    // otherwise a new one opens.
    template <class T>
    Engine::Task<T*> AddAsync(LayerType layer, SubLayerType subLayer, Engine::Color curtainColor = {},
                              std::shared_ptr<Engine::CompositeDisposable> container = nullptr);
    // A new screen only when none of the kind is open on the layer; null (and nothing changes)
    // when one is.
    template <class T>
    Engine::Task<T*> AddFirstAsync(LayerType layer, SubLayerType subLayer, Engine::Color curtainColor = {},
                                   std::shared_ptr<Engine::CompositeDisposable> container = nullptr);
    template <class T>
    Engine::Task<T*> AddFirstAsync(LayerType layer, SubLayerType subLayer,
                                   std::shared_ptr<Engine::CompositeDisposable> container) {
        return AddFirstAsync<T>(layer, subLayer, Engine::Color{}, std::move(container));
    }
    // Always a further screen.
    template <class T>
    Engine::Task<T*> AddOverlappingAsync(LayerType layer, SubLayerType subLayer, Engine::Color curtainColor = {},
                                         std::shared_ptr<Engine::CompositeDisposable> container = nullptr);

    // The topmost screen of the kind on the layer, or null.
    template <class T>
    T* GetFirst(LayerType layer, SubLayerType subLayer) {
        return handler_->template GetFirst<T>(layer, subLayer);
    }
    // The first hit of GetFirst over LayerTypes(), in their order.
    template <class T>
    T* GetFirst(SubLayerType subLayer) {
        for (LayerType layer : LayerTypes())
            if (T* found = GetFirst<T>(layer, subLayer)) return found;
        return nullptr;
    }
    // Every screen of the kind on the layer, from the top down.
    template <class T>
    std::vector<T*> GetAll(LayerType layer, SubLayerType subLayer) {
        std::vector<T*> all;
        for (T* screen : handler_->template Get<T>(layer, subLayer)) all.push_back(screen);
        return all;
    }
    bool Exists(LayerType layer, SubLayerType subLayer) override { return handler_->Exists(layer, subLayer); }
    // On any of LayerTypes().
    bool Exists(SubLayerType subLayer);

    // Closes the topmost screen of each kind on the layer (with their closing transitions unless
    // forced) and waits for them.
    Engine::Task<void> RemoveAsync(LayerType layer, std::vector<SubLayerType> subLayerTypes) {
        return RemoveAsync(false, layer, std::move(subLayerTypes));
    }
    Engine::Task<void> RemoveAsync(bool force, LayerType layer, std::vector<SubLayerType> subLayerTypes);
    // The forced removal, not awaited.
    void ForceRemove(LayerType layer, std::vector<SubLayerType> subLayerTypes);
    // Every screen of the layer, forced, not awaited.
    void Clear(LayerType layer);

    // ---- curtain, loading and touch

    bool ExistsCurtain(LayerType layerType = LayerType::Curtain) override;
    Engine::Task<UI::FadeLayer*> AddCurtainAsync(LayerType layerType = LayerType::Curtain) override;
    bool ExistLoading() override;
    Engine::Task<void> OpenLoadingAsync() override;
    void CloseLoading() override;
    Engine::Disposable LoadingScope() override;
    // Hides the shown indicator (the count stays) until disposed, then shows it again if it is
    // still up.
    Engine::Disposable LoadingPushScope();
    Engine::Disposable HitDisableScope(std::vector<LayerType> types) override;
    // The layer's counted touch mask.
    void SetLayerHitEnable(bool enable, LayerType layer);
    void SetLayerHitEnable(bool enable, const std::vector<LayerType>& layers);
    // Drops the layer's touch mask count.
    void ResetLayerHitEnable(LayerType layer);
    // The same for every layer, in declaration order.
    void ResetLayerHitEnable();
    // Open loading requests; never below 0.
    std::int32_t LoadingCount() const { return connectingStack; }
    // Told true when the first loading request opens and false when the last one closes (tools
    // and tests); empty removes it.
    void SetLoadingObserver(std::function<void(bool)> observer) { loadingObserver = std::move(observer); }

    // ---- dialogs and toasts

    // A further common dialog on the layer, even over an open one; announced on DialogAddObservable.
    // Given a container, it goes when the container is disposed, as the screens above.
    Engine::Task<UI::DialogLayer*> AddDialog(LayerType layer = LayerType::Front,
                                             std::shared_ptr<Engine::CompositeDisposable> container = nullptr);
    // A dialog on the Front layer with the body `message` and one button "OK"; null when no dialog
    // could be shown.
    Engine::Task<UI::DialogLayer*> ShowSimpleDialog(std::string message);
    // The closing stream of every dialog opened through AddDialog, as it opens.
    Engine::Rx::Observable<Engine::Rx::Observable<bool>> DialogAddObservable() const { return dialogAddSubject; }

    // Shows a message toast at the top of the Front layer for `closeSec` seconds. One is on screen
    // at a time, first come first served, each once the one before has closed; null at once when
    // the toast shown (or shown next) says the same. A request cancelled (by `ct` or ClearToast)
    // while it waits ends cancelled.
    Engine::Task<UI::TopToastLayer*> AddTopToast(std::string message, float closeSec = 1.5f,
                                                 Engine::CancellationToken ct = {});
    // Closes every shown toast at once, ends every waiting request cancelled and empties the queue.
    void ClearToast();
    // Shows the message at the bottom of the Front layer for `closeSec` seconds, not queued: a
    // bottom toast on screen is reused, takes the message and restarts its timer.
    Engine::Task<UI::BottomToastLayer*> AddBottomToast(std::string message, float closeSec = 1.5f,
                                                       Engine::CancellationToken ct = {});
    std::size_t TopToastQueueCount() const { return topToastQueue.size(); }

    // A further reward layer on the Front layer, set up with the balances from before the reward
    // and its rows below those of the reward layers open; null (and nothing opens) without items.
    // The caller starts its animation with the new balances.
    Engine::Task<UI::RewardEarnAnimationLayer*> ShowRewardEarnAnimationIfNeeded(
        Engine::Decimal prevPrimaryCoin, std::int32_t prevTicketCount,
        std::vector<std::shared_ptr<UserItemData>> itemDataArray);

    // ---- the local content download's screens

    Engine::Task<std::shared_ptr<IAssetDownload>> AddAssetDownloadAsync() override;
    Engine::Task<std::shared_ptr<IDialog>> AddDialogAsync(LayerType layer) override;

    // ---- back key

    // Gives the back key to the topmost screen that takes it; true when one did (also while the
    // back key is ignored or the stack is busy).
    bool OnBack() { return handler_->OnBack(); }
    void SetIgnoreBack(bool ignore) { handler_->SetIgnoreBackKey(ignore); }
    // Shows or hides the screens of the Back, Middle and Front layers, sparing the kinds given.
    void SetActiveLayer(bool active, const std::vector<SubLayerType>& ignoreKeys);
    void ClearNativeText() { handler_->ClearNativeText(); }

private:
    using SharedContainer = std::shared_ptr<Engine::CompositeDisposable>;

    template <class T>
    Engine::Task<T*> Open(LayerType layer, SubLayerType subLayer, bool overlap, Engine::Color curtainColor,
                          SharedContainer container);
    template <class T>
    T* FindOpen(LayerType layer, SubLayerType subLayer);
    // Adds the screen to the container, or force-closes it when the container is gone.
    static void HandOver(AbstractSubLayer* screen, const std::weak_ptr<Engine::CompositeDisposable>& container,
                         bool wanted);
    Engine::Color CurtainColorOrDefault(Engine::Color color) const;
    Engine::Camera* GetOrCreateCamera(Engine::Transform* parent, float farClip);
    static Engine::Task<UI::DialogLayer*> AddDialogCore(std::shared_ptr<bool> alive, LayerHandler* self,
                                                        LayerType layer, SharedContainer container);
    static Engine::Task<void> OpenLoadingCore(std::shared_ptr<bool> alive, LayerHandler* self);
    void TellLoading(bool open);
    static Engine::Task<UI::TopToastLayer*> AddTopToastCore(std::shared_ptr<bool> alive, LayerHandler* self,
                                                           std::string message, float closeSec,
                                                           Engine::CancellationToken ct);
    static Engine::Task<UI::RewardEarnAnimationLayer*> ShowRewardEarnCore(
        std::shared_ptr<bool> alive, LayerHandler* self, Engine::Decimal prevPrimaryCoin, std::int32_t prevTicketCount,
        std::vector<std::shared_ptr<UserItemData>> itemDataArray);
    static Engine::Task<UI::BottomToastLayer*> AddBottomToastCore(std::shared_ptr<bool> alive, LayerHandler* self,
                                                                 std::string message, float closeSec,
                                                                 Engine::CancellationToken ct);
    // Takes `entry` off the head (when it is the head) and with it every following entry whose
    // request was cancelled while it waited.
    void AdvanceTopToast(const std::shared_ptr<TopToastParam>& entry);
    // Takes a request that was given up off the queue, wherever it stands.
    void DropTopToast(const std::shared_ptr<TopToastParam>& entry);

    std::unique_ptr<Handler> handler_;
    std::unique_ptr<SubLayerSourceRepository> repository_;
    Engine::Rx::Subject<Engine::Rx::Observable<bool>> dialogAddSubject;
    Engine::ObjectRef<Engine::Camera> canvasCamera;
    std::int32_t connectingStack = 0;
    std::function<void(bool)> loadingObserver;
    Engine::ObjectRef<UI::ConnectingLayer> connecting;
    std::unique_ptr<Engine::CancellationTokenSource> toastCts;
    std::deque<std::shared_ptr<TopToastParam>> topToastQueue;
    // Read by awaits that may resume after the facade is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// ---- implementation

template <class T>
T* LayerHandler::FindOpen(LayerType layer, SubLayerType subLayer) {
    T* found = handler_->template GetFirst<T>(layer, subLayer);
    return found && !found->Closed() ? found : nullptr;
}

// A layer that was never built fails the returned task, as the opening itself would.
template <class T>
Engine::Task<T*> LayerHandler::AddAsync(LayerType layer, SubLayerType subLayer, Engine::Color curtainColor,
                                        SharedContainer container) {
    try {
        if (T* open = FindOpen<T>(layer, subLayer)) {
            handler_->MoveFront(layer, open);
            return Engine::Tasks::FromResult(open);
        }
    } catch (...) {
        return Engine::Tasks::FromException<T*>(std::current_exception());
    }
    return Open<T>(layer, subLayer, false, curtainColor, std::move(container));
}

template <class T>
Engine::Task<T*> LayerHandler::AddFirstAsync(LayerType layer, SubLayerType subLayer, Engine::Color curtainColor,
                                             SharedContainer container) {
    try {
        if (FindOpen<T>(layer, subLayer)) return Engine::Tasks::FromResult(static_cast<T*>(nullptr));
    } catch (...) {
        return Engine::Tasks::FromException<T*>(std::current_exception());
    }
    return Open<T>(layer, subLayer, false, curtainColor, std::move(container));
}

template <class T>
Engine::Task<T*> LayerHandler::AddOverlappingAsync(LayerType layer, SubLayerType subLayer, Engine::Color curtainColor,
                                                   SharedContainer container) {
    return Open<T>(layer, subLayer, true, curtainColor, std::move(container));
}

template <class T>
Engine::Task<T*> LayerHandler::Open(LayerType layer, SubLayerType subLayer, bool overlap, Engine::Color curtainColor,
                                    SharedContainer container) {
    static_assert(std::is_base_of_v<AbstractSubLayer, T>, "an app screen derives from Tamsine::AbstractSubLayer");
    const bool wantsContainer = container != nullptr;
    std::weak_ptr<Engine::CompositeDisposable> weakContainer = container;
    container.reset();
    std::shared_ptr<bool> alive = alive_;
    Engine::Task<Engine::Template<T>> loading = repository_->template GetAsync<T>(subLayer);
    Engine::Template<T> source = co_await loading;
    if (!*alive) co_return nullptr;
    T* screen = handler_->template Add<T>(layer, subLayer, source, overlap, CurtainColorOrDefault(curtainColor));
    HandOver(screen, weakContainer, wantsContainer);
    co_return screen;
}

}  // namespace Tamsine
