#pragma once

#include <memory>
#include <string>

#include "app/ui/challenge/LoginRewardContentBase.h"

namespace Tamsine::Challenge {
class LoopLoginChallengeDisplayModel;
}

namespace Tamsine::UI {
class ExTmpText;
}

namespace Tamsine::UI::Challenge {

// One recurring login challenge: its ladder and, on the first, the note under the bar.
class LoopLoginRewardContent : public LoginRewardContentBase {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> noteTextRoot;
    Engine::ObjectRef<ExTmpText> noteText;

    // Hidden without steps. Cancelling `token` ends the set-up at its next frame wait.
    Engine::Task<void> Setup(std::shared_ptr<Tamsine::Challenge::LoopLoginChallengeDisplayModel> displayModel,
                             std::string noteText, Engine::CancellationToken token);
};

}  // namespace Tamsine::UI::Challenge
