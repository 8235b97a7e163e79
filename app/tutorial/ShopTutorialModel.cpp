#include "app/tutorial/ShopTutorialModel.h"

#include "app/savedata/TutorialDataAccessor.h"

namespace Tamsine::Tutorial {

bool ShopTutorialModel::IsOpenShopConfirmViewFirst() const {
    return tutorialDataAccessor.GetShopData()->IsOpenShopConfirmViewFirst;
}

bool ShopTutorialModel::IsOpenSpinBonusPopOnce() const { return tutorialDataAccessor.GetShopData()->IsOpenSpinBonusPopOnce; }

std::int32_t ShopTutorialModel::SpinCount() const { return tutorialDataAccessor.GetShopData()->SpinCount; }

bool ShopTutorialModel::HasOpenRentalPostCreateOnce() const {
    return tutorialDataAccessor.GetShopData()->HasOpenRentalPostCreateOnce;
}

void ShopTutorialModel::SetOpenShopConfirmView() {
    tutorialDataAccessor.GetShopData()->IsOpenShopConfirmViewFirst = true;
    tutorialDataAccessor.Save();
}

void ShopTutorialModel::SetOpenSpinBonusPop() {
    tutorialDataAccessor.GetShopData()->IsOpenSpinBonusPopOnce = true;
    tutorialDataAccessor.Save();
}

void ShopTutorialModel::SetOpenRentalPostCreate() {
    tutorialDataAccessor.GetShopData()->HasOpenRentalPostCreateOnce = true;
    tutorialDataAccessor.Save();
}

}  // namespace Tamsine::Tutorial
