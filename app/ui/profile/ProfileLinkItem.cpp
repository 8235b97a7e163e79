/*
 * Shows one link of the sheet and opens its address on a tap. Setup may run repeatedly: it
 * replaces the texts and the stored address, while the button is subscribed to just once.
 */
#include "app/ui/profile/ProfileLinkItem.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/profile/ProfileLinkOpener.h"
#include "app/ui/widget/ExTmpText.h"

namespace Tamsine::UI::Profile {

ProfileLinkItem::ProfileLinkItem() = default;
ProfileLinkItem::~ProfileLinkItem() = default;

void ProfileLinkItem::Setup(const std::string& title, const std::string& url) {
    currentUrl = url;
    if (ExTmpText* text = titleText.Get()) text->SetText(title);
    if (ExTmpText* text = urlText.Get()) text->SetText(url);
    ExButton* button = linkButton.Get();
    // The flag is set only once a button exists, so a Setup without one leaves the wiring to a
    // later call. A second subscription would open the address twice per tap.
    if (wired || !button) return;
    wired = true;
    // The tap reads the address set last, so a second set-up needs no new wiring.
    const Engine::ObjectRef<ProfileLinkItem> self(this);
    buttonSubscription.Add(OnClickAsObservable(button).Subscribe([self](Engine::Rx::Unit) {
        if (ProfileLinkItem* item = self.Get()) ProfileLinkOpener::Open(item->currentUrl);
    }));
}

void ProfileLinkItem::OnDestroy() { buttonSubscription.Dispose(); }

}  // namespace Tamsine::UI::Profile
