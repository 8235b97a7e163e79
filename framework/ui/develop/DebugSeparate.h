#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/develop/IContent.h"

namespace Engine {
class Text;
}

namespace Brivel::Develop {

// A separator row headed by its key; its value is the key.
class DebugSeparate final : public Engine::MonoBehaviour, public IContent<std::string> {
public:
    void Setup(const std::string& key);
    std::string GetValue() const override { return key; }

    Engine::ObjectRef<Engine::Text> label;

private:
    std::string key;
};

}  // namespace Brivel::Develop
