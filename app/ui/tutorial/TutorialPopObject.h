#pragma once

#include <string>

#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI::Tutorial {

// One speech bubble of a tutorial overlay. The object itself sits on the point the tail shows;
// its root, the bubble's body with the text, is shifted from there.
class TutorialPopObject final : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> root;
    Engine::ObjectRef<ExTmpText> text;

    // Shows the message with the tail at the anchor's centre moved by tailOffset and the body
    // moved by popOffset from the tail. Following, the bubble stays with the anchor while it moves.
    void SetupTailPop(const std::string& message, Engine::RectTransform* anchor, bool follow, Engine::Vector2 tailOffset,
                      Engine::Vector2 popOffset);
    // Moves the tail onto the anchor's centre plus the offset; nothing without an anchor.
    void SetPositionToRectTransform(Engine::RectTransform* anchor, Engine::Vector2 offset);

    ExTmpText* Text() const { return text.Get(); }
    Engine::RectTransform* Root() const { return root.Get(); }

protected:
    void LateUpdate() override;

private:
    Engine::ObjectRef<Engine::RectTransform> followed;
    Engine::Vector2 followOffset;
};

}  // namespace Tamsine::UI::Tutorial
