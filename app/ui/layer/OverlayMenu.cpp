/*
 * Places one of several prepared views next to a target rectangle and wires its button to the
 * caller's action. Opening hides the views, so Show has to come after it. Show picks the view by
 * type, swaps the button's listener, puts the view's pivot on the target's centre, lets
 * CalcPosition shift it to the wanted corner, and only then makes it visible. Views shown earlier
 * for other types are not hidden again.
 */
#include "app/ui/layer/OverlayMenu.h"

#include <algorithm>
#include <utility>

namespace Tamsine::UI {

Engine::Task<void> OverlayMenu::OnOpen() {
    for (const OverlayView& entry : views)
        if (Engine::GameObject* view = entry.view.Get()) view->SetActive(false);
    return AbstractSubLayer::OnOpen();
}

void OverlayMenu::Show(OverlayMenuType type, OverlayDirection direction, Engine::RectTransform* targetRect,
                       std::function<void()> onAction) {
    auto found = std::find_if(views.begin(), views.end(), [type](const OverlayView& entry) { return entry.type == type; });
    if (found == views.end()) return;
    Engine::GameObject* view = found->view.Get();
    // A menu shown again runs only the newest action.
    if (ExButton* button = found->button.Get()) {
        // Removal goes by the stored id, so listeners that others put on the button stay. The id
        // lives in the entry itself, which is why `found` must point into `views` and not at a
        // copy.
        if (found->shownAction) button->onClick().RemoveListener(found->shownAction);
        found->shownAction = button->onClick().AddListener([action = std::move(onAction)] {
            if (action) action();
        });
    }
    if (!view) return;
    auto* rect = dynamic_cast<Engine::RectTransform*>(view->transform());
    // A view without a RectTransform counts as having no size and skips the pivot correction
    // below.
    const Engine::Vector2 size = rect ? Engine::Vector2(rect->rect().width(), rect->rect().height()) : Engine::Vector2();
    Engine::Vector2 targetSize;
    if (targetRect) {
        // By the rectangles' centres: a target placed by its top-left corner has its pivot there.
        const Engine::Vector2 middle = targetRect->rect().center();
        // The centre is in the target's own space, so it is turned into a world position, which
        // works even when view and target have different parents.
        view->transform()->SetPosition(targetRect->TransformPoint({middle.x, middle.y, 0}));
        targetSize = {targetRect->rect().width(), targetRect->rect().height()};
    }
    CalcPosition(view->transform(), targetSize, size, direction);
    // CalcPosition works with centres, but a position places the pivot. For a 60 by 20 view with
    // its pivot at the top left, the centre is (30, -10), so the pivot moves by (-30, +10) and the
    // view's middle lands on the computed point.
    if (rect) {
        const Engine::Vector2 ownMiddle = rect->rect().center();
        rect->SetLocalPosition(rect->localPosition() - Engine::Vector3(ownMiddle.x, ownMiddle.y, 0));
    }
    // Activated last, so the view does not appear at its former place first.
    view->SetActive(true);
}

void OverlayMenu::CalcPosition(Engine::Transform* trans, Engine::Vector2 targetSize, Engine::Vector2 size,
                               OverlayDirection direction) {
    if (!trans || direction == OverlayDirection::None) return;
    Engine::Vector3 position = trans->localPosition();
    // Half of both heights is the distance between centres at which the two edges touch. For a
    // target of 100 by 40 and a menu of 60 by 20 it is 30. TopLeft then moves x by (60 - 100) / 2
    // = -20, which puts both left edges at -50, and y by +30, which puts the menu's bottom edge on
    // the target's top edge at 20.
    const float above = (targetSize.y + size.y) / 2;
    switch (direction) {
        case OverlayDirection::TopLeft:
            position.x += (size.x - targetSize.x) / 2;
            position.y += above;
            break;
        case OverlayDirection::TopRight:
            position.x += (targetSize.x - size.x) / 2;
            position.y += above;
            break;
        case OverlayDirection::BottomLeft:
            position.x += (size.x - targetSize.x) / 2;
            position.y -= above;
            break;
        case OverlayDirection::BottomRight:
            position.x += (targetSize.x - size.x) / 2;
            position.y -= above;
            break;
        default:
            break;
    }
    trans->SetLocalPosition(position);
}

}  // namespace Tamsine::UI
