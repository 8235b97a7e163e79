#include "app/ui/coord/CoordDraftListView.h"

#include <string>

#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordDraftListStates.h"
#include "app/ui/widget/ExTmpText.h"

namespace Tamsine::UI {

CoordDraftListView::CoordDraftListView() = default;
CoordDraftListView::~CoordDraftListView() = default;

void CoordDraftListView::RegisterTemplate() {}

void CoordDraftListView::Setup(Rows& rows) { Record("Setup", static_cast<std::int32_t>(rows.Count())); }

void CoordDraftListView::UpdateDraftCount(std::int32_t count, std::int32_t max) {
    const std::string text = std::to_string(count) + "/" + std::to_string(max);
    Record("UpdateDraftCount", text);
    if (ExTmpText* countText = draftCountText.Get()) countText->SetText(text);
}

std::shared_ptr<ICoordDraftSelectState> CoordDraftListView::CreateSelectState() {
    return std::make_shared<CoordDraftSelectState>(*this);
}

std::shared_ptr<ICoordDraftDeleteState> CoordDraftListView::CreateDeleteState() {
    return std::make_shared<CoordDraftDeleteState>(*this);
}

void CoordDraftListView::UpdateDeleteConfirmText(std::int32_t) {}
void CoordDraftListView::ResetView() {}
void CoordDraftListView::DeselectAll() {}
void CoordDraftListView::SetAllToggle(bool) {}
void CoordDraftListView::ShowItemToggle(bool) {}
void CoordDraftListView::OnListItemCountChanged(std::int32_t) {}
void CoordDraftListView::PressBack() {}
void CoordDraftListView::PressDeleteIcon() {}
void CoordDraftListView::PressAdjustment() {}
void CoordDraftListView::PressFinishing() {}
void CoordDraftListView::PressDeleteConfirm() {}
bool CoordDraftListView::PressRow(std::int32_t) { return false; }
CoordDraftListItem* CoordDraftListView::RowAt(std::int32_t) { return nullptr; }
bool CoordDraftListView::IsNoneShown() const { return false; }
bool CoordDraftListView::IsFooterShown() const { return false; }
bool CoordDraftListView::IsDeleteIconShown() const { return false; }

Engine::Task<void> CoordDraftListView::OnOpen() { return CoordViewBase::OnOpen(); }

void CoordDraftListView::OnBack(BackReason) { backSubject.OnNext({}); }

void CoordDraftListView::OnDestroy() {
    disposable.Dispose();
    CoordViewBase::OnDestroy();
}

}  // namespace Tamsine::UI
