#pragma once

#include <memory>

#include "app/ui/challenge/LoginRewardContentBase.h"

namespace Tamsine::Challenge {
class EventLoginChallengeDisplayModel;
}

namespace Tamsine::UI {
class ExTmpText;
}

namespace Tamsine::UI::Challenge {

// One dated login event: its title, term and description over its ladder.
class EventLoginRewardContent : public LoginRewardContentBase {
public:
    // Set by the template.
    Engine::ObjectRef<ExTmpText> titleText;
    Engine::ObjectRef<ExTmpText> termText;
    Engine::ObjectRef<ExTmpText> descriptionText;

    // Hidden without steps. Cancelling `token` ends the set-up at its next frame wait.
    Engine::Task<void> Setup(std::shared_ptr<Tamsine::Challenge::EventLoginChallengeDisplayModel> displayModel,
                             Engine::CancellationToken token);
};

}  // namespace Tamsine::UI::Challenge
