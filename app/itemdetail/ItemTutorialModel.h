#pragma once

#include "app/savedata/TutorialDataAccessor.h"
#include "engine/rx/Disposable.h"

namespace Tamsine::Tutorial {

// Whether the item pop-up's wish-list hint is done. Kept in the user's tutorial record; main thread.
class ItemTutorialModel : public Engine::IDisposable {
public:
    explicit ItemTutorialModel(SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor)
        : tutorialDataAccessor(tutorialDataAccessor) {}

    bool IsWishOnce() const;
    // Sets the flag and saves the record, every time it is called.
    void SetWishOnce();

    void Dispose() override {}

private:
    SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor;
};

}  // namespace Tamsine::Tutorial
