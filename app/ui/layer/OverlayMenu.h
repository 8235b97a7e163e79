#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

enum class OverlayMenuType : std::int32_t { UnFollow = 0, JoiningFanClub = 1, Pending = 2 };
ENGINE_ENUM(OverlayMenuType, UnFollow, JoiningFanClub, Pending)

// Where a pop-up sits against the element it belongs to.
enum class OverlayDirection : std::int32_t {
    None = 0,
    Left = 1,
    Right = 2,
    Top = 3,
    Bottom = 4,
    TopLeft = 5,
    TopRight = 6,
    BottomLeft = 7,
    BottomRight = 8,
};
ENGINE_ENUM(OverlayDirection, None, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight)

// A small pop-up placed next to a tapped element, with one view per case. It only runs the
// caller's action; the caller closes it.
class OverlayMenu : public AbstractSubLayer {
public:
    struct OverlayView {
        OverlayMenuType type = OverlayMenuType::UnFollow;
        Engine::ObjectRef<Engine::GameObject> view;
        // May be absent.
        Engine::ObjectRef<ExButton> button;
        // The button's listener for the action of the last Show; 0 for none.
        std::uint64_t shownAction = 0;
    };

    // Set by the template.
    std::vector<OverlayView> views;

    // Shows the first view of `type` beside `targetRect`; its button runs `onAction` (actions of
    // earlier calls stay). Nothing when the menu has no view of that type.
    void Show(OverlayMenuType type, OverlayDirection direction, Engine::RectTransform* targetRect,
              std::function<void()> onAction);

    // Moves `trans` from its local position so that it sits above or below a target of
    // `targetSize` (centred pivots), its left or right edge aligned with the target's.
    static void CalcPosition(Engine::Transform* trans, Engine::Vector2 targetSize, Engine::Vector2 size,
                             OverlayDirection direction);

protected:
    Engine::Task<void> OnOpen() override;
};

}  // namespace Tamsine::UI
