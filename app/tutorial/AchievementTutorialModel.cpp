#include "app/tutorial/AchievementTutorialModel.h"

#include "app/savedata/TutorialDataAccessor.h"

namespace Tamsine::Tutorial {

bool AchievementTutorialModel::IsOpenAchievementView() const { return tutorialDataAccessor.GetAchievementData()->IsOpenAchievementView; }

void AchievementTutorialModel::SetOpenAchievementView() {
    tutorialDataAccessor.GetAchievementData()->IsOpenAchievementView = true;
    tutorialDataAccessor.Save();
}

}  // namespace Tamsine::Tutorial
