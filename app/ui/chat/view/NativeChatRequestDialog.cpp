/*
 * Fills the dialog with the partner's name and icon and passes approve and delete clicks on as
 * streams, leaving the action itself to the subscriber.
 */
#include "app/ui/chat/view/NativeChatRequestDialog.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/chat/NativeChatUserIcon.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI::Chat {

NativeChatRequestDialog::NativeChatRequestDialog() = default;
NativeChatRequestDialog::~NativeChatRequestDialog() = default;

void NativeChatRequestDialog::Setup(const std::string& userName, const std::string& thumbUrl) {
    // The suffix joins the name without a space: "Aki" gives "Akiさんからのリクエスト". A missing title does
    // not keep the icon from being set.
    if (Brivel::UI::NativeText* title = titleText.Get()) title->SetText(userName + TitleSuffix);
    if (NativeChatUserIcon* icon = userIcon.Get()) icon->Set(thumbUrl);
}

Engine::Rx::Observable<Engine::Rx::Unit> NativeChatRequestDialog::ApproveObs() const {
    return OnClickAsObservable(approveButton.Get());
}

Engine::Rx::Observable<Engine::Rx::Unit> NativeChatRequestDialog::DeleteObs() const {
    return OnClickAsObservable(deleteButton.Get());
}

}  // namespace Tamsine::UI::Chat
