#pragma once

#include "app/savedata/TutorialDataAccessor.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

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
    bool IsClickCreateButtonPostOnce() const;
    bool IsOpenPostCreateMenuOnce() const;

    // Records that the new-post menu was opened, saves, and tells the stream (every time).
    void SetOpenPostCreateMenuOnce();
    Engine::Rx::Observable<Engine::Rx::Unit> OpenPostCreateMenuObservable() const { return openPostCreateMenuSubject; }

    static constexpr std::int32_t MaxPostCreateCount = 5;

private:
    SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor;
    Engine::Rx::Subject<Engine::Rx::Unit> openPostCreateMenuSubject;
};

}  // namespace Tamsine::Tutorial
