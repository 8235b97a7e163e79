#pragma once

#include "app/savedata/TutorialDataAccessor.h"

namespace Tamsine::Tutorial {

// The post-creation tutorial's flags, kept in the user's tutorial record.
class PostCreateTutorialModel {
public:
    explicit PostCreateTutorialModel(SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor)
        : tutorialDataAccessor(tutorialDataAccessor) {}

    // Counts one more post, up to 5, and saves.
    void IncrementPostCreateCount();
    void SetHasCreatedMultiPostOnce();

    std::int32_t PostCreateCount() const;
    bool HasCreatedMultiPostOnce() const;

    static constexpr std::int32_t MaxPostCreateCount = 5;

private:
    SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor;
};

}  // namespace Tamsine::Tutorial
