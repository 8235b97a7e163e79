#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Canvas.h"

namespace Engine {
class Sprite;
class Texture2D;
}  // namespace Engine

namespace Tamsine {

// The UI settings of the layer canvases and image widgets, from the built-in record
// "Config/UIConfiguration":
//   {"referenceResolution": {"x", "y"}, "renderMode": "ScreenSpaceOverlay",
//    "safeAreaLayers": ["Back", ...], "fixedSubLayers": ["CurrencyHeader", ...],
//    "defaultCurtainColo": {"r", "g", "b", "a"},
//    "spriteNoneImage": path, "spriteLoadingImage": path, "rawLoadingImage": path}
// The pictures name PNG or JPEG resources; one that cannot be loaded is logged and left none.
class UIConfiguration {
public:
    static constexpr std::string_view ResourcePath = "Config/UIConfiguration";

    UIConfiguration() = default;

    // A text that is no such record logs an error and gives the defaults. Loads the pictures it
    // names, so the main thread only.
    static UIConfiguration FromJson(std::string_view json);
    // The record at path; null (logged) when there is no such resource.
    static std::shared_ptr<const UIConfiguration> Load(std::string_view path = ResourcePath);

    // 750 x 1334 unless set.
    Engine::Vector2 ReferenceResolution() const { return referenceResolution_; }
    Engine::RenderMode RenderMode() const { return renderMode_; }
    const std::vector<LayerType>& SafeAreaLayers() const { return safeAreaLayers_; }
    const std::vector<SubLayerType>& FixedSubLayers() const { return fixedSubLayers_; }
    // Half-transparent black unless set.
    Engine::Color DefaultCurtainColor() const { return defaultCurtainColor_; }
    // Each null unless set.
    const std::shared_ptr<Engine::Sprite>& SpriteNoneImage() const { return spriteNoneImage_; }
    const std::shared_ptr<Engine::Sprite>& SpriteLoadingImage() const { return spriteLoadingImage_; }
    const std::shared_ptr<Engine::Texture2D>& RawLoadingImage() const { return rawLoadingImage_; }

private:
    Engine::Vector2 referenceResolution_{750, 1334};
    Engine::RenderMode renderMode_ = Engine::RenderMode::ScreenSpaceOverlay;
    std::vector<LayerType> safeAreaLayers_;
    std::vector<SubLayerType> fixedSubLayers_;
    Engine::Color defaultCurtainColor_{0, 0, 0, 0.5f};
    std::shared_ptr<Engine::Sprite> spriteNoneImage_;
    std::shared_ptr<Engine::Sprite> spriteLoadingImage_;
    std::shared_ptr<Engine::Texture2D> rawLoadingImage_;
};

}  // namespace Tamsine
