/*
 * Shows one drawn item and plays the reveal that fits its rarity. Setup comes first: it fills the
 * result item, keeps the data StartAnimation reads the rarity from and connects the taps. While
 * the reveal plays, isAnimating holds taps back; after it they go out through selectSubject.
 */
#include "app/ui/popup/GachaOneResultAnimation.h"

#include <utility>

#include "app/network/proto/IItemMasterData.h"
#include "app/ui/parts/Item.h"
#include "app/ui/popup/GachaResultItemAnimator.h"
#include "engine/core/Exceptions.h"
#include "engine/tasks/CancellationToken.h"

namespace Tamsine::UI {

GachaOneResultAnimation::GachaOneResultAnimation()
    : startAnimationMap(GachaResultItemAnimator::StateMap(GachaResultItemAnimator::Reveal::Single)) {}

GachaOneResultAnimation::~GachaOneResultAnimation() = default;

const std::string& GachaOneResultAnimation::StartAnimationName(pb::ItemRarity::Enum rarity) const {
    const auto found = startAnimationMap.find(rarity);
    if (found != startAnimationMap.end()) return found->second;
    // A rarity without a state of its own plays the one for N, so the map must contain N or at
    // throws.
    return startAnimationMap.at(pb::ItemRarity::N);
}

void GachaOneResultAnimation::Setup(const UserItemDataGroup& group, const IsWishFunc& isWishFunc) {
    // Cleared first, so an empty group does not leave the previous item's rarity for
    // StartAnimation.
    itemData.reset();
    if (!group.Items().empty()) itemData = group.Items().front();
    if (GachaResultItem* item = resultItem.Get()) item->Setup(group, Size::X350, isWishFunc);
    ForwardTaps();
}

void GachaOneResultAnimation::Setup(const UserItemData& data, bool isWish) {
    GachaResultItem* item = resultItem.Get();
    if (item) {
        item->Setup(data, Size::X350, isWish, false);
        itemData = item->ItemData();
    } else {
        itemData = UserItemChange{data.Master, data.Count.Value(), data.AcquisitionTime, data.LastUseTime, data.IsNew};
    }
    ForwardTaps();
}

void GachaOneResultAnimation::ForwardTaps() {
    GachaResultItem* item = resultItem.Get();
    // Both Setup calls end here, and a second subscription would report each tap twice.
    if (!item || !tapForwarding.IsEmpty()) return;
    const Engine::ObjectRef<GachaOneResultAnimation> self(this);
    const Engine::Rx::Subject<UserItemChange> to = selectSubject;
    tapForwarding = item->OnClick().Subscribe([self, to](const UserItemChange& tapped) {
        const GachaOneResultAnimation* animation = self.Get();
        if (animation && !animation->isAnimating) to.OnNext(tapped);
    });
}

Engine::Task<void> GachaOneResultAnimation::StartAnimation() {
    const pb::ItemRarity::Enum rarity =
        itemData && itemData->Master ? itemData->Master->Rarity() : pb::ItemRarity::NONE;
    return Play(Engine::ObjectRef<GachaOneResultAnimation>(this), StartAnimationName(rarity));
}

// Takes both arguments by value, so they live in the coroutine frame; a reference into the map
// would dangle if the component were destroyed during the wait.
Engine::Task<void> GachaOneResultAnimation::Play(Engine::ObjectRef<GachaOneResultAnimation> self, std::string state) {
    self->isAnimating = true;
    const Engine::CancellationToken token = self->GetCancellationTokenOnDestroy();
    GachaResultItem* item = self->resultItem.Get();
    try {
        if (item) {
            Engine::Task<void> playing = item->PlayAnimation(state, token);
            co_await playing;
        }
    } catch (...) {
        // The component may be gone after the wait, so it is resolved again before the flag is
        // cleared; the exception, cancellation included, still reaches the caller.
        if (GachaOneResultAnimation* animation = self.Get()) animation->isAnimating = false;
        throw;
    }
    if (GachaOneResultAnimation* animation = self.Get()) animation->isAnimating = false;
}

void GachaOneResultAnimation::OnDestroy() {
    tapForwarding.Dispose();
    selectSubject.OnCompleted();
    isAnimating = false;
}

}  // namespace Tamsine::UI
