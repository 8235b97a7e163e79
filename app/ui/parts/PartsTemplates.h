#pragma once

#include <string>

namespace Tamsine::UI {

// The plain built-in templates of the common parts, each at "UI/Parts/<Class>": flat panels,
// engine texts and the parts' own components, laid out as the classes expect.
class PartsTemplates {
public:
    static constexpr const char* PathPrefix = "UI/Parts/";
    static std::string PathOf(const char* className) { return std::string(PathPrefix) + className; }

    // Registers each unless something registered one at its path before.
    static void Register();
};

}  // namespace Tamsine::UI
