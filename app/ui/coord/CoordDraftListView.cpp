#include "app/ui/coord/CoordDraftListView.h"

#include <string>

#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"

namespace Tamsine::UI {

void CoordDraftListView::UpdateDraftCount(std::int32_t count, std::int32_t max) {
    const std::string text = std::to_string(count) + "/" + std::to_string(max);
    Record("UpdateDraftCount", text);
    if (ExTmpText* title = titleText.Get()) title->SetText("下書き " + text);
}

}  // namespace Tamsine::UI
