/*
 * Builds the row of a join request and binds request data to it as the list recycles its cells.
 * OnCreate wires the three buttons once, and their handlers look up currentItem at the time of the
 * tap, so UpdateData only has to swap that pointer and refresh the texts. The row data carries the
 * callbacks: a tap on the row goes to OnSelect, the accept and reject buttons share OnAction and
 * differ in its flag.
 */
#include "app/ui/fan/FanRequestListItem.h"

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

// A pale accent under a deep one: the label reads on small buttons.
constexpr Engine::Color AcceptColorOfRequestRow{1, 0.88f, 0.92f, 1};
constexpr Engine::Color AcceptInkOfRequestRow{0.78f, 0.1f, 0.36f, 1};
// Used for the width of both buttons and for working out their left edges, so a change moves them
// together.
constexpr float ButtonWidthOfRequestRow = 120;

Engine::GameObject* BuildFanRequestListItem(Engine::Transform* parent) {
    Engine::GameObject* root =
        RowParts::Row("FanRequestListItem", parent, FanRequestListItem::RowHeight, RowParts::RowColor);
    auto* cell = root->AddComponent<FanRequestListItem>();
    cell->grayColor.id = "Text/Secondary";
    cell->redColor.id = "Text/Alert";
    // Covers the whole row and is created first, so the accept and reject buttons, added later as
    // siblings, lie above it and take their own taps.
    cell->button = FanRowParts::ButtonOn(Stretched("button", root->transform()), RowParts::RowColor);
    cell->button->useAnimation = false;
    cell->userInfo = FanRowParts::UserPart(root->transform(), FanRequestListItem::NameMaxWidth);
    // 10 + 124 = 134: the date and remaining time start at the same left edge as the name inside
    // the user part.
    constexpr float textLeft = FanRowParts::InfoLeft + FanRowParts::NameLeft;
    cell->dateText = RowParts::Label(PlaceTopLeft("dateText", root->transform(), textLeft, 56, 320, 32), 20,
                                     RowParts::SubInkColor, Engine::TextAnchor::MiddleLeft);
    cell->remainText = RowParts::Label(PlaceTopLeft("remainText", root->transform(), textLeft, 92, 320, 32), 20,
                                       RowParts::SubInkColor, Engine::TextAnchor::MiddleLeft);
    // Laid out from the right edge: reject starts at 750 - 16 - 120 = 614 and accept at 614 - 12 -
    // 120 = 482. The fan mark of the user part ends at 10 + 124 + 300 + 8 + 32 = 474, so a larger
    // NameMaxWidth would push it under the accept button.
    const float rejectLeft = FanRowParts::RowWidth - 16 - ButtonWidthOfRequestRow;
    const float acceptLeft = rejectLeft - 12 - ButtonWidthOfRequestRow;
    cell->acceptButton = FanRowParts::LabelledButton("acceptButton", root->transform(), acceptLeft, 38,
                                                     ButtonWidthOfRequestRow, 64, AcceptColorOfRequestRow,
                                                     AcceptInkOfRequestRow, FanRequestListItem::AcceptLabel);
    cell->rejectButton = FanRowParts::LabelledButton("rejectButton", root->transform(), rejectLeft, 38,
                                                     ButtonWidthOfRequestRow, 64, RowParts::HeadingColor,
                                                     RowParts::InkColor, FanRequestListItem::RejectLabel);
    RowParts::BottomLine(root->transform(), FanRequestListItem::RowHeight, FanRowParts::RowWidth);
    return root;
}

}  // namespace

// Derived from the same Data type that UpdateData casts to; the two must change together.
RowKind FanRequestListItem::DataType() const { return RowKind::Of<Data>(); }

void FanRequestListItem::OnCreate() {
    gameObject()->SetActive(true);
    // A second subscription would report each tap twice, so repeated calls stop here.
    if (created) return;
    created = true;
    // The taps read the row bound at the time, so the wiring survives recycling.
    buttons.Add(OnClickAsObservable(button.Get()).Subscribe([this](Engine::Rx::Unit) {
        // The local copy keeps the row data, and the callback stored in it, alive even if the
        // callback rebinds or destroys this cell.
        if (auto row = currentItem; row && row->OnSelect) row->OnSelect(row->Mid);
    }));
    buttons.Add(OnClickAsObservable(acceptButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        if (auto row = currentItem; row && row->OnAction) row->OnAction({row->Mid, true});
    }));
    buttons.Add(OnClickAsObservable(rejectButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        if (auto row = currentItem; row && row->OnAction) row->OnAction({row->Mid, false});
    }));
}

std::string FanRequestListItem::RemainTextFor(Engine::DateTime expire) {
    return std::string(RemainPrefix) + TimeExtension::ToRemainingTimeString(expire);
}

// With the default alertTime of one day, a request with 23 hours left is shown in red and one with
// 25 hours left in gray.
bool FanRequestListItem::IsAlert(Engine::DateTime expire) const { return TimeExtension::IsTimeLeft(expire, alertTime); }

// Runs through without awaiting anything. Null data or data of another row type leaves the earlier
// row bound and its texts as they were; only the row height is handled before that check.
Engine::Task<void> FanRequestListItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    RowParts::KeepRowHeight(*this, RowHeight, laidOut);
    auto row = std::dynamic_pointer_cast<Data>(data);
    if (!row) co_return;
    currentItem = std::move(row);
    if (UserInfoItem* info = userInfo.Get()) {
        info->Set(currentItem->UserName, UserInfoItem::Thumb{currentItem->ThumbUrl, nullptr}, currentItem->FanOfSelf,
                  false);
        // A recycled cell may hold an earlier row's longer name under the same text.
        info->SetUserName(currentItem->UserName, true);
    }
    if (ExTmpText* text = dateText.Get()) text->SetText(TimeExtension::FormatDateTime(currentItem->Date));
    if (ExTmpText* text = remainText.Get()) {
        text->SetText(RemainTextFor(currentItem->Expire));
        // Sets the colour in both cases, since a recycled cell may still be red from an earlier
        // row.
        text->SetColor((IsAlert(currentItem->Expire) ? redColor : grayColor).Color());
    }
}

void FanRequestListItem::OnDestroy() {
    // The handlers capture this cell, so their subscriptions end before the row data is released
    // and the base class is torn down.
    buttons.Dispose();
    currentItem.reset();
    AsyncListCellView::OnDestroy();
}

void FanRequestListItem::RegisterTemplate() { UserListRowParts::RegisterOnce(TemplatePath, &BuildFanRequestListItem); }

}  // namespace Tamsine::UI
