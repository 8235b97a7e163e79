#pragma once

#include "app/ui/chat/view/MessageMenuItem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::UI::Chat {

// The layer over the chat list that holds the message menu, placed at the finger, and the notice
// of a pending message request. While the menu is shown a close button covers the layer.
class FrontMenuLayer final : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<MessageMenuItem> messageMenuItem;
    Engine::ObjectRef<Engine::GameObject> chatRequestDescription;
    Engine::ObjectRef<ExButton> closeButton;

    // Shows the menu with its pivot at the touch point; copy and report close it.
    MessageMenuItem* ShowMessageMenuItem();
    // Hides the close button, the menu (fading out) and the request notice.
    void Close();
    void ShowChatRequestDescription(bool isShow);
    // The first touch, else the mouse, in the layer's local coordinates; (0, 0) when the point
    // does not convert.
    Engine::Vector2 GetMousePosition();
    // The pivot that puts the menu on the side of `pos` towards the layer's local origin.
    static void SetAnchorPoint(Engine::RectTransform* targetRect, Engine::Vector2 pos);

    MessageMenuItem* Menu() const { return messageMenuItem.Get(); }
    Engine::GameObject* RequestDescription() const { return chatRequestDescription.Get(); }
    ExButton* CloseButton() const { return closeButton.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Canvas* FindCanvas();

    Engine::ObjectRef<Engine::Canvas> canvas;
    Engine::ObjectRef<Engine::RectTransform> rectTransform;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Tamsine::UI::Chat
