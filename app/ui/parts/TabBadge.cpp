/*
 * Shows a count on a tab's badge: 3 reads "3", while 0 or less hides it.
 */
#include "app/ui/parts/TabBadge.h"

#include <string>

#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

void TabBadge::SetBadgeCount(std::int32_t count) {
    if (!badge || !text) return;
    badge->SetActive(count > 0);
    text->SetText(std::to_string(count));
}

}  // namespace Tamsine::UI
