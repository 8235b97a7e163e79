#include "app/ui/tutorial/TutorialToastObject.h"

#include <algorithm>

#include "engine/scene/RectTransform.h"

namespace Tamsine::UI::Tutorial {

void TutorialToastObject::SetText(const std::string& value) {
    ExTmpText* label = text.Get();
    if (!label) return;
    label->SetText(value);
    // A text of more lines than the banner holds makes it taller, never shorter than its template.
    auto* banner = dynamic_cast<Engine::RectTransform*>(transform());
    auto* area = dynamic_cast<Engine::RectTransform*>(label->transform());
    if (!banner || !area) return;
    if (templateHeight < 0) templateHeight = banner->sizeDelta().y;
    const float padding = templateHeight - area->rect().height();
    const float height = std::max(templateHeight, label->preferredHeight() + padding);
    banner->SetSizeDelta({banner->sizeDelta().x, height});
}

}  // namespace Tamsine::UI::Tutorial
