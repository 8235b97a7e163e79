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

    // Shows the text, the banner made taller when the text needs more lines than it holds.
    void SetText(const std::string& value);
    ExTmpText* Text() const { return text.Get(); }

private:
    // The banner's height as the template made it; below 0 until the first text.
    float templateHeight = -1;
};

}  // namespace Tamsine::UI::Tutorial
