#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/coord/CoordListItem.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "framework/ui/LayoutGroupScrollRect.h"

namespace Tamsine::UI {

// The outfit item grid: a recycling grid over the presenter's element getter, with cells only for
// the rows in view. There is no paging; the presenter passes the whole list's length.
class CoordListLayout : public Brivel::UI::LayoutGroupScrollRect {
public:
    // A category's list never binds more records than this.
    static constexpr std::int32_t MaxElementCount = 5000;

    // Set by the template.
    Engine::Template<CoordListItem> itemPrefab;

    CoordListLayout();
    ~CoordListLayout() override;

    Engine::Rx::Observable<std::pair<std::string, bool>> OnSelectObservable() const { return selectSubject; }
    Engine::Rx::Observable<std::string> OnViewItemObservable() const { return viewItemSubject; }

    void SetFunc(CoordListItem::GetElement getElement);
    // The first call lays the grid out; later ones rebind every visible cell. A negative position
    // keeps the scroll.
    void UpdateList(std::int32_t count, float scrollPos);
    // 1 at the top, 0 at the bottom.
    float GetScrollPos();
    void SetScrollPos(float scrollPos);
    float Height();
    // The cell factory the layout group calls.
    CoordListItem* Create();

    bool Initialized() const { return initialized; }
    // The bound cells in view, by ascending index.
    std::vector<CoordListItem*> VisibleCells();
    // Every cell made so far, pooled ones included.
    std::int32_t CreatedCount() const { return createdCount; }
    std::int32_t ElementCount();

protected:
    void OnDestroy() override;

private:
    bool initialized = false;
    CoordListItem::GetElement getElement;
    Engine::Rx::Subject<std::pair<std::string, bool>> selectSubject;
    Engine::Rx::Subject<std::string> viewItemSubject;
    Engine::CompositeDisposable cellSubscriptions;
    std::int32_t createdCount = 0;
};

}  // namespace Tamsine::UI
