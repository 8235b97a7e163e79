/*
 * Shows one avatar record at a time in a reusable cell. Initialize hands over the record source
 * and the placed ids; UpdateData looks up an index and subscribes to the record's name and to
 * those ids, until the next update or Release drops both subscriptions. The click subscription is
 * kept apart and outlives rebinding, reading whichever record is bound at the moment of the click.
 */
#include "app/ui/avatar/AvatarSelectListItem.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/avatar/AvatarInfo.h"
#include "app/ui/avatar/AvatarNameText.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RawImage.h"

namespace Tamsine::UI::Avatar {

AvatarSelectListItem::AvatarSelectListItem() = default;
AvatarSelectListItem::~AvatarSelectListItem() = default;

void AvatarSelectListItem::Initialize(AvatarInfoSource source,
                                      Engine::Rx::ReadOnlyReactiveProperty<DisplayedAvatarIds> displayedIds) {
    getSource = std::move(source);
    displayedAvatarIdsRp = std::move(displayedIds);
    if (auto* badge = displayedBadge.Get()) badge->SetActive(false);
    // Names come from the server and other users: never read as markup.
    if (auto* text = nameText.Get()) text->SetSupportRichText(false);
    ListenToButton();
}

void AvatarSelectListItem::ListenToButton() {
    // Keeps a repeated Initialize from subscribing twice, which would emit every click twice.
    if (!buttonSubscription.IsEmpty()) return;
    buttonSubscription = OnClickAsObservable(button.Get()).Subscribe([this](const Engine::Rx::Unit&) {
        if (record) selectSubject.OnNext(record->avatarId);
    });
}

Engine::RectTransform* AvatarSelectListItem::RectTransform() {
    if (!rect) rect = static_cast<Engine::RectTransform*>(transform());
    return rect;
}

bool AvatarSelectListItem::UpdateData(int index) {
    // Cleared first, or the previous avatar's name changes would still be written into this cell.
    subscriptions.Clear();
    record = getSource ? getSource(index) : nullptr;
    // A hidden cell keeps nothing of the element it showed before.
    if (!record) return false;
    if (auto* image = thumbImage.Get()) {
        image->SetTexture(record->thumbTex);
        // A RawImage without a texture draws a plain block, so it is hidden instead.
        image->gameObject()->SetActive(record->thumbTex != nullptr);
    }
    subscriptions.Add(record->nameRp.Subscribe([this](const std::string& name) {
        if (auto* text = nameText.Get()) AvatarNameText::Show(*text, name);
        if (auto* area = nameArea.Get()) area->SetActive(!name.empty());
    }));
    const std::int64_t id = record->avatarId;
    subscriptions.Add(displayedAvatarIdsRp.Subscribe([this, id](const DisplayedAvatarIds& displayed) {
        // With placed ids {3, 7}, the cell of avatar 7 gets the badge and a disabled button, while
        // that of avatar 5 stays open.
        const bool placed = std::find(displayed.begin(), displayed.end(), id) != displayed.end();
        if (auto* badge = displayedBadge.Get()) badge->SetActive(placed);
        if (auto* target = button.Get()) target->SetInteractable(!placed);
    }));
    return true;
}

void AvatarSelectListItem::Release() {
    subscriptions.Clear();
    record.reset();
    if (auto* image = thumbImage.Get()) {
        image->SetTexture(nullptr);
        image->gameObject()->SetActive(false);
    }
    if (auto* text = nameText.Get()) text->SetText(std::string());
}

bool AvatarSelectListItem::DataEquals(int index) {
    if (!record || !getSource) return false;
    std::shared_ptr<AvatarInfo> other = getSource(index);
    // Compares ids, not pointers, so a new record object for the same avatar counts as equal.
    return other && other->avatarId == record->avatarId;
}

void AvatarSelectListItem::OnDestroy() {
    subscriptions.Dispose();
    buttonSubscription.Dispose();
    selectSubject.OnCompleted();
    record.reset();
}

}  // namespace Tamsine::UI::Avatar
