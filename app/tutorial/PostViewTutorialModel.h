#pragma once

#include <cstdint>

namespace Tamsine::SaveData::TutorialData {
class TutorialDataAccessor;
}

namespace Tamsine::Tutorial {

// The feed viewer tutorial's steps, read from and written to the user's tutorial record. Main
// thread.
class PostViewTutorialModel {
public:
    // Likes counted for the tutorial stop here.
    static constexpr std::int32_t MaxLikeCount = 5;
    // Swipes counted for the sharing step stop here.
    static constexpr std::int32_t MaxPostSwipeCount = 100;

    explicit PostViewTutorialModel(SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor)
        : tutorialDataAccessor(tutorialDataAccessor) {}

    // True once the user swiped a post in the feed viewer.
    bool IsSwipePostFirst() const;
    bool IsRewardActivitySelected() const;
    bool IsOpenNoticeView() const;
    std::int32_t GetLikeCount() const;
    bool IsOpenProfileView() const;
    bool IsOpenSharingViewOnce() const;
    bool IsOpenSubMenu() const;
    bool IsClickShareButtonOnce() const;

    // Each write saves the record.
    void SetOpenSharingView();
    void IncrementPostSwipeCount();
    // Counts one like, up to MaxLikeCount.
    void LikePost();

private:
    SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor;
};

}  // namespace Tamsine::Tutorial
