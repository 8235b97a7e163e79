/*
 * Maps one reward status to the visibility of four parts. Each call sets them all, so a row shown
 * again keeps nothing of its earlier status.
 */
#include "app/ui/challenge/RewardItemStatus.h"

#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Challenge {

void RewardItemStatusParts::Show(RewardStatus status) const {
    const auto show = [](Engine::GameObject* part, bool shown) {
        if (part) part->SetActive(shown);
    };
    show(badge, status == pb::Status::Reward);
    show(receive, status == pb::Status::Reward);
    show(disabledReceive, status == pb::Status::InProgress);
    show(received, status == pb::Status::Complete);
}

}  // namespace Tamsine::UI::Challenge
