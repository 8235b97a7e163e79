#pragma once

#include <string>

#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::UI::Tutorial {

// The text banner of a tutorial overlay, at its fixed place.
class TutorialToastObject final : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<ExTmpText> text;

    void SetText(const std::string& value);
    ExTmpText* Text() const { return text.Get(); }
};

}  // namespace Tamsine::UI::Tutorial
