#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "app/challenge/ChallengeTab.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Notification {

// The activity list's notice of a cleared challenge; a tap opens the challenge screen on its tab.
class ActivityListChallengeItem {
public:
    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::string description, Challenge::ChallengeTab openChallengeTabType)
            : AsyncListItemData(id), description(std::move(description)), openChallengeTabType(openChallengeTabType) {}

        const std::string description;
        const Challenge::ChallengeTab openChallengeTabType;
    };
};

}  // namespace Tamsine::UI::Notification
