/*
 * Opens the message menu at the touch or mouse point and closes it together with the close button
 * and the request notice. Awake puts the layer in its closed state, then ties the close button to
 * Close. ShowMessageMenuItem fades the menu in, binds copy and report to Close through the menu's
 * own Disposable, and takes pivot and position from one converted point. The caller gets the menu
 * back and can add its own handlers to that Disposable.
 */
#include "app/ui/chat/view/FrontMenuLayer.h"

#include "app/ui/chat/view/MessageMenuItem.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace Tamsine::UI::Chat {

void FrontMenuLayer::Awake() {
    rectTransform = static_cast<Engine::RectTransform*>(transform());
    FindCanvas();
    Close();
    subscriptions.Add(OnClickAsObservable(closeButton.Get()).Subscribe([this](Engine::Rx::Unit) { Close(); }));
}

void FrontMenuLayer::OnDestroy() { subscriptions.Dispose(); }

Engine::Canvas* FrontMenuLayer::FindCanvas() {
    // The template is built before it hangs under a canvas: look again until there is one.
    if (!canvas) canvas = GetComponentInParent<Engine::Canvas>(true);
    return canvas.Get();
}

MessageMenuItem* FrontMenuLayer::ShowMessageMenuItem() {
    MessageMenuItem* menu = messageMenuItem.Get();
    // Checked before the close button appears, so a missing menu does not leave the button
    // covering the layer.
    if (!menu) return nullptr;
    if (auto* button = closeButton.Get()) button->gameObject()->SetActive(true);
    menu->FadeIn();
    // A menu shown again keeps one set of handlers.
    menu->Disposable().Clear();
    // Added after the Clear: a menu reopened during its fade-out was not yet deactivated and still
    // holds the last showing's handlers.
    menu->CopyObservable().Subscribe([this](Engine::Rx::Unit) { Close(); }).AddTo(menu->Disposable());
    menu->ReportObservable().Subscribe([this](Engine::Rx::Unit) { Close(); }).AddTo(menu->Disposable());
    const Engine::Vector2 pos = GetMousePosition();
    if (Engine::RectTransform* rect = menu->Rect()) {
        SetAnchorPoint(rect, pos);
        rect->SetAnchoredPosition(pos);
    }
    return menu;
}

void FrontMenuLayer::Close() {
    if (auto* button = closeButton.Get()) button->gameObject()->SetActive(false);
    // An inactive menu is skipped, so Awake's Close starts no fade on one that is already hidden.
    if (MessageMenuItem* menu = messageMenuItem.Get(); menu && menu->gameObject()->activeSelf()) menu->FadeOut();
    ShowChatRequestDescription(false);
}

void FrontMenuLayer::ShowChatRequestDescription(bool isShow) {
    if (auto* notice = chatRequestDescription.Get()) notice->SetActive(isShow);
}

Engine::Vector2 FrontMenuLayer::GetMousePosition() {
    Engine::Vector2 screenPoint;
    if (Engine::Input::touchCount() > 0) {
        screenPoint = Engine::Input::GetTouch(0).position;
    } else {
        const Engine::Vector3 mouse = Engine::Input::mousePosition();
        screenPoint = {mouse.x, mouse.y};
    }
    Engine::RectTransform* rect = rectTransform.Get();
    if (!rect) return {0, 0};
    Engine::Canvas* owner = FindCanvas();
    // An overlay canvas, or none at all, converts with a null camera; other render modes use the
    // canvas's own.
    const Engine::Camera* camera = owner && owner->renderMode() != Engine::RenderMode::ScreenSpaceOverlay
                                       ? owner->worldCamera()
                                       : nullptr;
    Engine::Vector2 local;
    if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local))
        return {0, 0};
    return local;
}

void FrontMenuLayer::SetAnchorPoint(Engine::RectTransform* targetRect, Engine::Vector2 pos) {
    if (!targetRect) return;
    // In this order, a later match winning: on an axis the later rule decides.
    Engine::Vector2 pivot = targetRect->pivot();
    // (120, -40) matches the last rule alone and gives {1, 0}: the menu's bottom right corner sits
    // on the point. (0, 50) matches the first two and ends at {0, 1}; (0, 0) matches all four and
    // ends at {1, 0}.
    if (pos.x >= 0 && pos.y >= 0) pivot = {1, 1};
    if (pos.x <= 0 && pos.y >= 0) pivot = {0, 1};
    if (pos.x <= 0 && pos.y <= 0) pivot = {0, 0};
    if (pos.x >= 0 && pos.y <= 0) pivot = {1, 0};
    targetRect->SetPivot(pivot);
}

}  // namespace Tamsine::UI::Chat
