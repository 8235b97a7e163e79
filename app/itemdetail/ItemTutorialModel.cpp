#include "app/itemdetail/ItemTutorialModel.h"

#include "app/savedata/TutorialDataAccessor.h"

namespace Tamsine::Tutorial {

bool ItemTutorialModel::IsWishTutorialShown() const {
    auto data = accessor_.GetItemData();
    return data && data->IsWishOnce;
}

void ItemTutorialModel::SetWishTutorialShown() {
    auto data = accessor_.GetItemData();
    if (!data || data->IsWishOnce) return;
    data->IsWishOnce = true;
    accessor_.Save();
}

}  // namespace Tamsine::Tutorial
