#pragma once

#include "app/savedata/TutorialDataAccessor.h"
#include "engine/rx/Disposable.h"

namespace Tamsine::Tutorial {

// Whether the achievement screen's description hint is done: set when the user takes an achievement reward. Kept in the user's tutorial record; main thread.
class AchievementTutorialModel : public Engine::IDisposable {
public:
    explicit AchievementTutorialModel(SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor)
        : tutorialDataAccessor(tutorialDataAccessor) {}

    bool IsOpenAchievementView() const;
    // Sets the flag and saves the record, every time it is called.
    void SetOpenAchievementView();

    void Dispose() override {}

private:
    SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor;
};

}  // namespace Tamsine::Tutorial
