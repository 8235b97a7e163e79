#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/develop/IContent.h"

namespace Engine {
class Button;
class Text;
}

namespace Brivel::Develop {

// A button; its value is whether it is interactable.
class DebugButton final : public Engine::MonoBehaviour, public IContent<bool> {
public:
    // The click calls onClick only (earlier handlers go).
    void Setup(const std::string& title, std::function<void()> onClick);
    bool GetValue() const override;

    Engine::ObjectRef<Engine::Button> button;
    Engine::ObjectRef<Engine::Text> titleText;
};

// Two buttons side by side; its value is whether each is interactable.
class DebugButtonDouble final : public Engine::MonoBehaviour, public IContent<std::pair<bool, bool>> {
public:
    void Setup(const std::string& left, const std::string& right, std::function<void()> onLeftClick,
               std::function<void()> onRightClick);
    std::pair<bool, bool> GetValue() const override;

    Engine::ObjectRef<Engine::Button> leftButton;
    Engine::ObjectRef<Engine::Button> rightButton;
    Engine::ObjectRef<Engine::Text> leftText;
    Engine::ObjectRef<Engine::Text> rightText;
};

}  // namespace Brivel::Develop
