/*
 * Builds and drives one recycled row of the fan member list. OnCreate wires the taps once,
 * UpdateData binds a row by storing it in currentItem and filling the texts, and the tap handlers
 * look up currentItem at the time of the tap. OnDestroy ends the taps and lets go of the row.
 */
#include "app/ui/fan/FanMemberListItem.h"

#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/fan/FanRowParts.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/userlist/UserListRowParts.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeExtension.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
namespace RowParts = UserListRowParts;
using TemplatePlacement::PlaceTopLeft;
using TemplatePlacement::Stretched;

Engine::GameObject* BuildFanMemberListItem(Engine::Transform* parent) {
    Engine::GameObject* root =
        RowParts::Row("FanMemberListItem", parent, FanMemberListItem::RowHeight, RowParts::RowColor);
    auto* cell = root->AddComponent<FanMemberListItem>();
    // Covers the whole row and is created first, so the menu button made later lies above it and
    // takes its own taps.
    cell->button = FanRowParts::ButtonOn(Stretched("button", root->transform()), RowParts::RowColor);
    cell->button->useAnimation = false;
    cell->userInfo = FanRowParts::UserPart(root->transform(), FanMemberListItem::NameMaxWidth);
    cell->dateText = RowParts::Label(
        PlaceTopLeft("dateText", root->transform(), FanRowParts::InfoLeft + FanRowParts::NameLeft, 66, 380, 34), 22,
        RowParts::SubInkColor, Engine::TextAnchor::MiddleLeft);
    // Starting 106 before the right edge and 90 wide, the button leaves a margin of 16.
    cell->menuButton = FanRowParts::LabelledButton("menuButton", root->transform(), FanRowParts::RowWidth - 106, 35, 90,
                                                   70, RowParts::HeadingColor, RowParts::InkColor,
                                                   FanMemberListItem::MenuLabel);
    RowParts::BottomLine(root->transform(), FanMemberListItem::RowHeight, FanRowParts::RowWidth);
    return root;
}

}  // namespace

RowKind FanMemberListItem::DataType() const { return RowKind::Of<Data>(); }

void FanMemberListItem::OnCreate() {
    gameObject()->SetActive(true);
    // A repeated call still activates the cell but must not subscribe again, or one tap would run
    // its action twice.
    if (created) return;
    created = true;
    // The taps read the row bound at the time, so the wiring survives recycling.
    buttons.Add(OnClickAsObservable(button.Get()).Subscribe([this](Engine::Rx::Unit) {
        // The local copy keeps the row alive while the action runs, even if the action rebinds the
        // cell. An unbound cell or an empty action makes the tap do nothing.
        if (auto row = currentItem; row && row->OnSelect) row->OnSelect(row->Mid);
    }));
    buttons.Add(OnClickAsObservable(menuButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        if (auto row = currentItem; row && row->OnOption) row->OnOption({row->Mid, row->IsMyFanClub});
    }));
}

Engine::Task<void> FanMemberListItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    RowParts::KeepRowHeight(*this, RowHeight, laidOut);
    auto row = std::dynamic_pointer_cast<Data>(data);
    // With null or a row of another type the cell goes on showing the row bound before, and its
    // taps go on using it.
    if (!row) co_return;
    currentItem = std::move(row);
    if (UserInfoItem* info = userInfo.Get()) {
        info->Set(currentItem->UserName, UserInfoItem::Thumb{currentItem->ThumbUrl, nullptr}, currentItem->FanOfSelf,
                  false);
        // A recycled cell may hold an earlier row's longer name under the same text.
        info->SetUserName(currentItem->UserName, true);
    }
    if (ExTmpText* text = dateText.Get()) text->SetText(TimeExtension::FormatDateTime(currentItem->Date));
}

void FanMemberListItem::OnDestroy() {
    buttons.Dispose();
    currentItem.reset();
    AsyncListCellView::OnDestroy();
}

void FanMemberListItem::RegisterTemplate() { UserListRowParts::RegisterOnce(TemplatePath, &BuildFanMemberListItem); }

}  // namespace Tamsine::UI
