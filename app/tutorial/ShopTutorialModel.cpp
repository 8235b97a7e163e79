/*
 * Reads and writes the shop tutorial's progress in the stored tutorial record. Nothing is cached
 * here, so each query and each write goes back to the accessor for the shop part. The yes/no steps
 * are only ever set, through the shared flag helpers, while the draw counter has its own cap and
 * save.
 */
#include "app/tutorial/ShopTutorialModel.h"

#include "app/tutorial/RecordFlags.h"

namespace Tamsine::Tutorial {

using SaveData::TutorialData::ShopData;

namespace {
constexpr auto ShopPart = &TutorialDataAccessor::GetShopData;
}  // namespace

// True means the step is already recorded, so the hint is due only while this returns false.
bool ShopTutorialModel::IsOpenShopConfirmViewFirst() const {
    return ReadFlag(tutorialDataAccessor, ShopPart, &ShopData::IsOpenShopConfirmViewFirst);
}

void ShopTutorialModel::SetOpenShopConfirmView() {
    SetFlagOnceAndSave(tutorialDataAccessor, ShopPart, &ShopData::IsOpenShopConfirmViewFirst);
}

bool ShopTutorialModel::IsOpenSpinBonusPopOnce() const {
    return ReadFlag(tutorialDataAccessor, ShopPart, &ShopData::IsOpenSpinBonusPopOnce);
}

void ShopTutorialModel::SetOpenSpinBonusPopOnce() {
    SetFlagOnceAndSave(tutorialDataAccessor, ShopPart, &ShopData::IsOpenSpinBonusPopOnce);
}

// With MaxSpinCount at 1, the first call takes the count from 0 to 1 and saves; a second finds 1
// >= 1 and returns without writing.
void ShopTutorialModel::IncrementPostCreateCount() {
    const auto data = tutorialDataAccessor.GetShopData();
    if (data->SpinCount >= MaxSpinCount) return;
    ++data->SpinCount;
    tutorialDataAccessor.Save();
}

void ShopTutorialModel::SetOpenRentalPostCreateOnce() {
    SetFlagOnceAndSave(tutorialDataAccessor, ShopPart, &ShopData::HasOpenRentalPostCreateOnce);
}

std::pair<std::int32_t, bool> ShopTutorialModel::GetShopListViewTutorialInfo() const {
    // A stored record lacking the shop part reads it at its defaults, which is (0, false).
    const auto data = tutorialDataAccessor.GetShopData();
    return {data->SpinCount, data->HasOpenRentalPostCreateOnce};
}

}  // namespace Tamsine::Tutorial
