#pragma once

#include <cstdint>

#include "app/savedata/TutorialDataAccessor.h"
#include "engine/rx/Disposable.h"

namespace Tamsine::Tutorial {

// The feed tutorial's steps in the user's tutorial record. Reads go to the held record; each
// write saves it before returning. Main thread.
class PostViewTutorialModel : public Engine::IDisposable {
public:
    explicit PostViewTutorialModel(SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor)
        : tutorialDataAccessor(tutorialDataAccessor) {}

    // Swipes the feed must have had before opening a sharing view counts as the sharing step.
    static constexpr std::int32_t SwipeMinCountForShare = 10;
    static constexpr std::int32_t SwipeMaxCountForShare = 15;
    // Likes counted for the tutorial stop here.
    static constexpr std::int32_t LikeMaxCount = 5;

    bool IsSwipePostFirst() const;
    std::int32_t GetPostSwipeCount() const;
    void IncrementPostSwipeCount();

    bool IsOpenSharingViewOnce() const;
    // Nothing until the feed has had SwipeMinCountForShare swipes.
    void SetOpenSharingView();
    bool IsLookUsingItemListOnce() const;
    void SetLookUsingItemListOnce();
    bool IsClickShareButtonOnce() const;
    void SetClickShareButton();
    bool IsOpenProfileView() const;
    void SetOpenProfileView();
    bool IsLikeOnce() const;
    void SetLikeOnce();
    std::int32_t GetLikeCount() const;
    // Counts one like, up to LikeMaxCount.
    void LikePost();
    bool IsTutorialPopShownOnce() const;
    void SetTutorialPopShowOnce();
    bool IsOpenNoticeView() const;
    void SetOpenNoticeView();
    bool IsRewardActivitySelected() const;
    void SetRewardActivitySelected();
    bool IsOpenSubMenu() const;
    void SetOpenSubMenu();

    void Dispose() override {}

private:
    SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor;
};

}  // namespace Tamsine::Tutorial
