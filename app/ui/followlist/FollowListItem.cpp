/*
 * Builds and drives one recycled row of a follow list: the user's info and a button that reflects
 * who follows whom. BuildFollowListItem makes the object tree, OnCreate wires the taps, and
 * UpdateData binds a row, after which changes of its two flags redraw the button through
 * UpdateFollow. Taps and flag callbacks look at currentItem when they run, so they act on the row
 * bound at that moment. The subscriptions in buttons last as long as the cell, while those in
 * disposable are replaced with each bind.
 */
#include "app/ui/followlist/FollowListItem.h"

#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/userlist/UserListRowParts.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI::FollowList {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
using namespace TemplatePlacement;

constexpr float WidthOfFollowRow = 750;
const Engine::Color InkOfFollowRow{0.15f, 0.15f, 0.18f, 1};
const Engine::Color AccentOfFollowRow{1, 0.4f, 0.55f, 1};
const Engine::Color LineOfFollowRow{0.9f, 0.9f, 0.92f, 1};

ExImage* PanelOfFollowRow(Engine::GameObject* go, Engine::Color color, bool takesTouches) {
    auto* image = go->AddComponent<ExImage>();
    image->SetColor(color);
    image->SetRaycastTarget(takesTouches);
    return image;
}

ExTmpText* LabelOfFollowRow(Engine::GameObject* go, Engine::Color color, const char* value) {
    auto* text = go->AddComponent<ExTmpText>();
    text->SetFontSize(24);
    text->SetColor(color);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    // The label lies over its button and takes no touches, leaving them to the button's image.
    text->SetRaycastTarget(false);
    text->SetSupportRichText(false);
    text->SetText(value);
    return text;
}

ExButton* ButtonOfFollowRow(Engine::GameObject* go, Engine::Color color) {
    ExImage* image = PanelOfFollowRow(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(image);
    button->useDisablePanel = false;
    return button;
}

Engine::GameObject* BuildFollowListItem(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("FollowListItem", parent);
    Brivel::RectTransformExtension::TopStretch(RectOf(root), FollowListItem::RowHeight);
    auto* cell = root->AddComponent<FollowListItem>();
    cell->button = ButtonOfFollowRow(Stretched("Button", root->transform()), Engine::Color(1, 1, 1, 1));
    cell->button->useAnimation = false;

    Engine::GameObject* info = UserInfoItem::BuildTemplate(root->transform());
    auto* infoRect = RectOf(info);
    // Anchors and pivot all sit at the top left, where y grows upwards, so {10, -10} means 10 in
    // from the left and 10 down.
    infoRect->SetAnchorMin({0, 1});
    infoRect->SetAnchorMax({0, 1});
    infoRect->SetPivot({0, 1});
    infoRect->SetAnchoredPosition({10, -10});
    auto* userInfo = info->GetComponent<UserInfoItem>();
    // Player codes are other users' words: shown as they are, never as markup.
    if (userInfo && userInfo->midText) userInfo->midText->SetSupportRichText(false);
    cell->userInfo = userInfo;

    // Starts at 500 and is 230 wide, which leaves 20 free at the right of the 750 wide row.
    Engine::GameObject* group = PlaceTopLeft("FollowGroup", root->transform(), 500, 35, 230, 70);
    cell->followGroup = group;
    // This button and the follow button below both fill the group, so they share one spot and
    // UpdateFollow switches between them.
    Engine::GameObject* status = Stretched("FollowStatusBtn", group->transform());
    cell->followStatusBtn = ButtonOfFollowRow(status, Engine::Color(0.95f, 0.95f, 0.97f, 1));
    cell->followStatusLabel =
        LabelOfFollowRow(Stretched("Label", status->transform()), InkOfFollowRow, FollowListItem::FollowingText);
    Engine::GameObject* follow = Stretched("FollowBtn", group->transform());
    cell->followBtn = ButtonOfFollowRow(follow, AccentOfFollowRow);
    cell->followBtnLabel =
        LabelOfFollowRow(Stretched("Label", follow->transform()), Engine::Color(1, 1, 1, 1), FollowListItem::FollowText);
    PanelOfFollowRow(PlaceTopLeft("Line", root->transform(), 0, FollowListItem::RowHeight - 2, WidthOfFollowRow, 2),
                     LineOfFollowRow, false);
    return root;
}

}  // namespace

RowKind FollowListItem::DataType() const { return RowKind::Of<Data>(); }

void FollowListItem::OnCreate() {
    gameObject()->SetActive(true);
    // A repeated call still activates the object but must not subscribe again, or one tap would
    // run its callback twice.
    if (created) return;
    created = true;
    // The taps read the row bound at the time, so the wiring survives recycling.
    buttons.Add(OnClickAsObservable(button.Get()).Subscribe([this](Engine::Rx::Unit) {
        // The local copy shares ownership of the row, which keeps it alive during the callback
        // even if that rebinds the cell.
        if (auto row = currentItem; row && row->OnSelect) row->OnSelect(row->Mid);
    }));
    buttons.Add(OnClickAsObservable(followStatusBtn.Get()).Subscribe([this](Engine::Rx::Unit) {
        auto row = currentItem;
        // The user's own row never triggers an unfollow, whatever state the button is in.
        if (!row || !row->OnUnFollow || row->IsMine) return;
        Engine::ObjectRef<Engine::RectTransform> anchor(followStatusBtn ? RectOf(followStatusBtn->gameObject()) : nullptr);
        row->OnUnFollow(row->Mid, row->FanStatus.Value(), anchor);
    }));
    buttons.Add(OnClickAsObservable(followBtn.Get()).Subscribe([this](Engine::Rx::Unit) {
        if (auto row = currentItem; row && row->OnFollow && !row->IsMine) row->OnFollow(row->Mid);
    }));
}

Engine::Task<void> FollowListItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // Ends the previous row's flag subscriptions before the new row is bound; the composite is
    // filled again further down.
    disposable.Clear();
    // Data of another kind casts to null; the method then returns early, with the row height kept
    // but the shown content left as it was.
    currentItem = std::dynamic_pointer_cast<Data>(data);
    UserListRowParts::KeepRowHeight(*this, RowHeight, laidOut);
    const auto row = currentItem;
    if (!row) co_return;
    if (UserInfoItem* info = userInfo.Get())
        info->Set(row->UserName, row->PlayerCode, UserInfoItem::Thumb{row->ThumbUrl, nullptr}, pb::LoginStatus::OTHER,
                  row->FanOfSelf, false);
    // A row without a flag object counts as false for that flag.
    const auto flagOf = [](const Data::Flag& flag) { return flag && flag->Value(); };
    UpdateFollow(flagOf(row->OnFollowing), flagOf(row->OnFollowed));
    // The flags deliver their current values while subscribing, which the line above has shown.
    subscribing = true;
    // The bound pointer is only compared, never followed: a callback from a row that is no longer
    // current stops here, and the values are read through currentItem.
    const auto refresh = [this, bound = row.get(), flagOf](bool) {
        const Data* shown = currentItem.get();
        if (subscribing || !shown || shown != bound) return;
        UpdateFollow(flagOf(shown->OnFollowing), flagOf(shown->OnFollowed));
    };
    if (row->OnFollowing) disposable.Add(row->OnFollowing->Subscribe(refresh));
    if (row->OnFollowed) disposable.Add(row->OnFollowed->Subscribe(refresh));
    subscribing = false;
    // The user's own row hides the whole group, whichever button UpdateFollow has activated inside
    // it.
    if (Engine::GameObject* group = followGroup.Get()) group->SetActive(!row->IsMine);
    co_return;
}

// The first flag picks the button and the second its wording. Following and followed gives
// FriendText, following alone FollowingText, followed alone FollowBackText, and neither
// FollowText.
void FollowListItem::UpdateFollow(bool isFollowing, bool isFollowed) {
    Engine::GameObject* shown = followStatusBtn ? followStatusBtn->gameObject() : nullptr;
    Engine::GameObject* hidden = followBtn ? followBtn->gameObject() : nullptr;
    if (!isFollowing) std::swap(shown, hidden);
    // Hides one button before the other is shown, so the two never overlap in the shared spot.
    if (hidden) hidden->SetActive(false);
    // Only the shown button's label counts; the other is set when its button comes back. It is set
    // while its button may still be off, so that enabling it lays the label out once.
    if (isFollowing) {
        if (ExTmpText* label = followStatusLabel.Get()) label->SetText(isFollowed ? FriendText : FollowingText);
    } else if (ExTmpText* label = followBtnLabel.Get()) {
        label->SetText(isFollowed ? FollowBackText : FollowText);
    }
    if (shown) shown->SetActive(true);
}

// Looks at the button's own active flag, which stays set when the group around it is hidden.
bool FollowListItem::ShowsStatusButton() const {
    return followStatusBtn && followStatusBtn->gameObject()->activeSelf();
}

std::string FollowListItem::ShownFollowLabel() const {
    Engine::GameObject* group = followGroup.Get();
    // With the group hidden no label is visible, so the result is empty even though a button
    // inside may be active.
    if (!group || !group->activeSelf()) return {};
    ExTmpText* label = ShowsStatusButton() ? followStatusLabel.Get() : followBtnLabel.Get();
    return label ? label->text() : std::string();
}

void FollowListItem::RegisterTemplate() {
    // A template already registered at this path is kept.
    if (!Engine::Templates::IsRegistered(TemplatePath)) Engine::Templates::Register(TemplatePath, &BuildFollowListItem);
}

void FollowListItem::OnDestroy() {
    // The tap and flag callbacks hold a plain pointer to this cell, so both sets must end before
    // it goes away.
    disposable.Dispose();
    buttons.Dispose();
    currentItem.reset();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::FollowList
