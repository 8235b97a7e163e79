#pragma once

#include "app/coord/view/ICoordLog.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The past-posts panel ("UI/Coord/CoordLog", CoordLog 49). The back key sends the close
// button's code.
class CoordLog final : public CoordViewBase, public ICoordLog {
public:
    // Raised by the cells, the customise button and the list's end.
    Engine::Rx::Subject<std::int32_t> selectSubject;
    Engine::Rx::Subject<bool> customSubject;
    Engine::Rx::Subject<Coord::UiEvent> moreLoadSubject;

    CoordLog();
    ~CoordLog() override;

    void Setup(bool isMulti, bool isCollab, std::int32_t count, GetSource getSource, OnBookmark onBookmark) override;
    void UpdateData(std::int32_t count, bool moveTop) override { Record("UpdateData", count, moveTop); }
    void UpdateBookmarkCount(std::int32_t count, std::int32_t max) override;
    void OnChangeCategory(Coord::UiEvent tab) override;

    Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() override { return uiEventSubject; }
    Engine::Rx::Observable<std::int32_t> SelectObservable() override { return selectSubject; }
    Engine::Rx::Observable<bool> CustomObservable() override { return customSubject; }
    Engine::Rx::Observable<Coord::UiEvent> MoreLoadObservable() override { return moreLoadSubject; }

    Coord::UiEvent CurrentTab() const { return currentTab; }

private:
    GetSource getSource;
    OnBookmark onBookmark;
    Coord::UiEvent currentTab = Coord::UiEvent::Log;
};

}  // namespace Tamsine::UI
