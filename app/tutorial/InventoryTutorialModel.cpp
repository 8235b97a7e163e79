#include "app/tutorial/InventoryTutorialModel.h"

#include "app/savedata/TutorialDataAccessor.h"

namespace Tamsine::Tutorial {

bool InventoryTutorialModel::IsOpenInventoryView() const { return tutorialDataAccessor.GetInventoryData()->IsOpenInventoryView; }

void InventoryTutorialModel::SetOpenInventoryView() {
    tutorialDataAccessor.GetInventoryData()->IsOpenInventoryView = true;
    tutorialDataAccessor.Save();
}

}  // namespace Tamsine::Tutorial
