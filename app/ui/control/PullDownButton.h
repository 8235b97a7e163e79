#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"

namespace Brivel::UI {
class NativeText;
}
namespace Engine {
class Sprite;
}

namespace Tamsine::UI {

class ExButton;
class ExImage;
class ExTmpText;

// The pull-down style button of the filter and sort bars: a label (or an OS-drawn one), an
// optional icon and a background in the palette's enabled or locked colour. Every part is
// optional.
class PullDownButton : public Engine::MonoBehaviour {
public:
    enum class IconType { None = 0, Search = 1 };
    ENGINE_ENUM_IN_CLASS(IconType, None, Search)

    struct IconSpriteData {
        IconType iconType = IconType::None;
        std::shared_ptr<Engine::Sprite> sprite;
    };

    // Set by the template.
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<ExImage> icon;
    Engine::ObjectRef<ExTmpText> label;
    Engine::ObjectRef<Brivel::UI::NativeText> nativeLabel;
    std::vector<IconSpriteData> iconSpriteDataList;
    IconType iconType = IconType::None;
    PaletteColorProperty defaultColorProperty;
    PaletteColorProperty lockColorProperty;

    Engine::Rx::Observable<Engine::Rx::Unit> OnClickObservable() const { return click_; }
    IconType IconTypeValue() const { return iconType; }
    void SetIcon(IconType type);
    // True shows the icon.
    void HideIcon(bool isHide);
    void SetText(const std::string& text);
    void ShowNativeText(bool isShow);
    void SetInteractable(bool isInteractable);

protected:
    void Awake() override;

private:
    void PaintBackground(bool isInteractable);

    Engine::Rx::Subject<Engine::Rx::Unit> click_;
};

}  // namespace Tamsine::UI
