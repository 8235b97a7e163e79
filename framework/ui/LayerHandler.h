#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/core/IndexCounter.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/AbstractSubLayer.h"
#include "framework/ui/ExpansionDirection.h"
#include "framework/ui/Fader.h"
#include "framework/ui/ICurtainButtonDecorator.h"
#include "framework/ui/ILayerOperator.h"
#include "framework/ui/Layer.h"
#include "framework/ui/SafeAreaHandler.h"
#include "framework/ui/SafeAreaSize.h"
#include "framework/ui/SubLayerList.h"

namespace Engine {
class Camera;
class Component;
class Transform;
}  // namespace Engine

namespace Brivel::UI {

namespace Detail {

// Writes "[LayerHandler] <what> failed: <message>" to the debug log as an error.
void LogLayerHandlerFailure(const std::string& what, const std::exception_ptr& error);
// The safe area as the screen reports it now.
SafeAreaHandler CurrentSafeArea(Engine::Vector2 canvasSize);
// Starts the native text service three frames from now with `canvasSize`, then ticks it every
// `updateIntervalFrame` frames until `bound` is destroyed (or the returned handle is disposed).
Engine::Disposable StartNativeText(Engine::Vector2 canvasSize, int updateIntervalFrame, Engine::Transform* bound);
bool NativeTextInitialized();
void ClearNativeText();
void DisposeNativeText();

}  // namespace Detail

// The screen stack: layers (canvases with their own sorting order), on each a bottom-to-top list
// of sub-layers (screens, dialogs, toasts, overlays) built from screen templates. It keeps their
// drawing order in step with the lists, tells each sub-layer whether something full-screen covers
// it, places one shared curtain directly behind the topmost sub-layer that asks for one, routes the
// back key and taps on the curtain from the top down, masks touches per layer, applies the safe
// area to chosen layers and starts the native text service.
//
// Layers are ordered by their sorting order, never by the key's value; every top-down walk runs
// from the highest sorting order down and within a layer from the top entry down. Messages of the
// errors it raises begin "[LayerHandler] ". Main thread only. The stack must outlive the sub-layers
// it added (in the app it lives as long as the process).
template <class TLayerKey, class TSubKey, class TButton = Engine::Button>
class LayerHandler final : public ILayerOperator<TLayerKey, TSubKey> {
    static_assert(std::is_base_of_v<Engine::Button, TButton>, "the curtain's button derives from Engine::Button");

public:
    using SubLayer = AbstractSubLayer<TLayerKey, TSubKey>;
    using LayerType = Layer<TLayerKey, TSubKey>;

    // With a decorator that leaves the curtain's button alone.
    LayerHandler(Engine::Vector2 defaultResolution, Engine::Transform* parent, Engine::Color defaultCurtainColor)
        : LayerHandler(defaultResolution, parent, defaultCurtainColor,
                       std::make_shared<CurtainButtonDecorator<TButton>>()) {}
    // The safe area is measured now, from the screen as it is at this moment.
    LayerHandler(Engine::Vector2 defaultResolution, Engine::Transform* parent, Engine::Color defaultCurtainColor,
                 std::shared_ptr<ICurtainButtonDecorator<TButton>> decorator)
        : safeAreaHandler(Detail::CurrentSafeArea(defaultResolution)),
          defaultParent(parent),
          decorator(decorator ? std::move(decorator) : std::make_shared<CurtainButtonDecorator<TButton>>()),
          defaultCurtainColor_(defaultCurtainColor),
          defaultResolution_(defaultResolution) {}
    // A decorator written for a base class of the curtain's button.
    template <class Base>
        requires(std::derived_from<TButton, Base> && !std::same_as<TButton, Base>)
    LayerHandler(Engine::Vector2 defaultResolution, Engine::Transform* parent, Engine::Color defaultCurtainColor,
                 std::shared_ptr<ICurtainButtonDecorator<Base>> decorator)
        : LayerHandler(defaultResolution, parent, defaultCurtainColor,
                       std::make_shared<CurtainButtonDecoratorAdapter<TButton, Base>>(std::move(decorator))) {}

    LayerHandler(const LayerHandler&) = delete;
    LayerHandler& operator=(const LayerHandler&) = delete;

    // Removals still under way stop touching the stack; sub-layers left on it find no stack any more.
    ~LayerHandler() override {
        *alive_ = false;
        nativeTextUpdate.Dispose();
        for (auto& [id, watch] : destroyWatches) watch.Dispose();
        // Listed sub-layers and those still closing alike: everything under the content areas.
        for (auto& [key, layer] : layers) {
            for (const auto& entry : layer->List().SubLayers())
                if (auto* subLayer = entry.Get()) subLayer->ForgetOperator();
            if (auto* content = layer->ContentRoot())
                for (Engine::Transform* child : content->children())
                    if (auto* subLayer = child->GetComponent<SubLayer>()) subLayer->ForgetOperator();
        }
    }

    // Ends the native text service, and nothing else.
    void Dispose() { Detail::DisposeNativeText(); }
    // Unless the native text service runs already: starts it three frames from now with
    // DefaultResolution(), then ticks it every `updateIntervalFrame` frames while the default
    // parent's object exists. ArgumentOutOfRangeException below 1.
    void InitializeNativeText(int updateIntervalFrame) {
        if (updateIntervalFrame < 1)
            throw Engine::ArgumentOutOfRangeException("updateIntervalFrame", "[LayerHandler] the interval is at least one frame.");
        if (Detail::NativeTextInitialized() || !nativeTextUpdate.IsEmpty()) return;
        nativeTextUpdate = Detail::StartNativeText(defaultResolution_, updateIntervalFrame, defaultParent.Get());
    }
    void ClearNativeText() { Detail::ClearNativeText(); }

    // The safe-area insets in canvas units.
    Brivel::UI::SafeAreaSize SafeAreaSize() const { return safeAreaHandler.SafeAreaSize(); }
    // While set, the back key and curtain taps are swallowed.
    bool IgnoreBackKey() const { return ignoreBackKey_; }
    void SetIgnoreBackKey(bool value) { ignoreBackKey_ = value; }
    // The kind of each new sub-layer once its opening has ended.
    Engine::Rx::Observable<TSubKey> AddObservable() const { return addSubject; }
    // The kind of each sub-layer as it is taken off its layer.
    Engine::Rx::Observable<TSubKey> RemoveObservable() const { return removeSubject; }
    Engine::Color defaultCurtainColor() const { return defaultCurtainColor_; }
    Engine::Vector2 DefaultResolution() const { return defaultResolution_; }

    // ---- layers

    void AddScreenSpaceOverlayLayer(TLayerKey layerType, int sortingOrder, bool safeArea) {
        AddLayer(layerType, defaultParent.Get(), Engine::RenderMode::ScreenSpaceOverlay, sortingOrder,
                 defaultResolution_, safeArea, nullptr, 0);
    }
    void AddScreenSpaceCameraLayer(TLayerKey layerType, Engine::Camera* uiCamera, int sortingOrder, int placeDistance,
                                   bool safeArea) {
        AddLayer(layerType, defaultParent.Get(), Engine::RenderMode::ScreenSpaceCamera, sortingOrder,
                 defaultResolution_, safeArea, uiCamera, placeDistance);
    }
    // A world-space layer never follows the safe area.
    void AddWorldSpaceLayer(TLayerKey layerType, Engine::Transform* canvasRoot, Engine::Vector2 resolution,
                            Engine::Camera* camera, int sortingOrder, int planeDistance) {
        AddLayer(layerType, canvasRoot, Engine::RenderMode::WorldSpace, sortingOrder, resolution, false, camera,
                 planeDistance);
    }

    // Closes every sub-layer of the layer, then destroys its canvas; its key and sorting order are
    // free again. Nothing for a key without layer.
    Engine::Task<void> RemoveLayer(TLayerKey layerType, bool force) {
        if (!FindLayer(layerType)) co_return;
        auto alive = alive_;
        co_await RemoveAll(layerType, force);
        if (!*alive) co_return;
        auto it = FindLayerEntry(layerType);
        if (it == layers.end()) co_return;
        it->second->Dispose();
        layers.erase(it);
        for (auto order = layerOrder.begin(); order != layerOrder.end(); ++order) {
            if (order->second == layerType) {
                layerOrder.erase(order);
                break;
            }
        }
    }

    void UpdateLayerRenderType(Engine::RenderMode renderMode) {
        for (auto& [key, layer] : layers) SetRenderMode(*layer, renderMode);
    }
    void UpdateLayerRenderType(TLayerKey layerType, Engine::RenderMode renderMode) {
        if (auto* layer = FindLayer(layerType)) SetRenderMode(*layer, renderMode);
    }

    // Null for a key without layer.
    Engine::RectTransform* GetContentTransform(TLayerKey key) const {
        auto* layer = FindLayer(key);
        return layer ? layer->ContentRoot() : nullptr;
    }
    Engine::RectTransform* GetCanvasTransform(TLayerKey key) const {
        auto* layer = FindLayer(key);
        auto* root = layer ? layer->CanvasRoot() : nullptr;
        return root ? static_cast<Engine::RectTransform*>(root->transform()) : nullptr;
    }

    // Shows or hides every sub-layer of the layer whose kind is not in `ignoreKeys`.
    // KeyNotFoundException for a key without layer.
    void SetActiveLayer(bool active, TLayerKey key, const std::vector<TSubKey>& ignoreKeys) {
        LayerAt(key).SetActiveLayer(active, ignoreKeys);
    }
    bool IsActiveLayer(TLayerKey key) const { return LayerAt(key).ActiveCanvas(); }

    // ---- sub-layers

    template <class T>
    T* Add(TLayerKey layerType, TSubKey key, const Engine::Template<T>& screenTemplate, bool overlap) {
        return Add<T>(layerType, key, screenTemplate, overlap, defaultCurtainColor_);
    }
    // Without `overlap`, a sub-layer of the kind already on the layer is moved on top and returned
    // (InvalidCastException when it is not a T). Otherwise the template is built on top of the layer
    // and returned while its opening still runs; the add stream publishes `key` once the opening
    // has ended. A missing template throws ArgumentException.
    template <class T>
    T* Add(TLayerKey layerType, TSubKey key, const Engine::Template<T>& screenTemplate, bool overlap,
           Engine::Color curtainColor) {
        static_assert(std::is_base_of_v<SubLayer, T>, "a sub-layer derives from AbstractSubLayer");
        auto& layer = GetLayer(layerType);
        if (!overlap) {
            if (auto* existing = layer.List().FirstOrDefault(key)) {
                MoveFront(layerType, existing);
                return CastSubLayer<T>(existing);
            }
        }
        if (screenTemplate.IsEmpty())
            throw Engine::ArgumentException(
                "[LayerHandler] no screen template for " + Engine::Enums::ToString(key) + ".", "screenTemplate");

        auto busy = counter.Add();
        T* subLayer = screenTemplate.Instantiate(layer.ContentRoot());
        Engine::ObjectRef<SubLayer> added(subLayer);
        try {
            subLayer->transform()->SetAsLastSibling();
            subLayer->SetConstParameter(layerType, key, this, curtainColor);
            if (auto mask = hitDisableIndex.find(layerType); mask != hitDisableIndex.end())
                subLayer->SetHitEnableInternal(mask->second == 0);
            layer.List().Add(subLayer);
            ResetSiblingIndex(false);
        } catch (...) {
            // Nothing of a failed addition stays behind.
            layer.List().Remove(subLayer);
            if (auto* go = subLayer->gameObject()) Engine::Object::Destroy(go);
            throw;
        }
        WatchDestroy(layerType, added);
        auto opening = subLayer->OnOpenInternal();
        opening.OnCompleted([this, alive = alive_, added, layerType, key] {
            if (!*alive || !added) return;
            // A removal that overtook the opening has announced the sub-layer gone already.
            if (!IsListed(layerType, added.Get())) return;
            NoticeCanBeHidden();
            Publish(addSubject, key, "the add notice");
        });
        return subLayer;
    }

    // Every sub-layer of the kind on the layer, from the top down, each as a T (a lazy range).
    template <class T>
    SubLayerRange<T, TLayerKey, TSubKey> Get(TLayerKey layerType, TSubKey key) {
        return GetLayer(layerType).List().template FindCast<T>(key);
    }
    // The topmost sub-layer of the kind as a T; null when there is none; InvalidCastException when
    // it is not a T.
    template <class T>
    T* GetFirst(TLayerKey layerKey, TSubKey subKey) {
        auto* found = GetLayer(layerKey).List().FirstOrDefault(subKey);
        return found ? CastSubLayer<T>(found) : nullptr;
    }
    bool Exists(TLayerKey layerKey, TSubKey subKey) { return GetLayer(layerKey).List().FirstOrDefault(subKey) != nullptr; }

    void MoveFront(TLayerKey layerType, SubLayer* subLayer) override {
        auto& list = ListedOn(layerType, subLayer).List();
        if (list.FindIndex(subLayer) == 0) return;
        list.Remove(subLayer);
        list.Add(subLayer);
        ResetSiblingIndex(true);
    }
    void MoveBack(TLayerKey layerType, SubLayer* subLayer) override {
        auto& list = ListedOn(layerType, subLayer).List();
        if (list.FindIndex(subLayer) == static_cast<int>(list.SubLayers().size()) - 1) return;
        list.Remove(subLayer);
        list.Insert(0, subLayer);
        ResetSiblingIndex(true);
    }

    // Takes the topmost sub-layer of each kind off the layer (a kind listed twice takes two),
    // publishing each kind at once, closes the curtain when nobody wants it any more, and waits for
    // all their closings together. A failed closing is logged; the others and the final re-sort
    // still run.
    Engine::Task<void> Remove(bool force, TLayerKey layerKey, std::vector<TSubKey> subKeys) {
        if (subKeys.empty()) co_return;
        auto alive = alive_;
        auto busy = counter.Add();
        auto& layer = GetLayer(layerKey);
        std::vector<Engine::ObjectRef<SubLayer>> taken;
        for (const TSubKey kind : subKeys) {
            auto* subLayer = layer.List().FirstOrDefault(kind);
            if (!subLayer) continue;
            layer.List().Remove(subLayer);
            subLayer->ClearCurtain();
            taken.emplace_back(subLayer);
            Publish(removeSubject, kind, "the remove notice");
        }
        if (!UseCurtain()) CloseCurtain(force);
        NoticeCanBeHidden();
        std::vector<Engine::Task<void>> closings;
        for (const auto& subLayer : taken)
            if (subLayer) closings.push_back(subLayer->OnCloseInternal(force));
        try {
            co_await Engine::Tasks::WhenAll(std::move(closings));
        } catch (...) {
            Detail::LogLayerHandlerFailure("closing a sub-layer of " + Engine::Enums::ToString(layerKey),
                                           std::current_exception());
        }
        if (!*alive) co_return;
        ResetSiblingIndex(true);
    }
    // The removal a sub-layer's own close request reaches. Nothing for a sub-layer that is on no
    // layer's list.
    Engine::Task<void> Remove(SubLayer* subLayer, bool force) override {
        if (!subLayer) co_return;
        LayerType* layer = nullptr;
        for (const auto& [order, key] : layerOrder) {
            auto* candidate = FindLayer(key);
            if (candidate && candidate->List().FindIndex(subLayer) != -1) {
                layer = candidate;
                break;
            }
        }
        if (!layer) co_return;
        auto alive = alive_;
        auto busy = counter.Add();
        layer->List().Remove(subLayer);
        subLayer->ClearCurtain();
        Publish(removeSubject, subLayer->SubKey(), "the remove notice");
        if (!UseCurtain()) CloseCurtain(force);
        NoticeCanBeHidden();
        const std::string name = subLayer->name();
        try {
            co_await subLayer->OnCloseInternal(force);
        } catch (...) {
            Detail::LogLayerHandlerFailure("closing '" + name + "'", std::current_exception());
        }
        if (!*alive) co_return;
        ResetSiblingIndex(true);
    }
    // Every sub-layer of the layer, bottom entry first.
    Engine::Task<void> RemoveAll(TLayerKey layer, bool force) {
        std::vector<TSubKey> kinds;
        for (const auto& entry : GetLayer(layer).List().SubLayers())
            if (auto* subLayer = entry.Get()) kinds.push_back(subLayer->SubKey());
        co_await Remove(force, layer, std::move(kinds));
    }

    // Every sub-layer's Refresh, layer by layer in the order they were added, top entry first.
    void Refresh() {
        for (const auto& subLayer : InLayerOrder()) {
            if (subLayer) subLayer->RefreshInternal();
        }
    }

    // ---- touch masks and safe area

    // A layer takes touches only while it has no unbalanced disable; an enable without an earlier
    // disable changes nothing.
    void SetLayerHitEnable(TLayerKey layerKey, bool enable) {
        int& count = hitDisableIndex[layerKey];
        count = enable ? std::max(0, count - 1) : count + 1;
        ApplyHitEnable(GetLayer(layerKey), count == 0);
    }
    // Clears the layer's mask. Nothing for a layer that was never masked.
    void ResetLayerHitEnable(TLayerKey layerKey) {
        auto mask = hitDisableIndex.find(layerKey);
        if (mask == hitDisableIndex.end()) return;
        mask->second = 0;
        ApplyHitEnable(GetLayer(layerKey), true);
    }
    void SafeAreaExpansion(TLayerKey layerKey, Engine::Component* target, ExpansionDirection direction) override {
        if (!target) return;
        if (std::find(safeAreaLayers.begin(), safeAreaLayers.end(), layerKey) == safeAreaLayers.end()) return;
        auto* rect = dynamic_cast<Engine::RectTransform*>(target);
        if (!rect) rect = target->GetComponent<Engine::RectTransform>();
        if (!rect) return;
        safeAreaHandler.Expansion(rect, direction);
    }

    // ---- back key and curtain

    // Offers the back key from the top down until a sub-layer takes it. True when it was consumed
    // (also while the stack is busy or set to ignore it, and when a sub-layer's back handling
    // failed, which is logged); false when nobody took it and the caller handles it.
    bool OnBack() {
        if (ignoreBackKey_ || counter.Count() != 0) return true;
        return OfferBack(false);
    }

private:
    using LayerEntry = std::pair<TLayerKey, std::unique_ptr<LayerType>>;

    // ---- layers

    void AddLayer(TLayerKey layerType, Engine::Transform* parent, Engine::RenderMode renderMode, int sortingOrder,
                  Engine::Vector2 resolution, bool safeArea, Engine::Camera* uiCamera, int placeDistance) {
        if (FindLayer(layerType))
            throw Engine::ArgumentException(
                "[LayerHandler] same key already exists. key => " + Engine::Enums::ToString(layerType), "layerType");
        if (auto taken = layerOrder.find(sortingOrder); taken != layerOrder.end())
            throw Engine::ArgumentException("[LayerHandler] same sorting order already exists. order => " +
                                                std::to_string(sortingOrder) + ", layer => " +
                                                Engine::Enums::ToString(taken->second),
                                            "sortingOrder");
        if (safeArea && std::find(safeAreaLayers.begin(), safeAreaLayers.end(), layerType) == safeAreaLayers.end())
            safeAreaLayers.push_back(layerType);
        auto layer = std::make_unique<LayerType>(parent, layerType, sortingOrder, resolution, renderMode, uiCamera,
                                                 placeDistance);
        if (safeArea) safeAreaHandler.Reduction(layer->ContentRoot());
        layers.emplace_back(layerType, std::move(layer));
        layerOrder[sortingOrder] = layerType;
    }

    static void SetRenderMode(LayerType& layer, Engine::RenderMode renderMode) {
        if (auto* root = layer.CanvasRoot())
            if (auto* canvas = root->template GetComponent<Engine::Canvas>()) canvas->SetRenderMode(renderMode);
    }

    typename std::vector<LayerEntry>::iterator FindLayerEntry(TLayerKey key) {
        return std::find_if(layers.begin(), layers.end(), [&](const LayerEntry& e) { return e.first == key; });
    }
    LayerType* FindLayer(TLayerKey key) const {
        for (const auto& [k, layer] : layers)
            if (k == key) return layer.get();
        return nullptr;
    }
    LayerType& GetLayer(TLayerKey key) const {
        if (auto* layer = FindLayer(key)) return *layer;
        throw Engine::NullReferenceException("[LayerHandler] not found " + Engine::Enums::ToString(key) +
                                             " layer canvas.");
    }
    LayerType& LayerAt(TLayerKey key) const {
        if (auto* layer = FindLayer(key)) return *layer;
        throw Engine::KeyNotFoundException("The given key '" + Engine::Enums::ToString(key) +
                                           "' was not present in the dictionary.");
    }
    // The layer, which must list the sub-layer: a sub-layer that has left its list (it is closing)
    // is not put back by a move.
    LayerType& ListedOn(TLayerKey layerType, SubLayer* subLayer) {
        if (!subLayer) throw Engine::ArgumentNullException("subLayer");
        auto& layer = GetLayer(layerType);
        if (layer.List().FindIndex(subLayer) == -1)
            throw Engine::ArgumentException("[LayerHandler] '" + subLayer->name() + "' is not on the " +
                                                Engine::Enums::ToString(layerType) + " layer.",
                                            "subLayer");
        return layer;
    }

    bool IsListed(TLayerKey layerKey, const SubLayer* subLayer) const {
        auto* layer = FindLayer(layerKey);
        return subLayer && layer && layer->List().FindIndex(subLayer) != -1;
    }

    // A listed sub-layer destroyed from outside leaves its list as a removal would take it, so that
    // what it covered shows again at once.
    void WatchDestroy(TLayerKey layerKey, Engine::ObjectRef<SubLayer> subLayer) {
        const std::int32_t id = subLayer->GetInstanceID();
        destroyWatches[id] = subLayer->OnDestroyAsObservable().Subscribe(
            [this, alive = alive_, layerKey, subLayer, id](Engine::Rx::Unit) {
                if (!*alive) return;
                destroyWatches.erase(id);
                OnSubLayerDestroyed(layerKey, subLayer.Get());
            });
    }
    void OnSubLayerDestroyed(TLayerKey layerKey, SubLayer* subLayer) {
        auto* layer = FindLayer(layerKey);
        if (!subLayer || !layer || !layer->List().Remove(subLayer)) return;
        subLayer->ClearCurtain();
        Publish(removeSubject, subLayer->SubKey(), "the remove notice");
        // Destroyed with its layer or with something above: the rest goes too, nothing to sort.
        for (auto* above = subLayer->transform() ? subLayer->transform()->parent() : nullptr; above;
             above = above->parent())
            if (above->gameObject()->IsBeingDestroyed()) return;
        if (!UseCurtain()) CloseCurtain(false);
        ResetSiblingIndex(true);
    }

    template <class T>
    static T* CastSubLayer(SubLayer* subLayer) {
        if (auto* typed = dynamic_cast<T*>(subLayer)) return typed;
        throw Engine::InvalidCastException("[LayerHandler] '" + subLayer->name() + "' of kind " +
                                           Engine::Enums::ToString(subLayer->SubKey()) +
                                           " is not of the requested type.");
    }

    void ApplyHitEnable(LayerType& layer, bool enable) {
        if (auto* raycaster = layer.Raycaster()) raycaster->SetEnabled(enable);
        const auto entries = layer.List().SubLayers();
        for (const auto& entry : entries)
            if (auto* subLayer = entry.Get()) subLayer->SetHitEnableInternal(enable);
    }

    // A subscriber's error never leaves the stack half way through an operation.
    void Publish(const Engine::Rx::Subject<TSubKey>& subject, TSubKey key, const char* what) {
        try {
            subject.OnNext(key);
        } catch (...) {
            Detail::LogLayerHandlerFailure(std::string(what) + " of " + Engine::Enums::ToString(key),
                                           std::current_exception());
        }
    }

    // ---- walks

    // One listed sub-layer with its place from the top of its own layer.
    struct Visit {
        Engine::ObjectRef<SubLayer> subLayer;
        int positionFromTop = 0;
    };

    // Every listed sub-layer, highest sorting order first, within a layer from the top entry down.
    // Destroyed entries are left out but still count for the positions.
    std::vector<Visit> TopDown() const {
        std::vector<Visit> visits;
        for (auto order = layerOrder.rbegin(); order != layerOrder.rend(); ++order) {
            auto* layer = FindLayer(order->second);
            if (!layer) continue;
            const auto& entries = layer->List().SubLayers();
            const int count = static_cast<int>(entries.size());
            for (int i = count - 1; i >= 0; --i) {
                const auto& entry = entries[static_cast<std::size_t>(i)];
                if (entry) visits.push_back({entry, count - i - 1});
            }
        }
        return visits;
    }
    // Layers in the order they were added, each from the top entry down.
    std::vector<Engine::ObjectRef<SubLayer>> InLayerOrder() const {
        std::vector<Engine::ObjectRef<SubLayer>> subLayers;
        for (const auto& [key, layer] : layers) {
            const auto& entries = layer->List().SubLayers();
            for (auto it = entries.rbegin(); it != entries.rend(); ++it)
                if (*it) subLayers.push_back(*it);
        }
        return subLayers;
    }

    bool HasViewPlaying() const {
        for (const auto& subLayer : InLayerOrder())
            if (subLayer && subLayer->ShowPlaying()) return true;
        return false;
    }

    // Tells every sub-layer whether a full-screen one lies above it; withheld while one is in a
    // transition.
    void NoticeCanBeHidden() {
        if (HasViewPlaying()) return;
        bool covered = false;
        for (const auto& visit : TopDown()) {
            auto* subLayer = visit.subLayer.Get();
            if (!subLayer) continue;
            subLayer->OnNoticeCanBeHiddenInternal(covered);
            covered |= !subLayer->IsParts();
        }
    }

    // Places the curtain behind its owner and puts every layer's children in list order (bottom
    // entry first), with position and hide-text notices, and coverage notices when asked.
    void ResetSiblingIndex(bool noticeCanBeHidden) {
        const bool playing = HasViewPlaying();
        const auto visits = TopDown();
        SubLayer* owner = nullptr;
        for (const auto& visit : visits) {
            auto* subLayer = visit.subLayer.Get();
            if (!subLayer) continue;
            subLayer->ClearCurtain();
            if (!owner && subLayer->UseCurtainInternal()) owner = subLayer;
        }
        if (owner) {
            CreateCurtain();
            owner->SetCurtain(curtain.Get());
            StretchCurtainOverLayer(owner->Key());
        }
        bool hideText = false;
        bool covered = false;
        for (const auto& visit : visits) {
            auto* subLayer = visit.subLayer.Get();
            if (!subLayer || subLayer->Closed()) continue;
            subLayer->transform()->SetAsFirstSibling();
            if (subLayer == owner)
                if (auto* fader = curtain.Get()) fader->transform()->SetAsFirstSibling();
            if (noticeCanBeHidden && !playing) subLayer->OnNoticeCanBeHiddenInternal(covered);
            subLayer->OnChangeSiblingIndexInternal(visit.positionFromTop, hideText);
            hideText |= subLayer->HideNativeText();
            covered |= !subLayer->IsParts();
        }
    }

    // ---- back key and curtain

    bool OfferBack(bool curtainTrigger) {
        for (const auto& visit : TopDown()) {
            auto* subLayer = visit.subLayer.Get();
            if (!subLayer) continue;
            bool taken = false;
            try {
                taken = subLayer->OnBackInternal(curtainTrigger);
            } catch (...) {
                Detail::LogLayerHandlerFailure(
                    std::string(curtainTrigger ? "the curtain tap" : "the back key") + " on '" + subLayer->name() + "'",
                    std::current_exception());
                // Put order, curtain and notices right again unless a removal will do it at its end.
                if (*alive_ && counter.Count() == 0) ResetSiblingIndex(true);
                return true;
            }
            if (taken) return true;
        }
        return false;
    }

    // The click handler of the curtain's button.
    void OnBackFromCurtain() {
        if (ignoreBackKey_ || counter.Count() != 0) return;
        OfferBack(true);
    }

    bool UseCurtain() const {
        for (const auto& subLayer : InLayerOrder())
            if (subLayer && subLayer->UseCurtainInternal()) return true;
        return false;
    }

    void CreateCurtain() {
        if (curtain) return;
        auto* go = Engine::GameObject::CreateUI("curtain");
        auto* image = go->AddComponent<Engine::Image>();
        curtain = go->AddComponent<Fader>();
        if (!layers.empty())
            if (auto* root = layers.front().second->CanvasRoot()) go->transform()->SetParent(root->transform(), false);
        auto* rect = static_cast<Engine::RectTransform*>(go->transform());
        Brivel::RectTransformExtension::Stretch(rect);
        rect->SetAsFirstSibling();
        image->SetRaycastTarget(true);
        image->SetColor(Engine::Color::clear());
        auto* button = go->AddComponent<TButton>();
        decorator->Decorate(button);
        button->SetTransition(Engine::Selectable::Transition::None);
        button->onClick().AddListener([this, alive = alive_] {
            if (*alive) OnBackFromCurtain();
        });
    }

    // Moved under its owner keeping its place in the world, the curtain still has the shape of the
    // canvas it came from: on a safe-area layer it would leave the insets uncovered, on a camera
    // layer it would take the wrong scale. It covers the owner's whole layer again.
    void StretchCurtainOverLayer(TLayerKey layerKey) {
        auto* fader = curtain.Get();
        auto* layer = FindLayer(layerKey);
        auto* canvas = layer ? layer->CanvasRoot() : nullptr;
        if (!fader || !canvas) return;
        auto* rect = fader->RectTransform();
        auto* parent = dynamic_cast<Engine::RectTransform*>(rect->parent());
        if (!parent) return;
        const Engine::Rect area = parent->rect();
        if (!(area.width() > 0) || !(area.height() > 0)) return;
        rect->SetLocalRotation(Engine::Quaternion::identity());
        rect->SetLocalScale(Engine::Vector3::one());
        Brivel::RectTransformExtension::Stretch(rect);
        rect->SetAnchoredPosition3D(Engine::Vector3::zero());
        // The layer's corners as anchors of the parent, so that the curtain keeps covering the
        // layer when the canvas is scaled to the screen later.
        const auto corners = static_cast<Engine::RectTransform*>(canvas->transform())->GetWorldCorners();
        auto anchor = [&](Engine::Vector3 world) {
            const Engine::Vector3 local = parent->InverseTransformPoint(world);
            return Engine::Vector2((local.x - area.xMin()) / area.width(), (local.y - area.yMin()) / area.height());
        };
        rect->SetAnchorMin(anchor(corners[0]));
        rect->SetAnchorMax(anchor(corners[2]));
    }

    // Fades the curtain out and destroys it (at once with `force`); it stops being current now.
    void CloseCurtain(bool force) {
        Fader* fader = curtain.Get();
        curtain.Reset();
        if (!fader) return;
        if (force)
            Engine::Object::Destroy(fader->gameObject());
        else
            fader->Run(Engine::Color::clear(), 0.1f, true);
    }

    std::map<int, TLayerKey> layerOrder;
    std::vector<LayerEntry> layers;
    std::vector<TLayerKey> safeAreaLayers;
    SafeAreaHandler safeAreaHandler;
    std::map<TLayerKey, int> hitDisableIndex;
    Engine::ObjectRef<Engine::Transform> defaultParent;
    std::shared_ptr<ICurtainButtonDecorator<TButton>> decorator;
    IndexCounter counter;
    Engine::Rx::Subject<TSubKey> addSubject;
    Engine::Rx::Subject<TSubKey> removeSubject;
    Engine::ObjectRef<Fader> curtain;
    Engine::Color defaultCurtainColor_;
    Engine::Vector2 defaultResolution_;
    bool ignoreBackKey_ = false;
    Engine::Disposable nativeTextUpdate;
    // The destroy stream of each sub-layer it added, by instance id, until that is destroyed.
    std::unordered_map<std::int32_t, Engine::Disposable> destroyWatches;
    // Read by removals and callbacks that may run after the stack is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Brivel::UI
