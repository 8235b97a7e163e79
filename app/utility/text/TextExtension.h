#pragma once

#include <string>

namespace Engine {
class Text;
}

namespace Tamsine {

// Shortens a UI text to fit: the longest prefix of whole text elements, followed by `suffix`,
// whose preferred height (or width) is at most dst, found by a bisection whose probes come from the
// engine's random generator. The full text may keep up to all but its last element; none fitting,
// the suffix alone. Nothing changes when the text is empty or already fits. Main thread.
class TextExtension {
public:
    static void DecreaseTextWithinHeight(Engine::Text* text, float dst, const std::string& suffix);
    static void DecreaseTextWithinWidth(Engine::Text* text, float dst, const std::string& suffix);
};

}  // namespace Tamsine
