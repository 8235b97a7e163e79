/*
 * Gives access to the challenge flag of the tutorial record; both methods must name the same
 * getter and member, or a set flag would not read back.
 */
#include "app/tutorial/ChallengeTutorialModel.h"

#include "app/tutorial/RecordFlags.h"

namespace Tamsine::Tutorial {

using SaveData::TutorialData::ChallengeData;

bool ChallengeTutorialModel::IsOpenChallengeView() const {
    return ReadFlag(tutorialDataAccessor, &TutorialDataAccessor::GetChallengeData, &ChallengeData::IsOpenChallengeView);
}

void ChallengeTutorialModel::SetOpenChallengeView() {
    SetFlagAndSave(tutorialDataAccessor, &TutorialDataAccessor::GetChallengeData, &ChallengeData::IsOpenChallengeView);
}

}  // namespace Tamsine::Tutorial
