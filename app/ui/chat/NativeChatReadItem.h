#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Tamsine::UI {
class ExTmpText;
}

namespace Tamsine::UI::Chat {

// The send time beside a balloon, with the read mark under it for the user's own messages.
class NativeChatReadItem : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> itemRect;
    Engine::ObjectRef<Engine::GameObject> readObj;
    Engine::ObjectRef<ExTmpText> dateText;

    bool isRead() const;
    void SetIsRead(bool value);
    // Stands at the balloon's outer lower corner; only own messages keep the read mark's place.
    void SetOwn(bool isOwn);
    // "HH:mm" in local time.
    void SetDate(Engine::DateTime date);
};

}  // namespace Tamsine::UI::Chat
