/*
 * Shows the one of three overlaid objects that matches the given state, hides the other two and
 * keeps the state for CurrentState.
 */
#include "app/ui/trade/TradeListingProgressContentItem.h"

#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

void TradeListingProgressContentItem::SetProgressState(ProgressState value) {
    state = value;
    if (notReachObject) notReachObject->SetActive(value == ProgressState::NotReach);
    if (progressingObject) progressingObject->SetActive(value == ProgressState::Progressing);
    if (completedObject) completedObject->SetActive(value == ProgressState::Completed);
}

}  // namespace Tamsine::UI
