/*
 * Lays out a challenge's step markers along a track and moves the fill, the knob and the count
 * text to the current progress. Setup rebuilds the markers and ends in SetProgress, which can also
 * be called alone when only the count changes. Both read the track's width at the time of the
 * call, so a later resize needs a new call.
 */
#include "app/ui/challenge/ChallengeProgressSlider.h"

#include <algorithm>

#include "app/challenge/ChallengeDisplayModels.h"
#include "app/ui/challenge/ChallengeProgressItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/graphics/RectTransformUtil.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI::Challenge {

namespace {

// Where `count` lies along a track `width` long that ends at `maxProgress`; a track of no
// length puts everything at its start.
float ProgressPointOfSlider(float width, int count, int maxProgress) {
    // With a width of 600 and a maximum of 20, a count of 5 lies at 150. The count is not clamped,
    // so one above the maximum lies past the end.
    if (maxProgress <= 0) return 0;
    return width * static_cast<float>(count) / static_cast<float>(maxProgress);
}

}  // namespace

float ChallengeProgressSlider::TrackWidth() const {
    const Engine::RectTransform* track = baseRect.Get();
    return track ? track->rect().width() : 0;
}

void ChallengeProgressSlider::Setup(const RewardInfos& rewardInfos, int currentProgress, int maxProgress,
                                    const std::string& currentProgressFormat) {
    // Markers of an earlier Setup go first, or they would pile up under the new ones.
    Clear();
    // The rest still runs for a hidden bar, so its markers and text are filled in as well.
    if (rewardInfos.size() <= 1) gameObject()->SetActive(false);
    const float width = TrackWidth();
    for (const auto& info : rewardInfos) {
        if (!info || !progressItemTemplate) continue;
        ChallengeProgressItem* item =
            progressItemTemplate.Instantiate(itemParent ? itemParent.Get() : transform());
        item->SetCountText(std::to_string(info->ConditionCount()));
        const auto status = info->Status().Value();
        // A reward waiting to be collected counts as reached, just like a collected one.
        item->SetClear(status == pb::Status::Reward || status == pb::Status::Complete);
        RectTransformUtil::SetAnchoredPositionX(*item->RectTransform(),
                                                ProgressPointOfSlider(width, info->ConditionCount(), maxProgress));
        item->gameObject()->SetActive(true);
        progressItems.emplace_back(item);
    }
    SetProgress(currentProgress, maxProgress, currentProgressFormat);
}

void ChallengeProgressSlider::SetProgress(int currentProgress, int maxProgress, const std::string& currentProgressFormat) {
    const float width = TrackWidth();
    const int shown = std::min(currentProgress, maxProgress);
    // An empty ladder has nothing to fill; its bar stays empty rather than dividing by zero.
    const float reached = maxProgress <= 0 ? 0 : ProgressPointOfSlider(width, shown, maxProgress);
    // Distance left to the track's right end. For 5 of 20 on a 600 track it is 450: the fill's
    // right edge is inset by 450 and the knob is put at -450, counted from the right. A progress
    // of 25 is cut to 20, giving 0 and the text 20.
    const float right = width - reached;
    if (Engine::RectTransform* fill = fillRect.Get()) RectTransformUtil::SetStretchedRectRight(*fill, right);
    if (Engine::RectTransform* handle = handleRect.Get()) RectTransformUtil::SetAnchoredPositionX(*handle, -right);
    if (ExTmpText* text = currentProgressText.Get()) text->SetText(Engine::Format(currentProgressFormat, shown));
}

void ChallengeProgressSlider::Clear() {
    for (const auto& item : progressItems)
        if (ChallengeProgressItem* marker = item.Get()) Engine::Object::Destroy(marker->gameObject());
    progressItems.clear();
}

// Only forgets the markers; unlike Clear, it destroys none.
void ChallengeProgressSlider::OnDestroy() { progressItems.clear(); }

}  // namespace Tamsine::UI::Challenge
