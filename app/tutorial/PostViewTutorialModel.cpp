/*
 * Turns the feed's tutorial steps into reads and writes on the PostData held by the accessor, with
 * no copy kept here. Plain steps are flags set through SetFlagAndSave, while the two counters are
 * changed by hand and saved straight after. The swipe count also decides two answers: whether a
 * first swipe has happened, and whether opening a sharing view counts yet.
 */
#include "app/tutorial/PostViewTutorialModel.h"

#include <limits>

#include "app/tutorial/RecordFlags.h"

namespace Tamsine::Tutorial {

using SaveData::TutorialData::PostData;

namespace {
// Passed together with a pointer to one PostData member, it tells SetFlagAndSave which part of the
// record holds the flag, so a setter needs to name just its own field.
constexpr auto PostPart = &TutorialDataAccessor::GetPostData;
}  // namespace

// Derived from the count, not stored: 0 gives false, 1 or more gives true, and nothing in this
// class lowers the count again.
bool PostViewTutorialModel::IsSwipePostFirst() const { return GetPostSwipeCount() > 0; }

std::int32_t PostViewTutorialModel::GetPostSwipeCount() const {
    return tutorialDataAccessor.GetPostData()->PostSwipeCountUntilOpenSharingView;
}

void PostViewTutorialModel::IncrementPostSwipeCount() {
    const auto data = tutorialDataAccessor.GetPostData();
    // Uncapped, but a count at the top of its range stays there rather than wrapping.
    if (data->PostSwipeCountUntilOpenSharingView < std::numeric_limits<std::int32_t>::max())
        ++data->PostSwipeCountUntilOpenSharingView;
    tutorialDataAccessor.Save();
}

bool PostViewTutorialModel::IsOpenSharingViewOnce() const {
    return tutorialDataAccessor.GetPostData()->IsOpenSharingView;
}

void PostViewTutorialModel::SetOpenSharingView() {
    // At 9 swipes this returns with nothing changed or saved; at 10 the flag is set. An early
    // opening leaves IsOpenSharingViewOnce false, so the sharing hint can still be offered later.
    if (GetPostSwipeCount() < SwipeMinCountForShare) return;
    SetFlagAndSave(tutorialDataAccessor, PostPart, &PostData::IsOpenSharingView);
}

bool PostViewTutorialModel::IsLookUsingItemListOnce() const {
    return tutorialDataAccessor.GetPostData()->IsLookUsingItemListOnce;
}
void PostViewTutorialModel::SetLookUsingItemListOnce() {
    SetFlagAndSave(tutorialDataAccessor, PostPart, &PostData::IsLookUsingItemListOnce);
}

bool PostViewTutorialModel::IsClickShareButtonOnce() const {
    return tutorialDataAccessor.GetPostData()->IsClickShareButtonOnce;
}
void PostViewTutorialModel::SetClickShareButton() {
    SetFlagAndSave(tutorialDataAccessor, PostPart, &PostData::IsClickShareButtonOnce);
}

bool PostViewTutorialModel::IsOpenProfileView() const { return tutorialDataAccessor.GetPostData()->IsOpenProfileView; }
void PostViewTutorialModel::SetOpenProfileView() {
    SetFlagAndSave(tutorialDataAccessor, PostPart, &PostData::IsOpenProfileView);
}

bool PostViewTutorialModel::IsLikeOnce() const { return tutorialDataAccessor.GetPostData()->IsLikeOnce; }
void PostViewTutorialModel::SetLikeOnce() { SetFlagAndSave(tutorialDataAccessor, PostPart, &PostData::IsLikeOnce); }

std::int32_t PostViewTutorialModel::GetLikeCount() const { return tutorialDataAccessor.GetPostData()->LikeCount; }

void PostViewTutorialModel::LikePost() {
    const auto data = tutorialDataAccessor.GetPostData();
    // A count of 4 becomes 5 and is saved; at 5 the call returns before the save. IsLikeOnce is a
    // separate flag that this leaves alone.
    if (data->LikeCount >= LikeMaxCount) return;
    ++data->LikeCount;
    tutorialDataAccessor.Save();
}

bool PostViewTutorialModel::IsTutorialPopShownOnce() const {
    return tutorialDataAccessor.GetPostData()->IsTutorialPopShownOnce;
}
void PostViewTutorialModel::SetTutorialPopShowOnce() {
    SetFlagAndSave(tutorialDataAccessor, PostPart, &PostData::IsTutorialPopShownOnce);
}

bool PostViewTutorialModel::IsOpenNoticeView() const { return tutorialDataAccessor.GetPostData()->IsOpenNoticeView; }
void PostViewTutorialModel::SetOpenNoticeView() {
    SetFlagAndSave(tutorialDataAccessor, PostPart, &PostData::IsOpenNoticeView);
}

bool PostViewTutorialModel::IsRewardActivitySelected() const {
    return tutorialDataAccessor.GetPostData()->IsRewardActivitySelected;
}
void PostViewTutorialModel::SetRewardActivitySelected() {
    SetFlagAndSave(tutorialDataAccessor, PostPart, &PostData::IsRewardActivitySelected);
}

bool PostViewTutorialModel::IsOpenSubMenu() const { return tutorialDataAccessor.GetPostData()->IsOpenSubMenu; }
void PostViewTutorialModel::SetOpenSubMenu() {
    SetFlagAndSave(tutorialDataAccessor, PostPart, &PostData::IsOpenSubMenu);
}

}  // namespace Tamsine::Tutorial
