#pragma once

#include <string>

namespace Engine {
class Text;
}

namespace Tamsine::UI::Avatar {

// Shows an avatar's name on a cell's label. A name the label's box cuts (a line that does not fit
// under vertical truncation, or the width of an unwrapped line) ends in "…" instead of stopping
// mid-word with nothing to tell that more follows.
class AvatarNameText {
public:
    static constexpr const char* Ellipsis = "\u2026";

    static void Show(Engine::Text& label, const std::string& name);
};

}  // namespace Tamsine::UI::Avatar
