/*
 * Fills the profile card from outside: the setters skip parts whose reference is empty and return
 * the card for chaining. The header shows a shortened name, while the name label keeps it whole.
 */
#include "app/ui/avatar/AvatarProfileEditView.h"

#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/AvatarThumb.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/TextExtension.h"
#include "engine/render/Texture.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI::Avatar {

AvatarProfileEditView& AvatarProfileEditView::SetThumbnail(std::shared_ptr<Engine::Texture> texture) {
    if (auto* thumb = avatarThumb.Get()) thumb->SetThumbnail(std::move(texture));
    return *this;
}

AvatarProfileEditView& AvatarProfileEditView::SetName(const std::string& avatarName) {
    if (auto* header = headerText.Get()) {
        // With rich text off, a name such as "<b>Ann" shows as typed instead of being read as
        // markup.
        header->SetSupportRichText(false);
        // The whole name is set on each call before it is shortened, so a short form never builds
        // on an earlier one.
        header->SetText(avatarName);
        const float maxWidth = static_cast<Engine::RectTransform*>(header->transform())->rect().width();
        TextExtension::DecreaseTextWithinWidth(header, maxWidth, Ellipsis);
    }
    if (auto* name = nameText.Get()) {
        name->SetSupportRichText(false);
        name->SetText(avatarName);
    }
    return *this;
}

Engine::Rx::Observable<Engine::Rx::Unit> AvatarProfileEditView::OnClickNameEditObs() const {
    // The button is read at the time of the call, so the template must have set it by then.
    return OnClickAsObservable(nameEditButton.Get());
}

}  // namespace Tamsine::UI::Avatar
