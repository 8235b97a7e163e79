/*
 * Lays out and binds a list row for one user, built around a UserInfoItem whose parts are moved to
 * fit. UpdateData narrows the name to make room for the labels beside it, then subscribes to the
 * follow and fan-club flags and draws through Show, which later flag changes reach as well. The
 * two buttons are wired once and pass taps to the subjects of the record held in current. Select
 * mode has to be set before a binding for that binding's name width to allow for the button.
 */
#include "app/ui/userlist/UserListAccountItem.h"

#include <optional>
#include <string>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/FollowRelationItem.h"
#include "app/ui/parts/LoginStatusItem.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/userlist/UserListRowParts.h"
#include "engine/render/Texture2D.h"
#include "framework/ui/NativeText.h"
#include "proto/fanclub_enum.pb.h"

namespace Tamsine::UI {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
namespace RowParts = UserListRowParts;
using TemplatePlacement::MoveTopLeft;
using TemplatePlacement::PlaceTopLeft;

// Counted inside the info block, which itself starts 10 from the row's left edge. The name
// therefore ends at 10 + 124 + 458 = 592, the same x as the select button, 750 - 158.
constexpr float NameLeftOfAccountRow = 124;
// The name ends where the select button starts when nothing else is shown.
constexpr float NameMaxWidthOfAccountRow = 458;

ExButton* ButtonOfAccountRow(Engine::GameObject* go, Engine::Color color) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(true);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(image);
    button->useDisablePanel = false;
    return button;
}

Engine::GameObject* BuildUserListAccountItem(Engine::Transform* parent) {
    Engine::GameObject* root = RowParts::Row("UserListAccountItem", parent, UserListAccountItem::RowHeight, RowParts::RowColor);
    auto* cell = root->AddComponent<UserListAccountItem>();
    // Fully transparent but still a raycast target, so the whole row takes taps without covering
    // its background. It is created before the info block and the select button.
    ExButton* profile = ButtonOfAccountRow(RowParts::Band("openProfileButton", root->transform(), 0, 0), {1, 1, 1, 0});
    profile->useAnimation = false;
    cell->openProfileButton = profile;

    UserInfoItem::RegisterTemplate();
    Engine::GameObject* infoRoot = UserInfoItem::BuildTemplate(root->transform());
    MoveTopLeft(infoRoot, 10, 10, 730, 120);
    auto* info = infoRoot->GetComponent<UserInfoItem>();
    info->nameMaxWidth = NameMaxWidthOfAccountRow;
    if (info->userNameText)
        MoveTopLeft(info->userNameText->gameObject(), NameLeftOfAccountRow, 12, NameMaxWidthOfAccountRow, 40);
    // Lines tall enough for their font, so that none is dropped as overflowing.
    if (info->midText) MoveTopLeft(info->midText->gameObject(), NameLeftOfAccountRow, 52, 300, 34);
    if (info->fanIcon) MoveTopLeft(info->fanIcon, 346, 16, 32, 32);
    if (info->relationItem) {
        Engine::GameObject* relation = info->relationItem->gameObject();
        MoveTopLeft(relation, 382, 14, UserListAccountItem::RelationWidth - 4, 36);
        if (info->relationItem->statusLabel) info->relationItem->statusLabel->SetFontSize(20);
    }
    // The login label sits on the third line, which this row leaves to it.
    if (info->avatarNameText) info->avatarNameText->gameObject()->SetActive(false);
    if (info->loginStatusItem) {
        // The item's statusLabel is pointed at a new label, so the login text is written here. The
        // label runs from 84 to 118, inside the block's height of 120.
        info->loginStatusItem->statusLabel =
            RowParts::Label(PlaceTopLeft("LoginStatusLabel", infoRoot->transform(), NameLeftOfAccountRow, 84, 300, 34), 20,
                            RowParts::SubInkColor, Engine::TextAnchor::MiddleLeft);
    }
    cell->userInfoItem = info;

    // Starts at 592 and is 142 wide, so it ends at 734 and leaves a margin of 16 on the right.
    Engine::GameObject* select = PlaceTopLeft("selectButton", root->transform(), 750 - UserListAccountItem::SelectButtonWidth, 35,
                                              UserListAccountItem::SelectButtonWidth - 16, 70);
    cell->selectButton = ButtonOfAccountRow(select, {1, 0.4f, 0.55f, 1});
    RowParts::Label(RowParts::Band("label", select->transform(), 0, 0), 24, {1, 1, 1, 1}, Engine::TextAnchor::MiddleCenter)->SetText("選択");
    // Hidden until SetSelectMode(true); NameMaxWidth takes its width off only while it is active.
    select->SetActive(false);
    Engine::GameObject* line = PlaceTopLeft("line", root->transform(), 0, UserListAccountItem::RowHeight - 2, 750, 2);
    line->AddComponent<Engine::Image>()->SetColor(RowParts::LineColor);
    return root;
}

// An absent flag counts as false, the same as one that is present and false.
bool ValueOf(const std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& flag) { return flag && flag->Value(); }

// An absent status and every status other than JOINED count as not joined.
bool JoinedOf(const std::optional<Engine::Rx::ReadOnlyReactiveProperty<pb::FanclubJoinStatus::Enum>>& status) {
    return status && status->Value() == pb::FanclubJoinStatus::JOINED;
}

}  // namespace

RowKind UserListAccountItem::DataType() const { return RowKind::Of<Data>(); }

void UserListAccountItem::OnCreate() { gameObject()->SetActive(true); }

// Following, followed and joined share one relation label, so its width comes off once however
// many of them hold. With a default of 458, a followed user with the fan mark in select mode gets
// 458 - 190 - 40 - 158 = 70.
float UserListAccountItem::NameMaxWidth(float defaultNameMaxWidth, bool isFollowing, bool isFollowed,
                                        bool joinedFanClub, bool fanOfSelf, bool selectButtonShown) {
    float width = defaultNameMaxWidth;
    if (isFollowing || isFollowed || joinedFanClub) width -= RelationWidth;
    if (fanOfSelf) width -= FanWidth;
    if (selectButtonShown) width -= SelectButtonWidth;
    return width;
}

// Binds a record. With null, a record of another kind or one without a user model, the row keeps
// its old look, and the tap handlers ignore taps because they make the same checks.
Engine::Task<void> UserListAccountItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    disposables.Clear();
    UserInfoItem* info = userInfoItem.Get();
    // Has to be read before SetNameMaxWidth below changes the limit. Otherwise each binding would
    // start from the already narrowed value: 458, then 268, then 78 for a followed user. A
    // negative value means not read yet.
    if (defaultNameMaxWidth < 0 && info) defaultNameMaxWidth = info->NameMaxWidth();
    current = std::dynamic_pointer_cast<Data>(data);
    RowParts::KeepRowHeight(*this, RowHeight, laidOut);
    // Runs before the early return, so the buttons are wired even if the first record cannot be
    // shown.
    WireButtons();
    const auto row = current;
    if (!row || !row->clientUserModel || !info) co_return;
    const ClientUser::IReadOnlyClientUserModel& user = *row->clientUserModel;
    const ClientUser::IReadOnlyProfileBasicModel& basic = user.Basic();
    const auto following = user.Follow().IsFollowing();
    const auto followed = user.Follow().IsFollowed();
    const auto status = basic.FanOfTargetStatus();
    const bool isFollowing = ValueOf(following), isFollowed = ValueOf(followed), joined = JoinedOf(status);
    // Worked out once per binding from the flags as they are now; refresh redraws the relation
    // label but leaves this limit alone.
    info->SetNameMaxWidth(
        NameMaxWidth(defaultNameMaxWidth, isFollowing, isFollowed, joined, basic.FanOfSelf(), IsSelectButtonShown()));
    // The limit may have changed for the same name.
    info->SetUserName(basic.Name().Value(), true);

    // The current values arrive while subscribing; one refresh after stands for them all.
    subscribing = true;
    // The raw pointer is compared with current before it is used. A match means current still owns
    // the record, so reading through it is valid; for any other record the call ends there. The
    // auto&& parameter lets one handler serve both the bool flags and the join status.
    const auto refresh = [this, model = row.get()](auto&&) {
        if (subscribing || current.get() != model) return;
        const ClientUser::IReadOnlyClientUserModel& shown = *model->clientUserModel;
        Show(shown, ValueOf(shown.Follow().IsFollowing()), ValueOf(shown.Follow().IsFollowed()),
             JoinedOf(shown.Basic().FanOfTargetStatus()));
    };
    if (following) disposables.Add(following->Subscribe(refresh));
    if (followed) disposables.Add(followed->Subscribe(refresh));
    if (status) disposables.Add(status->Subscribe(refresh));
    // Must be cleared once the subscriptions are made, or refresh would ignore every later change.
    subscribing = false;
    Show(user, isFollowing, isFollowed, joined);
    co_return;
}

// The wiring is marked done on the first call whatever it finds, so the template must have set
// both button references before the first binding.
void UserListAccountItem::WireButtons() {
    if (buttonsWired) return;
    buttonsWired = true;
    // The taps go to the row bound at the time, so the wiring outlives every binding.
    if (ExButton* button = openProfileButton.Get())
        buttons.Add(OnClickAsObservable(button).Subscribe([this](Engine::Rx::Unit) {
            // The copy keeps the record, and with it the subject, alive while listeners run, even
            // if one of them rebinds this cell.
            if (auto shown = current; shown && shown->clientUserModel) shown->OpenProfileSubject.OnNext(Engine::Rx::Unit{});
        }));
    if (ExButton* button = selectButton.Get())
        buttons.Add(OnClickAsObservable(button).Subscribe([this](Engine::Rx::Unit) {
            if (auto shown = current; shown && shown->clientUserModel) shown->SelectSubject.OnNext(Engine::Rx::Unit{});
        }));
}

// Reads name, id, thumbnail and login status afresh on each call. This cell subscribes to none of
// these, so a change in them appears with the next flag change or binding.
void UserListAccountItem::Show(const ClientUser::IReadOnlyClientUserModel& user, bool isFollowing, bool isFollowed,
                               bool joinedFanClub) {
    UserInfoItem* info = userInfoItem.Get();
    if (!info) return;
    const ClientUser::IReadOnlyProfileBasicModel& basic = user.Basic();
    const ClientUser::ProfileThumb thumb = basic.ThumbUrl().Value();
    info->Set(basic.Name().Value(), basic.Id().Value(), UserInfoItem::Thumb{thumb.first, thumb.second},
              basic.LoginStatus().Value(), basic.FanOfSelf(), false);
    info->SetRelation(isFollowing, isFollowed, joinedFanClub);
}

void UserListAccountItem::SetSelectMode(bool isSelectMode) {
    if (ExButton* button = selectButton.Get()) button->gameObject()->SetActive(isSelectMode);
}

// Looks at the button's own active flag, which SetSelectMode sets, so no separate mode field has
// to be kept in step. A missing button counts as hidden.
bool UserListAccountItem::IsSelectButtonShown() const {
    ExButton* button = selectButton.Get();
    return button && button->gameObject()->activeSelf();
}

// Both sets of handlers capture this, so they are ended before the base class tears down.
void UserListAccountItem::OnDestroy() {
    disposables.Dispose();
    buttons.Dispose();
    current.reset();
    AsyncListCellView::OnDestroy();
}

void UserListAccountItem::RegisterTemplate() { RowParts::RegisterOnce(TemplatePath, &BuildUserListAccountItem); }

}  // namespace Tamsine::UI
