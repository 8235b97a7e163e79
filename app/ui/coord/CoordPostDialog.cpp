#include "app/ui/coord/CoordPostDialog.h"

#include "app/ui/widget/ExTmpText.h"

namespace Tamsine::UI {

void CoordPostDialog::Setup(const PostSettingData& setting, bool isRental, bool isCollab, bool isTwin, bool isMulti,
                            bool showDraftButton, std::function<bool()> isCampaign) {
    (void)setting;
    Record("Setup", isRental, isCollab, isTwin, isMulti, showDraftButton, isCampaign && isCampaign());
    if (ExTmpText* title = titleText.Get()) title->SetText("コーデを投稿");
}

}  // namespace Tamsine::UI
