/*
 * Keeps one row of the editable link list in step with its link: Setup subscribes to the title and
 * address, and each new value goes straight into the matching text.
 */
#include "app/ui/profile/ProfileLinkEditItem.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"

namespace Tamsine::UI::Profile {

ProfileLinkEditItem::ProfileLinkEditItem() = default;
ProfileLinkEditItem::~ProfileLinkEditItem() = default;

void ProfileLinkEditItem::Setup(const LinkItem& item) {
    // Ends the earlier link's subscriptions first; otherwise two links would write into the same
    // texts.
    itemSubscriptions.Clear();
    id = item.id;
    // The callbacks hold these references instead of the row, and check them each time because a
    // text may be gone.
    Engine::ObjectRef<ExTmpText> title = titleText;
    Engine::ObjectRef<ExTmpText> url = urlText;
    itemSubscriptions.Add(item.title.Subscribe([title](const std::string& text) {
        if (auto* shown = title.Get()) shown->SetText(text);
    }));
    itemSubscriptions.Add(item.url.Subscribe([url](const std::string& text) {
        if (auto* shown = url.Get()) shown->SetText(text);
    }));
}

Engine::Rx::Observable<Engine::Rx::Unit> ProfileLinkEditItem::OnEditObs() const { return OnClickAsObservable(editButton.Get()); }

void ProfileLinkEditItem::OnDestroy() {
    itemSubscriptions.Dispose();
    Engine::MonoBehaviour::OnDestroy();
}

}  // namespace Tamsine::UI::Profile
