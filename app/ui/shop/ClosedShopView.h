#pragma once

#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/shop/ClosedShopListItem.h"
#include "app/ui/shop/ClosedShopSortToggle.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"

namespace Engine {
class GameObject;
}

namespace Brivel::UI {
class LayoutGroup;
class LayoutGroupScrollRect;
}  // namespace Brivel::UI

namespace Tamsine::UI {

class ClosedShopSortTab;
class CommonHeader;

// The archive of ended shops: the sort toggles over a recycling list of rows. It only shows and
// emits; its user pages, sorts and opens the details. While its user loads a first page it shows
// nothing; once none has come, the none picture.
class ClosedShopView final : public AbstractSubLayer {
public:
    using GetSource = ClosedShopListItem::GetSource;
    using SortType = ClosedShopSortToggle::SortType;

    static constexpr const char* Title = "販売終了テーマ";

    // Set by the template.
    Engine::ObjectRef<CommonHeader> header;
    Engine::ObjectRef<ClosedShopSortTab> sortTab;
    Engine::ObjectRef<Brivel::UI::LayoutGroupScrollRect> scrollGroup;
    // The hidden sample row whose size the elements take; `listItemSource` makes the rows.
    Engine::ObjectRef<ClosedShopListItem> listItemPrefab;
    Engine::Template<ClosedShopListItem> listItemSource;
    // Shown while the archive has no row and no first page is loading.
    Engine::ObjectRef<Engine::GameObject> noneObject;

    ClosedShopView();
    ~ClosedShopView() override;

    // Shop ids of tapped rows.
    Engine::Rx::Observable<std::string> SelectObservable() const { return selectSubject; }
    // The sort tab's chosen orders; the one chosen at opening has gone out before anyone can
    // subscribe.
    Engine::Rx::Observable<SortType> SortTypeObs() const;

    // Binds the list; called once after opening.
    void Setup(GetSource source, int sourceCount);
    // Binds every row again for the new count.
    void UpdateCount(int sourceCount);
    // Whether a first page is being loaded (from opening until told otherwise).
    void SetFirstPageLoading(bool isLoading);
    bool IsFirstPageLoading() const { return firstPageLoading; }
    bool IsNoneShown() const;

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    ClosedShopListItem* Create();
    Brivel::UI::LayoutGroup* Group() const;
    void UpdateNone();

    GetSource getSource;
    int sourceCount = 0;
    bool firstPageLoading = true;
    Engine::Rx::Subject<std::string> selectSubject;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
