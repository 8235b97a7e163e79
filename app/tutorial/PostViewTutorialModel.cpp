#include "app/tutorial/PostViewTutorialModel.h"

#include "app/savedata/TutorialDataAccessor.h"

namespace Tamsine::Tutorial {

bool PostViewTutorialModel::IsSwipePostFirst() const {
    return tutorialDataAccessor.GetPostData()->PostSwipeCountUntilOpenSharingView > 0;
}

bool PostViewTutorialModel::IsRewardActivitySelected() const {
    return tutorialDataAccessor.GetPostData()->IsRewardActivitySelected;
}

bool PostViewTutorialModel::IsOpenNoticeView() const { return tutorialDataAccessor.GetPostData()->IsOpenNoticeView; }

std::int32_t PostViewTutorialModel::GetLikeCount() const { return tutorialDataAccessor.GetPostData()->LikeCount; }

bool PostViewTutorialModel::IsOpenProfileView() const { return tutorialDataAccessor.GetPostData()->IsOpenProfileView; }

bool PostViewTutorialModel::IsOpenSharingViewOnce() const { return tutorialDataAccessor.GetPostData()->IsOpenSharingView; }

bool PostViewTutorialModel::IsOpenSubMenu() const { return tutorialDataAccessor.GetPostData()->IsOpenSubMenu; }

bool PostViewTutorialModel::IsClickShareButtonOnce() const {
    return tutorialDataAccessor.GetPostData()->IsClickShareButtonOnce;
}

void PostViewTutorialModel::SetOpenSharingView() {
    tutorialDataAccessor.GetPostData()->IsOpenSharingView = true;
    tutorialDataAccessor.Save();
}

void PostViewTutorialModel::IncrementPostSwipeCount() {
    const auto data = tutorialDataAccessor.GetPostData();
    if (data->PostSwipeCountUntilOpenSharingView >= MaxPostSwipeCount) return;
    // A stored count below zero (an edited file) starts again from nothing.
    data->PostSwipeCountUntilOpenSharingView = data->PostSwipeCountUntilOpenSharingView < 0
                                                   ? 1
                                                   : data->PostSwipeCountUntilOpenSharingView + 1;
    tutorialDataAccessor.Save();
}

void PostViewTutorialModel::LikePost() {
    const auto data = tutorialDataAccessor.GetPostData();
    if (data->LikeCount >= MaxLikeCount) return;
    data->LikeCount = data->LikeCount < 0 ? 1 : data->LikeCount + 1;
    tutorialDataAccessor.Save();
}

}  // namespace Tamsine::Tutorial
