#pragma once

namespace Tamsine::SaveData::TutorialData {
class TutorialDataAccessor;
}

namespace Tamsine::Tutorial {

// Whether the challenge screen's tutorial was shown, kept in the user's tutorial record.
class ChallengeTutorialModel {
public:
    explicit ChallengeTutorialModel(SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor)
        : tutorialDataAccessor(tutorialDataAccessor) {}

    bool IsOpenChallengeView() const;
    // Records it and saves the record.
    void SetOpenChallengeView();

private:
    SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor;
};

}  // namespace Tamsine::Tutorial
