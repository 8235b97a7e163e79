/*
 * Keeps the key even when no label is set, so GetValue never depends on the label.
 */
#include "framework/ui/develop/DebugSeparate.h"

#include "engine/ui/Text.h"

namespace Brivel::Develop {

void DebugSeparate::Setup(const std::string& value) {
    key = value;
    if (Engine::Text* shown = label.Get()) shown->SetText(value);
}

}  // namespace Brivel::Develop
