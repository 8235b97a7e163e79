#pragma once

#include <vector>

#include "app/trade/IReadOnlyTradeListingViewModel.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

class TradeListingProgressContentItem;

// The listing's progress bar: a mark per step and the connectors between them.
class TradeListingProgressContent : public Engine::MonoBehaviour {
public:
    struct ProgressEntry {
        Trade::ListingStepType step = Trade::ListingStepType::None;
        Engine::ObjectRef<TradeListingProgressContentItem> item;
        // May be absent; shown once the step is reached.
        Engine::ObjectRef<Engine::GameObject> connector;
    };

    // Set by the template.
    std::vector<ProgressEntry> progressList;

    // Steps before `stepType` are done, its own is in progress, later ones not reached.
    void SetStep(Trade::ListingStepType stepType);
};

}  // namespace Tamsine::UI
