#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Tamsine::UI {
class ExTmpText;
}

namespace Tamsine::UI::Challenge {

// One step marker on a challenge progress bar: its count and the mark shown once reached.
class ChallengeProgressItem : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> clearObject;
    Engine::ObjectRef<ExTmpText> countText;

    void SetCountText(const std::string& text);
    void SetClear(bool isClear);
    bool IsClear() const;
    std::string CountText() const;
    Engine::RectTransform* RectTransform();

private:
    Engine::ObjectRef<Engine::RectTransform> rectTransform;
};

}  // namespace Tamsine::UI::Challenge
