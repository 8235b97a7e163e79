#pragma once

namespace Tamsine::SaveData::TutorialData {
class TutorialDataAccessor;
}

namespace Tamsine::Tutorial {

// Whether the achievement screen's tutorial was shown, kept in the user's tutorial record.
class AchievementTutorialModel {
public:
    explicit AchievementTutorialModel(SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor)
        : tutorialDataAccessor(tutorialDataAccessor) {}

    bool IsOpenAchievementView() const;
    // Records it and saves the record.
    void SetOpenAchievementView();

private:
    SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor;
};

}  // namespace Tamsine::Tutorial
