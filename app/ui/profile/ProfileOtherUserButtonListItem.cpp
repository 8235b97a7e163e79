/*
 * Builds and drives the row of follow, message and present buttons. The builder creates the
 * buttons and hands them to the cell, OnCreate wires the unfollow tap once, and UpdateData follows
 * the two flags of the bound record. Their values go through StateOf into Show, which sets the
 * visible buttons and the label. bindDisposables belongs to the current record and buttons to the
 * cell itself, so recycling a cell clears the first and keeps the second.
 */
#include "app/ui/profile/ProfileOtherUserButtonListItem.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/profile/ProfileTemplateParts.h"
#include "engine/rx/Factories.h"

namespace Tamsine::UI::Profile {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
using namespace ProfileTemplateParts;

Engine::GameObject* BuildProfileOtherUserButtonListItem(Engine::Transform* parent) {
    auto* cell = StartRow<ProfileOtherUserButtonListItem>("ProfileOtherUserButtonListItem", parent,
                                                          ProfileOtherUserButtonListItem::RowHeight);
    Engine::Transform* at = cell->transform();
    ExTmpText* label = nullptr;
    // The follow and unfollow buttons share one place, 30 to 360 across, because StateOf shows
    // just one of them at a time. Both labels start empty; Show writes them.
    cell->followButton = FaceButton("followButton", at, 30, 20, 330, 70, Accent, "", Paper, 26, &label);
    cell->followButtonText = label;
    cell->unfollowButton = FaceButton("unfollowButton", at, 30, 20, 330, 70, Field, "", Ink, 26, &label);
    cell->unfollowButtonText = label;
    cell->overlayTargetRect = TemplatePlacement::RectOf(cell->unfollowButton->gameObject());
    cell->messageButton =
        FaceButton("messageButton", at, 380, 20, 160, 70, Field, ProfileOtherUserButtonListItem::MessageText, Ink, 24);
    cell->presentButton =
        FaceButton("presentButton", at, 560, 20, 160, 70, Field, ProfileOtherUserButtonListItem::PresentText, Ink, 24);
    return cell->gameObject();
}

// The button is looked up when this is called, not on subscribing: a stream taken before the
// button is set stays silent.
Engine::Rx::Observable<Engine::Rx::Unit> ClicksOfButtonsRow(const Engine::ObjectRef<ExButton>& button) {
    ExButton* shown = button.Get();
    return shown ? OnClickAsObservable(shown) : Engine::Rx::Never<Engine::Rx::Unit>();
}

void SetShownInButtonsRow(const Engine::ObjectRef<ExButton>& button, bool shown) {
    if (ExButton* go = button.Get()) go->gameObject()->SetActive(shown);
}

}  // namespace

ProfileOtherUserButtonListItem::ProfileOtherUserButtonListItem() = default;
ProfileOtherUserButtonListItem::~ProfileOtherUserButtonListItem() = default;

// Example: not following but followed gives the follow button with "フォローバック"; following without
// being followed gives the unfollow and present buttons with "フォロー中".
ProfileOtherUserButtonListItem::ButtonState ProfileOtherUserButtonListItem::StateOf(bool following, bool followed) {
    if (!following) return {true, false, followed ? "フォローバック" : "フォローする"};
    return {false, true, followed ? "相互フォロー" : "フォロー中"};
}

RowKind ProfileOtherUserButtonListItem::DataType() const { return RowKind::Of<Data>(); }

void ProfileOtherUserButtonListItem::OnCreate() {
    gameObject()->SetActive(true);
    // A second call must not subscribe again, or one tap would emit the anchor twice.
    if (created) return;
    created = true;
    if (ExButton* button = unfollowButton.Get())
        buttons.Add(OnClickAsObservable(button).Subscribe([this](Engine::Rx::Unit) { unfollowSubject.OnNext(overlayTargetRect); }));
}

Engine::Task<void> ProfileOtherUserButtonListItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // Goes first, so a change in the former record can't repaint a cell that now stands for
    // another user.
    bindDisposables.Clear();
    SetRowHeight(*this, RowHeight, laidOut);
    currentData = std::dynamic_pointer_cast<Data>(data);
    const auto row = currentData;
    if (!row) co_return;
    const Engine::ObjectRef<ProfileOtherUserButtonListItem> self(this);
    // Ignores the value passed in and reads both flags from the record, so a change of either one
    // repaints from the current pair.
    const auto show = [self](bool) {
        ProfileOtherUserButtonListItem* cell = self.Get();
        if (cell && cell->currentData) cell->Show(cell->currentData->following.Value(), cell->currentData->followed.Value());
    };
    // Subscribing delivers the current value at once, which paints the row without a separate call
    // to Show.
    bindDisposables.Add(row->following.Subscribe(show));
    bindDisposables.Add(row->followed.Subscribe(show));
    co_return;
}

void ProfileOtherUserButtonListItem::Show(bool following, bool followed) {
    const ButtonState state = StateOf(following, followed);
    SetShownInButtonsRow(followButton, state.followButtonShown);
    SetShownInButtonsRow(unfollowButton, state.followingButtonsShown);
    SetShownInButtonsRow(presentButton, state.followingButtonsShown);
    SetShownInButtonsRow(messageButton, true);
    // Just the visible follow button gets the text; the other keeps its old label until a later
    // Show makes it visible and rewrites it.
    ExTmpText* label = (state.followButtonShown ? followButtonText : unfollowButtonText).Get();
    if (label) label->SetText(state.label);
}

Engine::Rx::Observable<Engine::Rx::Unit> ProfileOtherUserButtonListItem::OnFollowObs() const { return ClicksOfButtonsRow(followButton); }
Engine::Rx::Observable<Engine::Rx::Unit> ProfileOtherUserButtonListItem::OnOpenPresentObs() const {
    return ClicksOfButtonsRow(presentButton);
}
Engine::Rx::Observable<Engine::Rx::Unit> ProfileOtherUserButtonListItem::OnOpenMessageObs() const {
    return ClicksOfButtonsRow(messageButton);
}

void ProfileOtherUserButtonListItem::RegisterTemplate() { RegisterOnce(TemplatePath, &BuildProfileOtherUserButtonListItem); }

void ProfileOtherUserButtonListItem::OnDestroy() {
    bindDisposables.Dispose();
    buttons.Dispose();
    currentData.reset();
    unfollowSubject.OnCompleted();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::Profile
