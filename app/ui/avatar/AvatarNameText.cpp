/*
 * Sets the full name first, then shortens it only in the directions in which the label would cut
 * it.
 */
#include "app/ui/avatar/AvatarNameText.h"

#include "app/utility/text/TextExtension.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tamsine::UI::Avatar {

void AvatarNameText::Show(Engine::Text& label, const std::string& name) {
    label.SetText(name);
    const Engine::RectTransform* rect = label.rectTransform();
    if (!rect || name.empty()) return;
    const Engine::Vector2 box = rect->rect().size();
    // A box with no width is skipped, since no text could fit it. If both checks apply, the height
    // check works on the text already shortened here.
    if (label.horizontalOverflow() == Engine::HorizontalWrapMode::Overflow && box.x > 0)
        TextExtension::DecreaseTextWithinWidth(&label, box.x, Ellipsis);
    if (label.verticalOverflow() == Engine::VerticalWrapMode::Truncate && box.y > 0)
        TextExtension::DecreaseTextWithinHeight(&label, box.y, Ellipsis);
}

}  // namespace Tamsine::UI::Avatar
