#pragma once

#include <cstdint>

#include "app/savedata/TutorialDataAccessor.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::Tutorial {

// The post-creation tutorial's steps in the user's tutorial record. Several instances may share
// one record (the home scene's and the outfit scene's): they see each other's writes at once, but
// each tells only its own listeners. Each write saves the record before returning. Main thread.
class PostCreateTutorialModel : public Engine::IDisposable {
public:
    explicit PostCreateTutorialModel(SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor)
        : tutorialDataAccessor(tutorialDataAccessor) {}

    static constexpr std::int32_t PostCreateSwipeCount = 1;
    static constexpr std::int32_t MaxPostCreateCount = 4;

    std::int32_t GetPostSwipeCountUntilCreatePost() const;
    // Nothing once the create button was clicked.
    void IncrementPostSwipeCountUntilCreatePost();
    bool IsClickCreateButtonPostOnce() const;
    // Also tells OpenPostCreateMenuObservable, after the save.
    void SetClickCreateButtonPost();
    bool IsCustomAvatarFromChoiceViewOnce() const;
    void SetCustomAvatarFromChoiceView();
    bool IsOpenPostCreateMenuOnce() const;
    void SetOpenPostCreateMenu();
    std::int32_t GetPostCreateCount() const;
    // Counts while the count is at most MaxPostCreateCount, so it stops one above it.
    void IncrementPostCreateCount();
    bool IsShowIntroPopupOnce() const;
    void SetShowIntroPopup();
    bool IsShowSecondAvatarIntroPopupOnce() const;
    void SetShowSecondAvatarIntroPopup();
    bool IsShowChangeAvatarPopupOnce() const;
    void SetShowChangeAvatarPopup();
    bool IsShowItemSelectPopupOnce() const;
    // Also tells ShowItemSelectObs, after the save.
    void SetShowItemSelectPopup();
    bool WasCategoryTabDescriptionDisplayed() const;
    void SetCategoryTabDescriptionDisplayed();
    bool IsSelectAvatarAccessoryTabOnce() const;
    void SetSelectAvatarAccessoryTabOnce();
    bool IsSelectFacePartsCategoryOnce() const;
    void SetSelectFacePartsCategoryOnce();
    bool IsShowFinishCoordTutorial() const;
    void SetShowFinishCoordTutorial();
    bool HasCreatedMultiPostOnce() const;
    void SetHasCreatedMultiPostOnce();
    bool IsShowDecoListTutorial() const;
    void SetShowDecoListTutorial();
    bool HasShowedSelectAddAvatarTutorial() const;
    void SetShowSelectAddAvatarTutorial();

    Engine::Rx::Observable<Engine::Rx::Unit> OpenPostCreateMenuObservable() const { return openPostCreateMenuSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> ShowItemSelectObs() const { return showItemSelectSubject; }

    void Dispose() override {}

private:
    SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor;
    Engine::Rx::Subject<Engine::Rx::Unit> openPostCreateMenuSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> showItemSelectSubject;
};

}  // namespace Tamsine::Tutorial
