/*
 * Spreads the listing's current step over the progress bar by comparing it with the step stored in
 * each entry.
 */
#include "app/ui/trade/TradeListingProgressContent.h"

#include "app/ui/trade/TradeListingProgressContentItem.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

void TradeListingProgressContent::SetStep(Trade::ListingStepType stepType) {
    using State = TradeListingProgressContentItem::ProgressState;
    for (const ProgressEntry& entry : progressList) {
        // Relies on the enum's order: at SelectWishItems, SelectListingItem is Completed,
        // SelectWishItems is Progressing and SelectTargetUser is NotReach.
        const State state = stepType < entry.step ? State::NotReach
                            : stepType == entry.step ? State::Progressing
                                                     : State::Completed;
        if (entry.item) entry.item->SetProgressState(state);
        if (entry.connector) entry.connector->SetActive(stepType >= entry.step);
    }
}

}  // namespace Tamsine::UI
