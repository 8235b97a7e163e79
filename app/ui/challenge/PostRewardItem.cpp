/*
 * Shows one daily posting challenge and keeps its status parts up to date by itself. Setup fills
 * in the tile and texts, subscribes to the step's status and activates the row; later changes
 * reach SetStatus through that subscription until the row is destroyed or set up with another
 * step.
 */
#include "app/ui/challenge/PostRewardItem.h"

#include "app/challenge/ChallengeDisplayModels.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/Item.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Challenge {

void PostRewardItem::Setup(const std::shared_ptr<Tamsine::Challenge::ChallengeRewardInfo>& info) {
    // A null step leaves the row as it was, active or not.
    if (!info) return;
    if (Tamsine::Item* tile = rewardItem.Get()) tile->Setup(info->ItemInfo(), nullptr);
    if (ExTmpText* text = titleText.Get()) text->SetText(info->Title());
    if (ExTmpText* text = descriptionText.Get()) text->SetText(info->Description());
    const Engine::ObjectRef<PostRewardItem> self(this);
    // SetDisposable drops the subscription of an earlier Setup, so a reused row follows just its
    // latest step.
    statusSubscription.SetDisposable(info->Status().Subscribe([self](const RewardStatus& status) {
        if (PostRewardItem* row = self.Get()) row->SetStatus(status);
    }));
    gameObject()->SetActive(true);
}

void PostRewardItem::SetStatus(RewardStatus status) {
    RewardItemStatusParts{clearBadge.Get(), receiveButton ? receiveButton->gameObject() : nullptr,
                          disableButton ? disableButton->gameObject() : nullptr, acquiredLayer.Get()}
        .Show(status);
}

Engine::Rx::Observable<Engine::Rx::Unit> PostRewardItem::OnReceiveButtonClick() const {
    return OnClickAsObservable(receiveButton.Get());
}

Engine::Rx::Observable<Engine::Rx::Unit> PostRewardItem::OnIconButtonClick() const {
    return OnClickAsObservable(iconButton.Get());
}

void PostRewardItem::OnDestroy() { statusSubscription.Dispose(); }

}  // namespace Tamsine::UI::Challenge
