/*
 * Passes text straight to and from the label and keeps no copy; without a label, GetValue gives an
 * empty string.
 */
#include "framework/ui/develop/DebugText.h"

#include "engine/ui/Text.h"

namespace Brivel::Develop {

void DebugText::Setup(const std::string& value) {
    if (Engine::Text* shown = text.Get()) shown->SetText(value);
}

std::string DebugText::GetValue() const {
    const Engine::Text* shown = text.Get();
    return shown ? shown->text() : std::string();
}

}  // namespace Brivel::Develop
