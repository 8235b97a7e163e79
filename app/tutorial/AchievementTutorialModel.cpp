/*
 * Reads and sets one flag in the achievement part of the tutorial record, handing the part's
 * getter and the flag's member pointer to shared helpers.
 */
#include "app/tutorial/AchievementTutorialModel.h"

#include "app/tutorial/RecordFlags.h"

namespace Tamsine::Tutorial {

using SaveData::TutorialData::AchievementData;

bool AchievementTutorialModel::IsOpenAchievementView() const {
    return ReadFlag(tutorialDataAccessor, &TutorialDataAccessor::GetAchievementData, &AchievementData::IsOpenAchievementView);
}

void AchievementTutorialModel::SetOpenAchievementView() {
    SetFlagAndSave(tutorialDataAccessor, &TutorialDataAccessor::GetAchievementData, &AchievementData::IsOpenAchievementView);
}

}  // namespace Tamsine::Tutorial
