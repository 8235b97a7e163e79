#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/develop/IContent.h"

namespace Engine {
class Toggle;
}

namespace Brivel::Develop {

// A toggle captioned by its child text "Label"; its value is whether it is on.
class DebugToggle final : public Engine::MonoBehaviour, public IContent<bool> {
public:
    // Takes the value without an event; a change calls onChanged only.
    void Setup(const std::string& title, bool value, std::function<void(bool)> onChanged);
    bool GetValue() const override;

    Engine::ObjectRef<Engine::Toggle> toggle;
};

}  // namespace Brivel::Develop
