/*
 * Runs the store's review prompt as two awaited steps, where the info object obtained by the first
 * is what the second launches with.
 */
#include "app/utility/device/InAppReviewUtility.h"

#include "engine/core/Debug.h"
#include "engine/core/EnumInfo.h"
#include "engine/platform/InAppReview.h"

namespace App::Scripts::Utility {

Engine::Task<void> InAppReviewUtility::RequestReview() {
    using Engine::Platform::ReviewErrorCode;
    auto& review = Engine::Platform::InAppReview::Instance();
    const auto request = co_await review.RequestReviewFlow();
    // Both are tested because the launch below dereferences info, which the error code alone does
    // not show to be present.
    if (request.error != ReviewErrorCode::NoError || !request.info) {
        Engine::Debug::LogError("requestFlowOperationError:" + Engine::Enums::ToString(request.error));
        co_return;
    }
    const ReviewErrorCode launched = co_await review.LaunchReviewFlow(*request.info);
    if (launched != ReviewErrorCode::NoError)
        Engine::Debug::LogError("launchFlowOperationError:" + Engine::Enums::ToString(launched));
}

}  // namespace App::Scripts::Utility
