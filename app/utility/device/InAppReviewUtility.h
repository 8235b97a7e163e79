#pragma once

#include "engine/tasks/Task.h"

namespace App::Scripts::Utility {

// Asks the store for its in-app review prompt, one step per frame; errors are only logged
// ("requestFlowOperationError:" or "launchFlowOperationError:" and the code's name). Whether the
// prompt shows is the store's decision.
class InAppReviewUtility {
public:
    static Engine::Task<void> RequestReview();
};

}  // namespace App::Scripts::Utility
