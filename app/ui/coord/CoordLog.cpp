#include "app/ui/coord/CoordLog.h"

#include <string>
#include <utility>

#include "app/coord/model/LogData.h"
#include "app/ui/coord/CoordUIEvent.h"

namespace Tamsine::UI {

CoordLog::CoordLog() { backEvent = Coord::UiEvent::ReturnToHome; }
CoordLog::~CoordLog() = default;

Engine::Task<void> CoordLog::OnOpen() { co_await CoordViewBase::OnOpen(); }

void CoordLog::Setup(bool isMulti, bool isCollab, std::int32_t count, GetSource source, OnBookmark bookmark) {
    getSource = std::move(source);
    onBookmark = std::move(bookmark);
    currentCategory = Coord::UiEvent::Log;
    rowCount = count;
    const Coord::UiEvent closeEvent = isMulti ? Coord::UiEvent::Close : Coord::UiEvent::ReturnToHome;
    for (Coord::UiEvent code : {Coord::UiEvent::Close, Coord::UiEvent::ReturnToHome})
        if (CoordUIEvent* button = FindEventButton(code)) button->SetEventType(closeEvent);
    backEvent = closeEvent;
    Record("Setup", isMulti, isCollab, count);
}

void CoordLog::UpdateData(std::int32_t count, bool moveTop) {
    isMoreLoading = false;
    rowCount = count;
    Record("UpdateData", count, moveTop);
}

void CoordLog::UpdateBookmarkCount(std::int32_t count, std::int32_t max) {
    Record("UpdateBookmarkCount", std::to_string(count) + "/" + std::to_string(max));
}

void CoordLog::OnChangeCategory(Coord::UiEvent tab) {
    currentCategory = tab;
    Record("OnChangeCategory", tab);
}

void CoordLog::PressTab(Coord::UiEvent tab) { uiEventSubject.OnNext(tab); }
void CoordLog::PressClose() { uiEventSubject.OnNext(backEvent); }
void CoordLog::PressCustom() { customSubject.OnNext(true); }
bool CoordLog::PressCell(std::int32_t row) {
    selectSubject.OnNext(row);
    return true;
}
bool CoordLog::PressBookmark(std::int32_t row, bool isOn) {
    if (!getSource || !onBookmark) return false;
    auto data = getSource(row);
    if (!data) return false;
    onBookmark(data->PostId, isOn);
    return true;
}
void CoordLog::ScrollTo(float) {}
void CoordLog::ScrollToRow(std::int32_t) {}
bool CoordLog::IsEmptyShown() const { return false; }
bool CoordLog::IsBookmarkEmptyShown() const { return false; }
bool CoordLog::IsPairNoteShown() const { return false; }
bool CoordLog::IsCustomEnabled() const { return rowCount > 0; }
std::string CoordLog::BookmarkCountLabel() const { return {}; }
std::optional<bool> CoordLog::CellBookmark(std::int32_t) const { return std::nullopt; }
std::optional<bool> CoordLog::CellSelected(std::int32_t) const { return std::nullopt; }
void CoordLog::SetEmptyState(std::int32_t) {}
void CoordLog::MoreLoadCheck() {}

}  // namespace Tamsine::UI
