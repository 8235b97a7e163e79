/*
 * Forwards button clicks and the back key to selectSubject as numbers. OnOpen attaches the
 * listeners, Select reports a click and closes the screen when closeClicked is set, and OnClose
 * completes the stream.
 */
#include "app/ui/layer/EmptyLayer.h"

#include <memory>

namespace Tamsine::UI {

void EmptyLayer::SetVisibleScene(bool isVisible) {
    if (Engine::GameObject* frame = infoFrameScene.Get()) frame->SetActive(isVisible);
}

Engine::Task<void> EmptyLayer::OnOpen() {
    Engine::ObjectRef<EmptyLayer> self(this);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Engine::Button* button = buttons[i].Get();
        // An empty slot is skipped but keeps its number: with slot 1 empty, the third button still
        // reports 2.
        if (!button) continue;
        const auto index = static_cast<std::int32_t>(i);
        button->onClick().AddListener([self, index] {
            if (EmptyLayer* screen = self.Get()) screen->Select(index);
        });
    }
    return AbstractSubLayer::OnOpen();
}

void EmptyLayer::Select(std::int32_t index) {
    // A screen that has started closing reports nothing.
    if (Closed() || State() == ViewState::Close) return;
    // A subscriber may destroy the screen while it hears the choice.
    std::shared_ptr<Engine::Object> keep = shared_from_this();
    selectSubject.OnNext(index);
    if (closeClicked && !Closed() && State() != ViewState::Close) Close(false);
}

void EmptyLayer::OnBack(BackReason reason) {
    // Sent before the base class handles the key, since OnClose completes the subject and later
    // values would be lost.
    selectSubject.OnNext(closeIndex);
    AbstractSubLayer::OnBack(reason);
}

Engine::Task<void> EmptyLayer::OnClose(bool force) {
    selectSubject.OnCompleted();
    return AbstractSubLayer::OnClose(force);
}

}  // namespace Tamsine::UI
