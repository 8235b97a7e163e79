#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/develop/IContent.h"

namespace Engine {
class Dropdown;
}

namespace Brivel::Develop {

// A drop-down; its value is the chosen position and the option's text.
class DebugDropdown final : public Engine::MonoBehaviour, public IContent<std::pair<int, std::string>> {
public:
    // The options in order; a default value that is not empty chooses its option without an
    // event. A change calls onChanged(position, text) only.
    void Setup(const std::vector<std::string>& contents, const std::string& defaultValue,
               std::function<void(int, const std::string&)> onChanged);
    std::pair<int, std::string> GetValue() const override;

    Engine::ObjectRef<Engine::Dropdown> dropdown;
};

}  // namespace Brivel::Develop
