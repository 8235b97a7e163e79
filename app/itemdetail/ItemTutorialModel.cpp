/*
 * Reads and sets the one flag that marks the wish hint as done, through helpers that reach it by
 * member pointers.
 */
#include "app/itemdetail/ItemTutorialModel.h"

#include "app/tutorial/RecordFlags.h"

namespace Tamsine::Tutorial {

using SaveData::TutorialData::ItemData;

bool ItemTutorialModel::IsWishOnce() const {
    return ReadFlag(tutorialDataAccessor, &TutorialDataAccessor::GetItemData, &ItemData::IsWishOnce);
}

void ItemTutorialModel::SetWishOnce() {
    SetFlagAndSave(tutorialDataAccessor, &TutorialDataAccessor::GetItemData, &ItemData::IsWishOnce);
}

}  // namespace Tamsine::Tutorial
