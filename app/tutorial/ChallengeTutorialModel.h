#pragma once

#include "app/savedata/TutorialDataAccessor.h"
#include "engine/rx/Disposable.h"

namespace Tamsine::Tutorial {

// Whether the challenge screen's description hint is done: set when the user takes a challenge reward. Kept in the user's tutorial record; main thread.
class ChallengeTutorialModel : public Engine::IDisposable {
public:
    explicit ChallengeTutorialModel(SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor)
        : tutorialDataAccessor(tutorialDataAccessor) {}

    bool IsOpenChallengeView() const;
    // Sets the flag and saves the record, every time it is called.
    void SetOpenChallengeView();

    void Dispose() override {}

private:
    SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor;
};

}  // namespace Tamsine::Tutorial
