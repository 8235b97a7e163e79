/*
 * Builds and runs two cells of the like list: a user row with a follow button and a loading row.
 * The Build functions assemble each template and fill the cell's references, and
 * RegisterLikeListCellTemplates files them under the template paths. OnCreate wires the taps of
 * the user row once, while UpdateData runs for each record: it drops the previous row's
 * subscriptions, stores the new row in currentItem and draws it. Taps and flag changes both go
 * through currentItem, so a recycled cell acts for the row it holds now.
 */
#include "app/ui/userlist/LikeListItem.h"

#include <string>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
using namespace TemplatePlacement;

constexpr float WidthOfLikeCells = 750;
const Engine::Color InkOfLikeCells{0.15f, 0.15f, 0.18f, 1};
const Engine::Color SubInkOfLikeCells{0.45f, 0.45f, 0.5f, 1};
const Engine::Color AccentOfLikeCells{1, 0.4f, 0.55f, 1};
const Engine::Color LineOfLikeCells{0.9f, 0.9f, 0.92f, 1};

void SetHeightOfLikeCell(Brivel::AsyncScrollListView::AsyncListCellView& cell, float height) {
    if (Engine::RectTransform* rect = cell.RectTransform())
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
    cell.ForceRebuild();
}

Engine::GameObject* RowOfLikeCells(const char* name, Engine::Transform* parent, float height) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::TopStretch(RectOf(go), height);
    return go;
}

ExImage* PanelOfLikeCells(Engine::GameObject* go, Engine::Color color, bool takesTouches) {
    auto* image = go->AddComponent<ExImage>();
    image->SetColor(color);
    image->SetRaycastTarget(takesTouches);
    return image;
}

// Labels take no raycasts, so a tap on the text is left to the button under it. Rich text is off,
// so tag-like characters in a value are shown as they are.
ExTmpText* LabelOfLikeCells(Engine::GameObject* go, int size, Engine::Color color, const std::string& value) {
    auto* text = go->AddComponent<ExTmpText>();
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    text->SetSupportRichText(false);
    text->SetText(value);
    return text;
}

// The panel doubles as the button's target graphic and must take touches, hence the true passed
// for it.
ExButton* ButtonOfLikeCells(Engine::GameObject* go, Engine::Color color) {
    ExImage* image = PanelOfLikeCells(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(image);
    button->useDisablePanel = false;
    return button;
}

Engine::GameObject* BuildLikeListItem(Engine::Transform* parent) {
    Engine::GameObject* root = RowOfLikeCells("LikeListItem", parent, LikeList::LikeListItem::RowHeight);
    auto* cell = root->AddComponent<LikeList::LikeListItem>();
    cell->button = ButtonOfLikeCells(Stretched("Button", root->transform()), Engine::Color(1, 1, 1, 1));
    cell->button->useAnimation = false;

    Engine::GameObject* info = UserInfoItem::BuildTemplate(root->transform());
    // Anchors and pivot are all at the top left corner, where y grows upwards, so -10 moves the
    // block 10 units down from the top edge.
    auto* infoRect = RectOf(info);
    infoRect->SetAnchorMin({0, 1});
    infoRect->SetAnchorMax({0, 1});
    infoRect->SetPivot({0, 1});
    infoRect->SetAnchoredPosition({10, -10});
    cell->userInfo = info->GetComponent<UserInfoItem>();

    // The group spans 500 to 730 of the 750 wide row. It is 70 high and starts at 35, which leaves
    // 35 below it in a row of 140 and so centres it vertically.
    Engine::GameObject* group = PlaceTopLeft("FollowGroup", root->transform(), 500, 35, 230, 70);
    cell->followGroup = group;
    // The status button and the follow button both fill the group. They overlap fully, and
    // ShowFollowState keeps one of them active at a time.
    Engine::GameObject* status = Stretched("FollowStatusBtn", group->transform());
    cell->followStatusBtn = ButtonOfLikeCells(status, Engine::Color(0.95f, 0.95f, 0.97f, 1));
    cell->followStatusLabel =
        LabelOfLikeCells(Stretched("Label", status->transform()), 24, InkOfLikeCells, LikeList::LikeListItem::FollowingText);
    Engine::GameObject* follow = Stretched("FollowBtn", group->transform());
    cell->followBtn = ButtonOfLikeCells(follow, AccentOfLikeCells);
    cell->followBtnLabel = LabelOfLikeCells(Stretched("Label", follow->transform()), 24, Engine::Color(1, 1, 1, 1),
                                            LikeList::LikeListItem::FollowText);
    // The line starts at 138 and is 2 high, so it ends on the row's lower edge at 140. It takes no
    // touches.
    PanelOfLikeCells(PlaceTopLeft("Line", root->transform(), 0, LikeList::LikeListItem::RowHeight - 2,
                                  WidthOfLikeCells, 2),
                     LineOfLikeCells, false);
    return root;
}

Engine::GameObject* BuildLikeLoadingItem(Engine::Transform* parent) {
    Engine::GameObject* root = RowOfLikeCells("LikeLoadingItem", parent, LikeLoadingItem::RowHeight);
    root->AddComponent<LikeLoadingItem>();
    LabelOfLikeCells(Stretched("LoadingText", root->transform()), 22, SubInkOfLikeCells, LikeLoadingItem::LoadingText);
    return root;
}

}  // namespace

namespace LikeList {

RowKind LikeListItem::DataType() const { return RowKind::Of<Data>(); }

// May be called again on the same cell: a later call just activates the object, because a second
// wiring would make each tap fire twice.
void LikeListItem::OnCreate() {
    gameObject()->SetActive(true);
    if (created) return;
    created = true;
    // The taps read the row bound at the time, so the wiring survives recycling.
    buttons.Add(OnClickAsObservable(button.Get()).Subscribe([this](Engine::Rx::Unit) {
        // The local copy of the pointer keeps the row and its callback alive even if the callback
        // rebinds this cell.
        if (auto row = currentItem; row && row->OnSelect) row->OnSelect(row->Mid);
    }));
    // Both buttons report the same thing, the Mid of the row. The callback is not told which
    // button was tapped, so it has to work out from its own state whether to follow or unfollow.
    for (ExButton* follow : {followStatusBtn.Get(), followBtn.Get()}) {
        buttons.Add(OnClickAsObservable(follow).Subscribe([this](Engine::Rx::Unit) {
            if (auto row = currentItem; row && row->OnFollow && !row->IsMine) row->OnFollow(row->Mid);
        }));
    }
}

// Binds a record. Null or a record of another kind leaves currentItem null: the height is still
// set, the old texts stay on screen, and taps do nothing because their handlers test currentItem.
Engine::Task<void> LikeListItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // Comes first so that flags of the previous row can no longer redraw this cell once it shows
    // another user.
    disposable.Clear();
    currentItem = std::dynamic_pointer_cast<Data>(data);
    SetHeightOfLikeCell(*this, RowHeight);
    const auto row = currentItem;
    if (!row) co_return;
    if (UserInfoItem* info = userInfo.Get())
        info->Set(row->UserName, row->PlayerId, UserInfoItem::Thumb{row->ThumbUrl, nullptr}, pb::LoginStatus::OTHER,
                  row->FanOfSelf, row->FanOfPostOwner);
    if (Engine::GameObject* group = followGroup.Get()) group->SetActive(!row->IsMine);
    // An absent flag counts as false, so a row without flags shows FollowText.
    const bool following = row->OnFollowing && row->OnFollowing->Value();
    const bool followed = row->OnFollowed && row->OnFollowed->Value();
    ShowFollowState(following, followed);
    // Held weakly because the row owns the properties subscribed to below; a strong pointer in the
    // handler could keep the row alive through its own flags.
    const std::weak_ptr<Data> bound = row;
    // The delivered value is ignored and both flags are read again, since the label depends on the
    // pair. A call for a row that is gone or no longer bound is dropped.
    auto refresh = [this, bound](bool) {
        const auto shown = bound.lock();
        if (!shown || shown != currentItem) return;
        ShowFollowState(shown->OnFollowing && shown->OnFollowing->Value(),
                        shown->OnFollowed && shown->OnFollowed->Value());
    };
    if (row->OnFollowing) disposable.Add(row->OnFollowing->Subscribe(refresh));
    if (row->OnFollowed) disposable.Add(row->OnFollowed->Subscribe(refresh));
    co_return;
}

// Following picks the pair of texts and followed picks within it. For example, not following but
// followed gives FollowBackText, and both true gives FriendText.
const char* LikeListItem::FollowLabel(bool following, bool followed) {
    if (following) return followed ? FriendText : FollowingText;
    return followed ? FollowBackText : FollowText;
}

// Just the label of the button being shown is written; the hidden one keeps its old text until the
// state flips and this runs again.
void LikeListItem::ShowFollowState(bool following, bool followed) {
    if (Engine::GameObject* go = followStatusBtn ? followStatusBtn->gameObject() : nullptr) go->SetActive(following);
    if (Engine::GameObject* go = followBtn ? followBtn->gameObject() : nullptr) go->SetActive(!following);
    ExTmpText* label = following ? followStatusLabel.Get() : followBtnLabel.Get();
    if (label) label->SetText(FollowLabel(following, followed));
}

// Reads the state back from the scene objects instead of the row's flags, so it reports what was
// last drawn. The active flags are the objects' own and say nothing about whether a parent is
// hidden.
std::string LikeListItem::ShownFollowLabel() const {
    Engine::GameObject* group = followGroup.Get();
    if (!group || !group->activeSelf()) return {};
    const bool status = followStatusBtn && followStatusBtn->gameObject()->activeSelf();
    ExTmpText* label = status ? followStatusLabel.Get() : followBtnLabel.Get();
    return label ? label->text() : std::string();
}

// Ends the row's subscriptions and the taps, whose handlers capture this, before the base class
// tears down.
void LikeListItem::OnDestroy() {
    disposable.Dispose();
    buttons.Dispose();
    currentItem.reset();
    AsyncListCellView::OnDestroy();
}

}  // namespace LikeList

RowKind LikeLoadingItem::DataType() const { return RowKind::Of<Data>(); }

void LikeLoadingItem::OnCreate() { gameObject()->SetActive(true); }

// The record is ignored, as the text was fixed when the template was built; a binding just
// restores the row height.
Engine::Task<void> LikeLoadingItem::UpdateData(std::shared_ptr<AsyncListItemData>) {
    SetHeightOfLikeCell(*this, RowHeight);
    co_return;
}

void RegisterLikeListCellTemplates() {
    if (!Engine::Templates::IsRegistered(LikeList::LikeListItem::TemplatePath))
        Engine::Templates::Register(LikeList::LikeListItem::TemplatePath, &BuildLikeListItem);
    if (!Engine::Templates::IsRegistered(LikeLoadingItem::TemplatePath))
        Engine::Templates::Register(LikeLoadingItem::TemplatePath, &BuildLikeLoadingItem);
}

}  // namespace Tamsine::UI
