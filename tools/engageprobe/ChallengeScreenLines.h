#pragma once

// What the `challenge` commands read off the challenge screen: its tab line, one line per content
// in screen order, and the row of a reward id for a tap.

#include <string>
#include <vector>

namespace Engine {
class GameObject;
}
namespace Tamsine::Challenge {
class Model;
}
namespace Tamsine::UI {
class ExButton;
}
namespace Tamsine::UI::Challenge {
class ChallengeView;
}

namespace EngageProbe {

// `tabs current=TAB post=clear|new|none login=clear|new|none page=post|login|none tutorial=shown|hidden`.
std::string ChallengeTabsLine(const Tamsine::UI::Challenge::ChallengeView& view, bool tutorialShown);

// One `content JSON` per content, Post page first, hidden ones included.
std::vector<std::string> ChallengeContentLines(const Tamsine::UI::Challenge::ChallengeView& view);

// The buttons of the row that shows the step `rewardId`, as the model loaded it; null buttons when
// no content of the screen shows that step.
struct ChallengeRowButtons {
    Tamsine::UI::ExButton* receive = nullptr;
    Tamsine::UI::ExButton* icon = nullptr;
    bool found = false;
};
ChallengeRowButtons ChallengeRowOf(const Tamsine::UI::Challenge::ChallengeView& view,
                                   const Tamsine::Challenge::Model& model, const std::string& rewardId);

}  // namespace EngageProbe
