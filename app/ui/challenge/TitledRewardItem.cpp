/*
 * Passes a row's data to the widgets its template set and exposes its two buttons as click
 * streams. SetupInfo fills tile and title, SetStatus switches the status parts; neither calls the
 * other, so a caller needs both for a complete row.
 */
#include "app/ui/challenge/TitledRewardItem.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/Item.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Challenge {

void TitledRewardItem::SetupInfo(const pb::ItemIdAndAmount& itemInfo, const std::string& title) {
    if (Tamsine::Item* tile = rewardIcon.Get()) tile->Setup(itemInfo, nullptr);
    if (ExTmpText* text = titleText.Get()) text->SetText(title);
}

void TitledRewardItem::SetStatus(RewardStatus status) {
    // Show works on game objects, so the buttons are resolved to theirs; an unset one becomes
    // null, which Show skips.
    RewardItemStatusParts{clearBadge.Get(), receiveButton ? receiveButton->gameObject() : nullptr,
                          disableButton ? disableButton->gameObject() : nullptr, acquiredLayer.Get()}
        .Show(status);
}

Engine::Rx::Observable<Engine::Rx::Unit> TitledRewardItem::OnReceiveButtonClick() const {
    return OnClickAsObservable(receiveButton.Get());
}

Engine::Rx::Observable<Engine::Rx::Unit> TitledRewardItem::OnIconButtonClick() const {
    return OnClickAsObservable(iconButton.Get());
}

}  // namespace Tamsine::UI::Challenge
