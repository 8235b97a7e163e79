#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "framework/ui/SubLayerList.h"

namespace Engine {
class Camera;
}

namespace Brivel::UI {

namespace Detail {

// The scene objects of one layer.
struct LayerCanvas {
    Engine::GameObject* canvasRoot = nullptr;
    Engine::RectTransform* contentRoot = nullptr;
    Engine::GraphicRaycaster* raycaster = nullptr;
};

// Builds a canvas named `name` under `parent` with a scaler (scale with screen size, expand,
// `referenceResolution`, 100 pixels per unit), a raycaster and a stretched "ContentsArea" child.
// An unsupported render mode throws ArgumentException; the half-built canvas is destroyed first.
LayerCanvas BuildLayerCanvas(Engine::Transform* parent, const std::string& name, int sortingOrder,
                             Engine::Vector2 referenceResolution, Engine::RenderMode renderMode, Engine::Camera* camera,
                             int planeDistance);

}  // namespace Detail

// One layer of the screen stack: a canvas of its own with a sorting order, a content area under
// which the stack builds its sub-layers, their list, and the canvas's raycaster (switched off to
// mask touches). The layer owns its canvas object.
template <class TLayerKey, class TSubKey>
class Layer {
public:
    using SubLayer = AbstractSubLayer<TLayerKey, TSubKey>;

    // The canvas is named after the key.
    Layer(Engine::Transform* canvasRoot, TLayerKey layer, int sortingOrder, Engine::Vector2 referenceResolution,
          Engine::RenderMode renderMode, Engine::Camera* camera, int planeDistance) {
        auto built = Detail::BuildLayerCanvas(canvasRoot, Engine::Enums::ToString(layer), sortingOrder,
                                              referenceResolution, renderMode, camera, planeDistance);
        canvasRoot_ = built.canvasRoot;
        contentRoot_ = built.contentRoot;
        raycaster_ = built.raycaster;
    }
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    virtual ~Layer() = default;

    // Destroys the canvas with its content area and every sub-layer still under it.
    virtual void Dispose() {
        if (auto* root = canvasRoot_.Get()) Engine::Object::Destroy(root);
    }

    Engine::GameObject* CanvasRoot() const { return canvasRoot_.Get(); }
    Engine::RectTransform* ContentRoot() const { return contentRoot_.Get(); }
    SubLayerList<TLayerKey, TSubKey>& List() { return list_; }
    const SubLayerList<TLayerKey, TSubKey>& List() const { return list_; }
    Engine::GraphicRaycaster* Raycaster() const { return raycaster_.Get(); }

    // The canvas object's own active flag.
    bool ActiveCanvas() const {
        auto* root = canvasRoot_.Get();
        return root && root->activeSelf();
    }
    void SetActiveCanvas(bool active) {
        if (auto* root = canvasRoot_.Get()) root->SetActive(active);
    }

    // Shows or hides every sub-layer, bottom entry first, whose kind is not in `ignoreKeys`.
    void SetActiveLayer(bool active, const std::vector<TSubKey>& ignoreKeys) {
        const auto entries = list_.SubLayers();
        for (const auto& entry : entries) {
            auto* subLayer = entry.Get();
            if (!subLayer) continue;
            if (std::find(ignoreKeys.begin(), ignoreKeys.end(), subLayer->SubKey()) != ignoreKeys.end()) continue;
            if (auto* go = subLayer->gameObject()) go->SetActive(active);
        }
    }

private:
    SubLayerList<TLayerKey, TSubKey> list_;
    Engine::ObjectRef<Engine::GameObject> canvasRoot_;
    Engine::ObjectRef<Engine::RectTransform> contentRoot_;
    Engine::ObjectRef<Engine::GraphicRaycaster> raycaster_;
};

}  // namespace Brivel::UI
