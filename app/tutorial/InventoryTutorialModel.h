#pragma once

#include "app/savedata/TutorialDataAccessor.h"
#include "engine/rx/Disposable.h"

namespace Tamsine::Tutorial {

// Whether the inventory screen has shown its filter hint. Kept in the user's tutorial record; main thread.
class InventoryTutorialModel : public Engine::IDisposable {
public:
    explicit InventoryTutorialModel(SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor)
        : tutorialDataAccessor(tutorialDataAccessor) {}

    bool IsOpenInventoryView() const;
    // Sets the flag and saves the record, every time it is called.
    void SetOpenInventoryView();

    void Dispose() override {}

private:
    SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor;
};

}  // namespace Tamsine::Tutorial
