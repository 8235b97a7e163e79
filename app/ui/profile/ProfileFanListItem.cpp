/*
 * Builds and drives the list cell that shows where the user stands with a fan club. The template
 * function creates one button and two marks in the same place; UpdateData then follows the bound
 * row's FanStatus, and Show leaves at most one of the three active. Cells can be bound again, so
 * each binding first drops the subscription of the one before. Taps are only passed on through
 * OnJoinObs; the cell itself changes no status.
 */
#include "app/ui/profile/ProfileFanListItem.h"

#include <tuple>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/profile/ProfileTemplateParts.h"
#include "engine/rx/Factories.h"

namespace Tamsine::UI::Profile {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
using namespace ProfileTemplateParts;

Engine::GameObject* BuildProfileFanListItem(Engine::Transform* parent) {
    auto* cell = StartRow<ProfileFanListItem>("ProfileFanListItem", parent, ProfileFanListItem::RowHeight);
    Engine::Transform* at = cell->transform();
    cell->joinButton = FaceButton("joinButton", at, 30, 15, 690, 70, Accent, ProfileFanListItem::JoinText, Paper);
    // Both marks take the button's placement (30, 15, 690, 70), so a status change swaps them on
    // the spot. They start hidden until Show picks one.
    for (auto [name, text, target] : {std::tuple{"requested", ProfileFanListItem::RequestedText, &cell->requested},
                                      std::tuple{"joined", ProfileFanListItem::JoinedText, &cell->joined}}) {
        Engine::GameObject* mark = TemplatePlacement::PlaceTopLeft(name, at, 30, 15, 690, 70);
        TemplatePlacement::Panel(mark, Field, false);
        OwnText(TemplatePlacement::Stretched("text", mark->transform()), 26, SubInk, Engine::TextAnchor::MiddleCenter, text);
        mark->SetActive(false);
        *target = mark;
    }
    return cell->gameObject();
}

}  // namespace

ProfileFanListItem::ProfileFanListItem() = default;
ProfileFanListItem::~ProfileFanListItem() = default;

RowKind ProfileFanListItem::DataType() const { return RowKind::Of<Data>(); }

void ProfileFanListItem::OnCreate() { gameObject()->SetActive(true); }

Engine::Task<void> ProfileFanListItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // Must come before the new subscription: otherwise a rebound cell would still react to its
    // former row's status. Clear keeps the container usable, while Dispose in OnDestroy ends it.
    bindDisposables.Clear();
    SetRowHeight(*this, RowHeight, laidOut);
    currentData = std::dynamic_pointer_cast<Data>(data);
    const auto row = currentData;
    // Null data or a row of another type ends here, leaving the cell's parts as they were and
    // following nothing.
    if (!row) co_return;
    const Engine::ObjectRef<ProfileFanListItem> self(this);
    bindDisposables.Add(row->FanStatus.Subscribe([self](pb::FanclubJoinStatus::Enum status) {
        if (ProfileFanListItem* cell = self.Get()) cell->Show(status);
    }));
    co_return;
}

// For PENDING the button goes off, the requested mark on and the joined mark off. A status other
// than these three hides everything.
void ProfileFanListItem::Show(pb::FanclubJoinStatus::Enum status) {
    if (ExButton* button = joinButton.Get()) button->gameObject()->SetActive(status == pb::FanclubJoinStatus::NONE);
    if (Engine::GameObject* mark = requested.Get()) mark->SetActive(status == pb::FanclubJoinStatus::PENDING);
    if (Engine::GameObject* mark = joined.Get()) mark->SetActive(status == pb::FanclubJoinStatus::JOINED);
}

Engine::Rx::Observable<Engine::Rx::Unit> ProfileFanListItem::OnJoinObs() const {
    ExButton* button = joinButton.Get();
    // Without a button the caller still gets a stream it can subscribe to; it simply never fires.
    return button ? OnClickAsObservable(button) : Engine::Rx::Never<Engine::Rx::Unit>();
}

void ProfileFanListItem::RegisterTemplate() { RegisterOnce(TemplatePath, &BuildProfileFanListItem); }

void ProfileFanListItem::OnDestroy() {
    bindDisposables.Dispose();
    currentData.reset();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::Profile
