#pragma once

namespace Tamsine::SaveData::TutorialData {
class TutorialDataAccessor;
}

namespace Tamsine::Tutorial {

// Whether the inventory screen's tutorial was shown, kept in the user's tutorial record.
class InventoryTutorialModel {
public:
    explicit InventoryTutorialModel(SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor)
        : tutorialDataAccessor(tutorialDataAccessor) {}

    bool IsOpenInventoryView() const;
    // Records it and saves the record.
    void SetOpenInventoryView();

private:
    SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor;
};

}  // namespace Tamsine::Tutorial
