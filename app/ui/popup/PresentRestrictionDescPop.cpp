/*
 * Writes the required number of days into the note and starts its fade without waiting for the
 * end; each step is skipped when its template reference is empty.
 */
#include "app/ui/popup/PresentRestrictionDescPop.h"

#include <string>

#include "app/ui/widget/AutoFadeOut.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Present {

void PresentRestrictionDescPop::Setup(std::int32_t requiredAccountAgeInDays) {
    if (descText) descText->SetText("アカウント作成から" + std::to_string(requiredAccountAgeInDays) + "日");
}

void PresentRestrictionDescPop::Show() {
    if (!fadeOut) return;
    Engine::Task<void> showing = fadeOut->Show();
    showing.Forget();
}

}  // namespace Tamsine::UI::Present
