/*
 * Answers review calls with preset outcomes, each one frame later. Both calls write to the journal
 * and fix their outcome before they suspend, so a setter or Reset during that frame does not
 * change a call already waiting.
 */
#include "engine/platform/InAppReview.h"

#include "engine/core/Debug.h"
#include "engine/core/Settings.h"
#include "engine/tasks/Tasks.h"

namespace Engine::Platform {

InAppReview& InAppReview::Instance() {
    static InAppReview instance;
    return instance;
}

// A scripted outcome wins over the setting, even when it is NoError.
ReviewErrorCode InAppReview::Outcome(const std::optional<ReviewErrorCode>& scripted, const char* setting) const {
    if (scripted) return *scripted;
    const auto configured = Settings::Get(setting);
    if (!configured) return ReviewErrorCode::NoError;
    if (auto code = Enums::Parse<ReviewErrorCode>(*configured)) return *code;
    Debug::LogWarning(std::string("Setting \"") + setting + "\" names no review outcome; NoError is used.");
    return ReviewErrorCode::NoError;
}

Task<ReviewFlowRequest> InAppReview::RequestReviewFlow() {
    journal_.push_back("RequestReviewFlow");
    const ReviewErrorCode error = Outcome(requestOutcome_, "ReviewRequestError");
    // Taken even when the request fails: on a new instance, a success, a failure and a success
    // give ids 1 and 3.
    const int info = nextInfo_++;
    co_await Tasks::NextFrame();
    ReviewFlowRequest request{error, std::nullopt};
    if (error == ReviewErrorCode::NoError) request.info = ReviewInfo{info};
    co_return request;
}

Task<ReviewErrorCode> InAppReview::LaunchReviewFlow(ReviewInfo info) {
    journal_.push_back("LaunchReviewFlow");
    const ReviewErrorCode error = Outcome(launchOutcome_, "ReviewLaunchError");
    co_await Tasks::NextFrame();
    co_return error;
}

// nextInfo_ runs on, so ids handed out earlier do not come back.
void InAppReview::Reset() {
    requestOutcome_.reset();
    launchOutcome_.reset();
    journal_.clear();
}

}  // namespace Engine::Platform
