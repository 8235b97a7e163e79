/*
 * Builds and binds the row of one blocked account. The template builder arranges a shared user
 * info part, an id text and a button, and stores them in the cell's references. UpdateData then
 * fills those parts from the record and wires the button on the first binding. A tap sends the
 * record bound at that moment through the cell's subject, which completes when the cell is
 * destroyed.
 */
#include "app/ui/userlist/UserListUnblockItem.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/FollowRelationItem.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/userlist/UserListRowParts.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
namespace RowParts = UserListRowParts;
using TemplatePlacement::MoveTopLeft;
using TemplatePlacement::PlaceTopLeft;

// Measured inside the info part, which itself starts at 10; the id text adds that 10 and lands at
// 134, flush with the name.
constexpr float NameLeftOfUnblockRow = 124;
constexpr float ButtonWidthOfUnblockRow = 200;

Engine::GameObject* BuildUserListUnblockItem(Engine::Transform* parent) {
    Engine::GameObject* root =
        RowParts::Row("UserListUnblockItem", parent, UserListUnblockItem::RowHeight, RowParts::RowColor);
    auto* cell = root->AddComponent<UserListUnblockItem>();

    UserInfoItem::RegisterTemplate();
    Engine::GameObject* infoRoot = UserInfoItem::BuildTemplate(root->transform());
    MoveTopLeft(infoRoot, 10, 10, 520, 120);
    auto* info = infoRoot->GetComponent<UserInfoItem>();
    // The same 380 limits the cut of the name and the width of its box, so the two must change
    // together.
    info->nameMaxWidth = UserListUnblockItem::NameMaxWidth;
    if (info->userNameText) {
        MoveTopLeft(info->userNameText->gameObject(), NameLeftOfUnblockRow, 12, UserListUnblockItem::NameMaxWidth, 40);
        // One line: a long name is cut with an ellipsis, never wrapped into the id below.
        info->userNameText->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
        info->userNameText->SetSupportRichText(false);
    }
    // The row's own id text stands in for the code line; the info part's would repeat it.
    if (info->midText) info->midText->gameObject()->SetActive(false);
    if (info->avatarNameText) info->avatarNameText->gameObject()->SetActive(false);
    if (info->relationItem) info->relationItem->gameObject()->SetActive(false);
    cell->userInfoItem = info;

    cell->userIdText = RowParts::Label(PlaceTopLeft("userIdText", root->transform(), 10 + NameLeftOfUnblockRow, 62, 380, 34),
                                       22, RowParts::SubInkColor, Engine::TextAnchor::MiddleLeft);

    // The left edge is 750 - 200 - 16 = 534, just clear of the info part, which ends at 530.
    // Vertically 35 + 70 + 35 fills the row's 140, so the button is centred.
    Engine::GameObject* unblock = PlaceTopLeft("unblockButton", root->transform(), 750 - ButtonWidthOfUnblockRow - 16, 35,
                                               ButtonWidthOfUnblockRow, 70);
    auto* image = unblock->AddComponent<Engine::Image>();
    image->SetColor(RowParts::HeadingColor);
    // The row's background takes no touches, so this image has to, or the button would get no
    // taps.
    image->SetRaycastTarget(true);
    auto* button = unblock->AddComponent<ExButton>();
    button->SetTargetGraphic(image);
    button->useDisablePanel = false;
    cell->unblockButton = button;
    RowParts::Label(RowParts::Band("label", unblock->transform(), 0, 0), 24, RowParts::InkColor, Engine::TextAnchor::MiddleCenter)
        ->SetText(UserListUnblockItem::UnblockLabel);
    RowParts::BottomLine(root->transform(), UserListUnblockItem::RowHeight, 750);
    return root;
}

}  // namespace

// The list screen reads this from a probe copy to pair the template with its records.
RowKind UserListUnblockItem::DataType() const { return RowKind::Of<Data>(); }

void UserListUnblockItem::OnCreate() { gameObject()->SetActive(true); }

// A record of another type leaves the row empty-handed: the old texts stay, but current is null
// and a tap emits nothing.
Engine::Task<void> UserListUnblockItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    RowParts::KeepRowHeight(*this, RowHeight, laidOut);
    WireButton();
    current = std::dynamic_pointer_cast<Data>(data);
    if (!current) co_return;
    if (UserInfoItem* info = userInfoItem.Get()) {
        info->Set(current->userName, UserInfoItem::Thumb{current->thumbUrl, nullptr}, false, false);
        // A recycled cell may hold an earlier row's longer name under the same text.
        info->SetUserName(current->userName, true);
    }
    if (ExTmpText* id = userIdText.Get()) id->SetText(current->userId);
}

void UserListUnblockItem::WireButton() {
    // Cells are bound many times; a second subscription would emit each tap twice.
    if (buttonWired) return;
    buttonWired = true;
    // The tap goes to the row bound at the time, so the wiring outlives every binding.
    if (ExButton* button = unblockButton.Get())
        buttons.Add(OnClickAsObservable(button).Subscribe([this](Engine::Rx::Unit) {
            // The local copy keeps the record alive even if a subscriber rebinds or destroys the
            // cell during the call.
            if (auto shown = current) unblockClickSubject.OnNext(shown);
        }));
}

void UserListUnblockItem::OnDestroy() {
    // The tap wiring goes first, so nothing is emitted into the subject once it has completed.
    buttons.Dispose();
    unblockClickSubject.OnCompleted();
    current.reset();
    AsyncListCellView::OnDestroy();
}

void UserListUnblockItem::RegisterTemplate() { RowParts::RegisterOnce(TemplatePath, &BuildUserListUnblockItem); }

}  // namespace Tamsine::UI
