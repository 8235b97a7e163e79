#pragma once

// The `challenge` commands: the app's challenge presenter and model over the probe's server, the
// screen read and tapped as a user would, and what a receipt sets off printed as events.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/rx/Disposable.h"
#include "tools/engageprobe/PendingCalls.h"
#include "tools/engageprobe/ProbeContext.h"

namespace Tamsine::Challenge {
class Model;
class Presenter;
}  // namespace Tamsine::Challenge
namespace Tamsine::Tutorial {
class ChallengeTutorialModel;
}
namespace EngageProbe {

class ChallengeCommands {
public:
    static const char* Usage();

    explicit ChallengeCommands(ProbeContext context);
    ~ChallengeCommands();
    ChallengeCommands(const ChallengeCommands&) = delete;
    ChallengeCommands& operator=(const ChallengeCommands&) = delete;

    // Runs `challenge ...`; BadLine for a malformed one.
    void Run(const Words& words);
    // After every frame: the openings that ended, the vibrations and the reward animations print.
    void Poll();

private:
    void Open(const std::string& tabWord);
    void TapTab(const std::string& tabWord);
    void TapRow(const Words& words, bool receive);
    void Back();
    void Print();
    bool TutorialShown() const;
    void PollVibrations();

    ProbeContext context;
    std::unique_ptr<Tamsine::Tutorial::ChallengeTutorialModel> tutorial;
    std::unique_ptr<Tamsine::Challenge::Model> model;
    std::unique_ptr<Tamsine::Challenge::Presenter> presenter;
    PendingCalls pending;
    std::size_t vibrationsSeen = 0;
    Engine::Disposable rewardAnimations;
};

}  // namespace EngageProbe
