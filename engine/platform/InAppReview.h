#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/tasks/Task.h"

namespace Engine::Platform {

// The outcome codes of the store's review plug-in.
enum class ReviewErrorCode { NoError = 0, ErrorRequestingFlow = 1, PlayStoreNotFound = 2, ErrorLaunchingFlow = 3 };
ENGINE_ENUM(ReviewErrorCode, NoError, ErrorRequestingFlow, PlayStoreNotFound, ErrorLaunchingFlow)

// What a successful flow request hands to the launch.
struct ReviewInfo {
    int id = 0;
};

struct ReviewFlowRequest {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    // Present exactly when there is no error.
    std::optional<ReviewInfo> info;
};

// The store's in-app review prompt. Requesting the flow and launching it each complete in the
// next frame with the scripted outcome: SetRequestOutcome / SetLaunchOutcome, else the settings
// "ReviewRequestError" and "ReviewLaunchError" (a code name; NoError by default). The calls are
// noted. Main thread.
class InAppReview {
public:
    static InAppReview& Instance();

    Task<ReviewFlowRequest> RequestReviewFlow();
    Task<ReviewErrorCode> LaunchReviewFlow(ReviewInfo info);

    void SetRequestOutcome(ReviewErrorCode error) { requestOutcome_ = error; }
    void SetLaunchOutcome(ReviewErrorCode error) { launchOutcome_ = error; }
    // "RequestReviewFlow" and "LaunchReviewFlow", in order.
    const std::vector<std::string>& Journal() const { return journal_; }
    // Back to the settings, with an empty journal.
    void Reset();

private:
    ReviewErrorCode Outcome(const std::optional<ReviewErrorCode>& scripted, const char* setting) const;

    std::optional<ReviewErrorCode> requestOutcome_;
    std::optional<ReviewErrorCode> launchOutcome_;
    std::vector<std::string> journal_;
    int nextInfo_ = 1;
};

}  // namespace Engine::Platform
