#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/develop/IContent.h"

namespace Engine {
class Text;
}

namespace Brivel::Develop {

// A row of text; its value is the text shown.
class DebugText final : public Engine::MonoBehaviour, public IContent<std::string> {
public:
    void Setup(const std::string& value);
    std::string GetValue() const override;

    Engine::ObjectRef<Engine::Text> text;
};

}  // namespace Brivel::Develop
