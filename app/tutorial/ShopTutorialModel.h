#pragma once

#include <cstdint>

namespace Tamsine::SaveData::TutorialData {
class TutorialDataAccessor;
}

namespace Tamsine::Tutorial {

// The shop tutorial's steps in the user's tutorial record. Main thread.
class ShopTutorialModel {
public:
    explicit ShopTutorialModel(SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor)
        : tutorialDataAccessor(tutorialDataAccessor) {}

    bool IsOpenShopConfirmViewFirst() const;
    bool IsOpenSpinBonusPopOnce() const;
    std::int32_t SpinCount() const;
    bool HasOpenRentalPostCreateOnce() const;

    // Each write saves the record.
    void SetOpenShopConfirmView();
    void SetOpenSpinBonusPop();
    void SetOpenRentalPostCreate();

private:
    SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor;
};

}  // namespace Tamsine::Tutorial
