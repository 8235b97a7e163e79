#pragma once

#include <cstdint>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

// The loading indicator on the Curtain layer. It keeps itself on top of its layer, so it stays above
// any screen opened there later (the scene curtain included).
class ConnectingLayer : public AbstractSubLayer {
public:
    // The visible indicator element.
    Engine::ObjectRef<Engine::GameObject> panel;

    // Hides or shows the indicator element; the screen stays open.
    void Hide(bool hide);

    // The indicator's own count (the layer facade keeps its own and does not use these): Remove at 0
    // closes it a frame later unless an Add came meanwhile; Clear closes it.
    void Add();
    void Remove();
    void Clear();
    // In its closing transition.
    bool Closing() const { return State() == ViewState::Close; }

protected:
    Engine::Task<void> OnClose(bool force) override;
    void OnChangeSiblingIndex(int index, bool hideText) override;

private:
    Engine::Task<void> CloseWhenStillUnused();

    std::int32_t stack = 0;
};

}  // namespace Tamsine::UI
