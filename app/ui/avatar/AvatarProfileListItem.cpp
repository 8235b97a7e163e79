/*
 * Binds a reusable list cell to one avatar at a time. Initialize stores the source and wires the
 * button, UpdateData swaps in the record at an index and follows its name, and Release empties the
 * cell for reuse. `subscriptions` belongs to the bound record, while `buttonSubscription` lasts as
 * long as the cell.
 */
#include "app/ui/avatar/AvatarProfileListItem.h"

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

AvatarProfileListItem::AvatarProfileListItem() = default;
AvatarProfileListItem::~AvatarProfileListItem() = default;

void AvatarProfileListItem::Initialize(AvatarInfoSource source) {
    getSource = std::move(source);
    if (auto* text = nameText.Get()) text->SetSupportRichText(false);
    // A repeated Initialize replaces the source but not this subscription, as a second one would
    // report each click twice.
    if (buttonSubscription.IsEmpty())
        buttonSubscription = OnClickAsObservable(button.Get()).Subscribe([this](const Engine::Rx::Unit&) {
            // The record is read at the click, so one subscription serves whichever avatar is
            // bound then.
            if (record) selectSubject.OnNext(record->avatarId);
        });
}

Engine::RectTransform* AvatarProfileListItem::RectTransform() {
    if (!rect) rect = static_cast<Engine::RectTransform*>(transform());
    return rect;
}

bool AvatarProfileListItem::UpdateData(int index) {
    // This must come before the new binding, or a name change of the earlier avatar would still
    // write to this label. Clear leaves the collection usable for the next Add; Dispose, in
    // OnDestroy, ends it for good.
    subscriptions.Clear();
    record = getSource ? getSource(index) : nullptr;
    // A hidden cell keeps nothing of the element it showed before.
    if (!record) return false;
    if (auto* image = thumbImage.Get()) {
        image->SetTexture(record->thumbTex);
        // A record without a picture hides the image object, so a reused cell does not show an
        // empty frame.
        image->gameObject()->SetActive(record->thumbTex != nullptr);
    }
    subscriptions.Add(record->nameRp.Subscribe([this](const std::string& name) {
        if (auto* text = nameText.Get()) AvatarNameText::Show(*text, name);
    }));
    return true;
}

std::int64_t AvatarProfileListItem::AvatarId() const { return record ? record->avatarId : 0; }

void AvatarProfileListItem::Release() {
    subscriptions.Clear();
    record.reset();
    if (auto* image = thumbImage.Get()) {
        image->SetTexture(nullptr);
        image->gameObject()->SetActive(false);
    }
    if (auto* text = nameText.Get()) text->SetText(std::string());
}

void AvatarProfileListItem::OnDestroy() {
    subscriptions.Dispose();
    buttonSubscription.Dispose();
    // Completing tells the listeners of SelectObservable that no more clicks will come.
    selectSubject.OnCompleted();
    record.reset();
}

}  // namespace Tamsine::UI::Avatar
