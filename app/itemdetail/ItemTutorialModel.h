#pragma once

namespace Tamsine::SaveData::TutorialData {
class TutorialDataAccessor;
}

namespace Tamsine::Tutorial {

// Whether the item pop-up's wish-list hint was shown, kept in the local tutorial record.
class ItemTutorialModel {
public:
    explicit ItemTutorialModel(SaveData::TutorialData::TutorialDataAccessor& accessor) : accessor_(accessor) {}

    bool IsWishTutorialShown() const;
    // Records it and writes the record back.
    void SetWishTutorialShown();

private:
    SaveData::TutorialData::TutorialDataAccessor& accessor_;
};

}  // namespace Tamsine::Tutorial
