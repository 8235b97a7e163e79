#include "app/ui/coord/CoordLog.h"

#include <string>
#include <utility>

#include "app/ui/coord/CoordUIEvent.h"

namespace Tamsine::UI {

CoordLog::CoordLog() { backEvent = Coord::UiEvent::ReturnToHome; }
CoordLog::~CoordLog() = default;

void CoordLog::Setup(bool isMulti, bool isCollab, std::int32_t count, GetSource source, OnBookmark bookmark) {
    getSource = std::move(source);
    onBookmark = std::move(bookmark);
    currentTab = Coord::UiEvent::Log;
    const Coord::UiEvent closeEvent = isMulti ? Coord::UiEvent::Close : Coord::UiEvent::ReturnToHome;
    for (Coord::UiEvent code : {Coord::UiEvent::Close, Coord::UiEvent::ReturnToHome})
        if (CoordUIEvent* button = FindEventButton(code)) button->SetEventType(closeEvent);
    backEvent = closeEvent;
    Record("Setup", isMulti, isCollab, count);
}

void CoordLog::UpdateBookmarkCount(std::int32_t count, std::int32_t max) {
    Record("UpdateBookmarkCount", std::to_string(count) + "/" + std::to_string(max));
}

void CoordLog::OnChangeCategory(Coord::UiEvent tab) {
    currentTab = tab;
    Record("OnChangeCategory", tab);
}

}  // namespace Tamsine::UI
