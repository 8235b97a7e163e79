/*
 * Reads and writes the post-creation part of the tutorial record through the accessor, holding no
 * copy of the flags or counts. The flag methods pass a getter and a field pointer to ReadFlag or
 * SetFlagAndSave, and no setter takes a value, so callers can mark a hint but not unmark it. The
 * two counters are changed in place and saved here. Two setters also fire a subject once their
 * flag is written.
 */
#include "app/tutorial/PostCreateTutorialModel.h"

#include <limits>

#include "app/tutorial/RecordFlags.h"

namespace Tamsine::Tutorial {

using SaveData::TutorialData::PostCreationData;

namespace {
// A pointer to the accessor's getter. Together with a field pointer it tells the shared helpers
// which flag to use, so a new flag needs no more than its own field named.
constexpr auto CreationPart = &TutorialDataAccessor::GetPostCreationData;
}  // namespace

std::int32_t PostCreateTutorialModel::GetPostSwipeCountUntilCreatePost() const {
    return tutorialDataAccessor.GetPostCreationData()->PostSwipeCountUntilCreatePost;
}

void PostCreateTutorialModel::IncrementPostSwipeCountUntilCreatePost() {
    // The increment is made through this handle and Save() takes no argument, so the handle must
    // refer to the accessor's own record.
    const auto data = tutorialDataAccessor.GetPostCreationData();
    // The create button's flag freezes the count. After 7 swipes, a press and 3 more swipes, it
    // still reads 7, and the later swipes cause no save.
    if (data->IsClickCreateButtonPostOnce) return;
    // Uncapped, but a count at the top of its range stays there rather than wrapping.
    if (data->PostSwipeCountUntilCreatePost < std::numeric_limits<std::int32_t>::max())
        ++data->PostSwipeCountUntilCreatePost;
    tutorialDataAccessor.Save();
}

bool PostCreateTutorialModel::IsClickCreateButtonPostOnce() const {
    return ReadFlag(tutorialDataAccessor, CreationPart, &PostCreationData::IsClickCreateButtonPostOnce);
}
void PostCreateTutorialModel::SetClickCreateButtonPost() {
    // Also stops the swipe count above from growing any further.
    SetFlagAndSave(tutorialDataAccessor, CreationPart, &PostCreationData::IsClickCreateButtonPostOnce);
    // Fired after the flag is written, so a subscriber that asks the model finds it set. It fires
    // on each call, not just the first.
    openPostCreateMenuSubject.OnNext(Engine::Rx::Unit{});
}

bool PostCreateTutorialModel::IsCustomAvatarFromChoiceViewOnce() const {
    return ReadFlag(tutorialDataAccessor, CreationPart, &PostCreationData::IsCustomAvatarFromChoiceViewOnce);
}
void PostCreateTutorialModel::SetCustomAvatarFromChoiceView() {
    SetFlagAndSave(tutorialDataAccessor, CreationPart, &PostCreationData::IsCustomAvatarFromChoiceViewOnce);
}

bool PostCreateTutorialModel::IsOpenPostCreateMenuOnce() const {
    return ReadFlag(tutorialDataAccessor, CreationPart, &PostCreationData::IsOpenPostCreateMenuOnce);
}
// Writes the flag and nothing more; the subject named after opening this menu is fired by
// SetClickCreateButtonPost.
void PostCreateTutorialModel::SetOpenPostCreateMenu() {
    SetFlagAndSave(tutorialDataAccessor, CreationPart, &PostCreationData::IsOpenPostCreateMenuOnce);
}

std::int32_t PostCreateTutorialModel::GetPostCreateCount() const {
    return tutorialDataAccessor.GetPostCreationData()->PostCreateCount;
}

void PostCreateTutorialModel::IncrementPostCreateCount() {
    const auto data = tutorialDataAccessor.GetPostCreationData();
    // A count equal to MaxPostCreateCount is still raised once, so the stored value stops one
    // above it. From then on calls return here without saving.
    if (data->PostCreateCount > MaxPostCreateCount) return;
    ++data->PostCreateCount;
    tutorialDataAccessor.Save();
}

// The record's field has "Item" in its name where this method does not; both mean the same flag.
bool PostCreateTutorialModel::IsShowIntroPopupOnce() const {
    return ReadFlag(tutorialDataAccessor, CreationPart, &PostCreationData::IsShowItemIntroPopupOnce);
}
void PostCreateTutorialModel::SetShowIntroPopup() {
    SetFlagAndSave(tutorialDataAccessor, CreationPart, &PostCreationData::IsShowItemIntroPopupOnce);
}

bool PostCreateTutorialModel::IsShowSecondAvatarIntroPopupOnce() const {
    return ReadFlag(tutorialDataAccessor, CreationPart, &PostCreationData::IsShowSecondAvatarIntroPopupOnce);
}
void PostCreateTutorialModel::SetShowSecondAvatarIntroPopup() {
    SetFlagAndSave(tutorialDataAccessor, CreationPart, &PostCreationData::IsShowSecondAvatarIntroPopupOnce);
}

bool PostCreateTutorialModel::IsShowChangeAvatarPopupOnce() const {
    return ReadFlag(tutorialDataAccessor, CreationPart, &PostCreationData::IsShowChangeAvatarPopupOnce);
}
void PostCreateTutorialModel::SetShowChangeAvatarPopup() {
    SetFlagAndSave(tutorialDataAccessor, CreationPart, &PostCreationData::IsShowChangeAvatarPopupOnce);
}

bool PostCreateTutorialModel::IsShowItemSelectPopupOnce() const {
    return ReadFlag(tutorialDataAccessor, CreationPart, &PostCreationData::IsShowItemSelectPopupOnce);
}
// Called by the item-select step after its overlay has been closed, whether a selection or the
// time limit ended it.
void PostCreateTutorialModel::SetShowItemSelectPopup() {
    SetFlagAndSave(tutorialDataAccessor, CreationPart, &PostCreationData::IsShowItemSelectPopupOnce);
    // The flag comes first, so subscribers that read it back see the hint as shown.
    showItemSelectSubject.OnNext(Engine::Rx::Unit{});
}

// Read in three places: when judging whether a run is due, before the category step, and at each
// room category event, where it holds back the finish-outfit bubble.
bool PostCreateTutorialModel::WasCategoryTabDescriptionDisplayed() const {
    return ReadFlag(tutorialDataAccessor, CreationPart, &PostCreationData::WasCategoryTabDescriptionDisplayed);
}
void PostCreateTutorialModel::SetCategoryTabDescriptionDisplayed() {
    SetFlagAndSave(tutorialDataAccessor, CreationPart, &PostCreationData::WasCategoryTabDescriptionDisplayed);
}

bool PostCreateTutorialModel::IsSelectAvatarAccessoryTabOnce() const {
    return ReadFlag(tutorialDataAccessor, CreationPart, &PostCreationData::IsSelectAvatarAccessoryTabOnce);
}
// Set while the accessory bubble is opening. Calling it earlier would keep that bubble from being
// armed and lift one of the two conditions on the finish-outfit bubble.
void PostCreateTutorialModel::SetSelectAvatarAccessoryTabOnce() {
    SetFlagAndSave(tutorialDataAccessor, CreationPart, &PostCreationData::IsSelectAvatarAccessoryTabOnce);
}

bool PostCreateTutorialModel::IsSelectFacePartsCategoryOnce() const {
    return ReadFlag(tutorialDataAccessor, CreationPart, &PostCreationData::IsSelectFacePartsCategoryOnce);
}
void PostCreateTutorialModel::SetSelectFacePartsCategoryOnce() {
    SetFlagAndSave(tutorialDataAccessor, CreationPart, &PostCreationData::IsSelectFacePartsCategoryOnce);
}

// Decides whether the finish-outfit bubble is armed but has no part in NothingDue, so this flag
// alone being unset does not start a run.
bool PostCreateTutorialModel::IsShowFinishCoordTutorial() const {
    return ReadFlag(tutorialDataAccessor, CreationPart, &PostCreationData::IsShowFinishCoordTutorial);
}
void PostCreateTutorialModel::SetShowFinishCoordTutorial() {
    SetFlagAndSave(tutorialDataAccessor, CreationPart, &PostCreationData::IsShowFinishCoordTutorial);
}

bool PostCreateTutorialModel::HasCreatedMultiPostOnce() const {
    return ReadFlag(tutorialDataAccessor, CreationPart, &PostCreationData::HasCreatedMultiPostOnce);
}
void PostCreateTutorialModel::SetHasCreatedMultiPostOnce() {
    SetFlagAndSave(tutorialDataAccessor, CreationPart, &PostCreationData::HasCreatedMultiPostOnce);
}

bool PostCreateTutorialModel::IsShowDecoListTutorial() const {
    return ReadFlag(tutorialDataAccessor, CreationPart, &PostCreationData::IsShowDecoListTutorial);
}
void PostCreateTutorialModel::SetShowDecoListTutorial() {
    SetFlagAndSave(tutorialDataAccessor, CreationPart, &PostCreationData::IsShowDecoListTutorial);
}

// Backed by the field HasShowedSelectAddAvatarOnce, whose name differs from both methods; a search
// for the flag has to cover both spellings.
bool PostCreateTutorialModel::HasShowedSelectAddAvatarTutorial() const {
    return ReadFlag(tutorialDataAccessor, CreationPart, &PostCreationData::HasShowedSelectAddAvatarOnce);
}
void PostCreateTutorialModel::SetShowSelectAddAvatarTutorial() {
    SetFlagAndSave(tutorialDataAccessor, CreationPart, &PostCreationData::HasShowedSelectAddAvatarOnce);
}

}  // namespace Tamsine::Tutorial
