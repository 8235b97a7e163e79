#pragma once

#include <cstdint>
#include <utility>

#include "app/savedata/TutorialDataAccessor.h"
#include "engine/rx/Disposable.h"

namespace Tamsine::Tutorial {

// The shop tutorial's steps in the user's tutorial record. Each write saves the record before
// returning, and only when it changes something. Main thread.
class ShopTutorialModel : public Engine::IDisposable {
public:
    explicit ShopTutorialModel(SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor)
        : tutorialDataAccessor(tutorialDataAccessor) {}

    static constexpr std::int32_t MaxSpinCount = 1;

    bool IsOpenShopConfirmViewFirst() const;
    void SetOpenShopConfirmView();
    bool IsOpenSpinBonusPopOnce() const;
    void SetOpenSpinBonusPopOnce();
    // Counts the user's draws (despite its name), up to MaxSpinCount.
    void IncrementPostCreateCount();
    void SetOpenRentalPostCreateOnce();
    // (draws counted, a rental outfit was once started); a record without the shop part reads as
    // (0, false).
    std::pair<std::int32_t, bool> GetShopListViewTutorialInfo() const;

    void Dispose() override {}

private:
    SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor;
};

}  // namespace Tamsine::Tutorial
