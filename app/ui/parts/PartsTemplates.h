#pragma once

#include <string>

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

class LabelTabSelector;

// The plain built-in templates of the common parts, each at "UI/Parts/<Class>": flat panels,
// engine texts and the parts' own components, laid out as the classes expect.
class PartsTemplates {
public:
    static constexpr const char* PathPrefix = "UI/Parts/";
    static std::string PathOf(const char* className) { return std::string(PathPrefix) + className; }

    // Registers each unless something registered one at its path before.
    static void Register();

    struct StretchedTabs {
        LabelTabSelector* tabs = nullptr;
        // At the row's bottom, following the chosen tab; the caller colours it.
        Engine::GameObject* selectorBar = nullptr;
    };
    // A label tab selector on `row`: the tabs side by side over the whole row, each from the
    // label tab template, with a selector bar `barWidth` wide.
    static StretchedTabs AddStretchedLabelTabs(Engine::GameObject* row, float barWidth);
    // The same for a label tab selector of a subclass already on `row`; returns the selector bar.
    static Engine::GameObject* StretchTabs(LabelTabSelector* tabs, Engine::GameObject* row, float barWidth);
};

}  // namespace Tamsine::UI
