/*
 * Keeps the inventory hint's flag in the tutorial record; the class holds no copy, so each query
 * goes back to the record through the accessor.
 */
#include "app/tutorial/InventoryTutorialModel.h"

#include "app/tutorial/RecordFlags.h"

namespace Tamsine::Tutorial {

using SaveData::TutorialData::InventoryData;

bool InventoryTutorialModel::IsOpenInventoryView() const {
    return ReadFlag(tutorialDataAccessor, &TutorialDataAccessor::GetInventoryData, &InventoryData::IsOpenInventoryView);
}

void InventoryTutorialModel::SetOpenInventoryView() {
    SetFlagAndSave(tutorialDataAccessor, &TutorialDataAccessor::GetInventoryData, &InventoryData::IsOpenInventoryView);
}

}  // namespace Tamsine::Tutorial
