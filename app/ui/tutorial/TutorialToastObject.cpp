#include "app/ui/tutorial/TutorialToastObject.h"

namespace Tamsine::UI::Tutorial {

void TutorialToastObject::SetText(const std::string& value) {
    if (ExTmpText* label = text.Get()) label->SetText(value);
}

}  // namespace Tamsine::UI::Tutorial
