#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/coord/view/ICoordLog.h"
#include "app/ui/coord/CoordLogItem.h"
#include "app/ui/coord/CoordViewBase.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"

namespace Engine {
class GameObject;
}

namespace Brivel::UI {
class IListItem;
class LayoutGroup;
class LayoutGroupScrollRect;
}  // namespace Brivel::UI

namespace Tamsine::UI {

class CoordUIEvent;
class ExButton;
class ExTmpText;

// The past-posts panel ("UI/Coord/CoordLog", CoordLog 49): two tabs (Log, Bookmark), a recycling
// list of post pictures with bookmark toggles and the selection frame, the bookmark counter, the
// empty notes and the customise button. The back key sends the close button's code.
class CoordLog final : public CoordViewBase, public ICoordLog {
public:
    // Set by the template. `itemPrefab` is the hidden sample cell whose laid-out size the rows
    // take; `itemSource` makes the cells.
    Engine::ObjectRef<CoordUIEvent> closeButton;
    Engine::ObjectRef<Brivel::UI::LayoutGroupScrollRect> scrollGroup;
    Engine::ObjectRef<CoordLogItem> itemPrefab;
    Engine::Template<CoordLogItem> itemSource;
    Engine::ObjectRef<ExTmpText> bookmarkCountText;
    Engine::ObjectRef<Engine::GameObject> pairSwitchDesc;
    Engine::ObjectRef<Engine::GameObject> none;
    Engine::ObjectRef<Engine::GameObject> noneBookmark;
    Engine::ObjectRef<ExButton> customBtn;
    // The chosen tab's colour and the other's.
    PaletteColorProperty blackPalette;
    PaletteColorProperty grayPalette;

    // Raised by the cells, the customise button and the list's end.
    Engine::Rx::Subject<std::int32_t> selectSubject;
    Engine::Rx::Subject<bool> customSubject;
    Engine::Rx::Subject<Coord::UiEvent> moreLoadSubject;

    CoordLog();
    ~CoordLog() override;

    // The built-in template at "UI/Coord/CoordLog", unless one is registered there already.
    static void RegisterTemplate();

    void Setup(bool isMulti, bool isCollab, std::int32_t count, GetSource getSource, OnBookmark onBookmark) override;
    void UpdateData(std::int32_t count, bool moveTop) override;
    void UpdateBookmarkCount(std::int32_t count, std::int32_t max) override;
    void OnChangeCategory(Coord::UiEvent tab) override;

    Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() override { return uiEventSubject; }
    Engine::Rx::Observable<std::int32_t> SelectObservable() override { return selectSubject; }
    Engine::Rx::Observable<bool> CustomObservable() override { return customSubject; }
    Engine::Rx::Observable<Coord::UiEvent> MoreLoadObservable() override { return moreLoadSubject; }

    // Fingers for tests and the probe: each drives the real button, toggle or scroll view.
    void PressTab(Coord::UiEvent tab);
    void PressClose();
    void PressCustom();
    // The cell bound to that row; false when no visible cell shows it.
    bool PressCell(std::int32_t row);
    bool PressBookmark(std::int32_t row, bool isOn);
    // The scroll view's vertical position, 1 the top and 0 the end.
    void ScrollTo(float normalizedY);
    // Scrolls until the row's cell is in view.
    void ScrollToRow(std::int32_t row);

    Coord::UiEvent CurrentTab() const { return currentCategory; }
    std::int32_t RowCount() const { return rowCount; }
    bool IsMoreLoading() const { return isMoreLoading; }
    bool IsEmptyShown() const;
    bool IsBookmarkEmptyShown() const;
    bool IsPairNoteShown() const;
    bool IsCustomEnabled() const;
    std::string BookmarkCountLabel() const;
    // The toggle and frame of the cell bound to that row; none when no visible cell shows it.
    std::optional<bool> CellBookmark(std::int32_t row) const;
    std::optional<bool> CellSelected(std::int32_t row) const;

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    void SetEmptyState(std::int32_t count);
    void MoreLoadCheck();
    Brivel::UI::IListItem* CreateItem();
    Brivel::UI::LayoutGroup* Group() const;
    // The visible cell bound to that row, or null.
    CoordLogItem* CellOf(std::int32_t row) const;

    GetSource getSource;
    OnBookmark onBookmark;
    Coord::UiEvent currentCategory = Coord::UiEvent::Log;
    std::int32_t rowCount = 0;
    bool isMoreLoading = false;
    bool listInitialized = false;
    // The customise button's and the scroll view's listeners, removed when the panel goes.
    Engine::CompositeDisposable wiring;
};

}  // namespace Tamsine::UI
