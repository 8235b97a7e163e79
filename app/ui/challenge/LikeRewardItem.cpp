/*
 * Puts one step's reward and like count into a row and switches its status parts; the clicks come
 * out as observables for the owning content to subscribe to. The row does not follow the step by
 * itself, so SetStatus has to be called again when the status changes.
 */
#include "app/ui/challenge/LikeRewardItem.h"

#include "app/ui/challenge/RewardTexts.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/Item.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Challenge {

void LikeRewardItem::SetupInfo(int likeCount, const pb::ItemIdAndAmount& itemInfo) {
    if (Tamsine::Item* tile = rewardIcon.Get()) tile->Setup(itemInfo, nullptr);
    if (ExTmpText* text = likeCountText.Get()) text->SetText(RewardTexts::LikeCount(likeCount));
}

void LikeRewardItem::SetStatus(RewardStatus status) {
    // The parts are matched by position: clear badge, enabled button, disabled button, done panel.
    // An unset button is passed as null.
    RewardItemStatusParts{clearBadge.Get(), getEnableButton ? getEnableButton->gameObject() : nullptr,
                          getDisableButton ? getDisableButton->gameObject() : nullptr, donePanel.Get()}
        .Show(status);
}

Engine::Rx::Observable<Engine::Rx::Unit> LikeRewardItem::OnGetButtonClick() const {
    return OnClickAsObservable(getEnableButton.Get());
}

Engine::Rx::Observable<Engine::Rx::Unit> LikeRewardItem::OnIconButtonClick() const {
    return OnClickAsObservable(iconButton.Get());
}

}  // namespace Tamsine::UI::Challenge
