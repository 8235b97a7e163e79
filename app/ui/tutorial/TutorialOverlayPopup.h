#pragma once

#include <cstdint>
#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/tutorial/TutorialPopObject.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Template.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine::UI::Tutorial {

// The screen every tutorial hint is drawn on: it places and shows its bubbles and decides
// nothing; the tutorial that opened it closes it. Touches go through to the screens below.
class TutorialOverlayPopup final : public AbstractSubLayer {
public:
    enum class PopColorType : std::int32_t { Black = 0, White = 1 };

    // Set by the template.
    Engine::Template<TutorialPopObject> tailCenterBlackPop;
    Engine::Template<TutorialPopObject> tailCenterWhitePop;

    // A new bubble with its tail in the middle of its lower edge, pointing at the anchor.
    TutorialPopObject* SetupTailCenterMessagePop(const std::string& message, Engine::RectTransform* anchor, bool follow,
                                                 PopColorType color, Engine::Vector2 tailOffset,
                                                 Engine::Vector2 popOffset);

    static void RegisterTemplate();
};

}  // namespace Tamsine::UI::Tutorial
