#pragma once

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine::UI {
class ExImage;
}

namespace Tamsine::UI::Chat {

// The balloon behind a text or voice message: mirrored for the user's own, so its tail points the
// other way, in the sender's colour.
class NativeChatMessageBalloon : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> bgRect;
    Engine::ObjectRef<ExImage> background;
    Engine::Color ownColor;
    Engine::Color otherColor;

    void Setup(bool isOwn);
};

}  // namespace Tamsine::UI::Chat
