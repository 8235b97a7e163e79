#include "app/tutorial/ChallengeTutorialModel.h"

#include "app/savedata/TutorialDataAccessor.h"

namespace Tamsine::Tutorial {

bool ChallengeTutorialModel::IsOpenChallengeView() const { return tutorialDataAccessor.GetChallengeData()->IsOpenChallengeView; }

void ChallengeTutorialModel::SetOpenChallengeView() {
    tutorialDataAccessor.GetChallengeData()->IsOpenChallengeView = true;
    tutorialDataAccessor.Save();
}

}  // namespace Tamsine::Tutorial
