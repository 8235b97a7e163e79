#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/coord/view/ICoordPost.h"
#include "app/ui/coord/CoordBalloonItems.h"
#include "app/ui/coord/CoordViewBase.h"
#include "app/ui/widget/SpriteHolders.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The balloon picker ("UI/Coord/CoordBalloon", CoordBalloon 40): three tabs of balloon kinds; a
// tap reports the balloon's key and closes the picker. It opens on Simple every time; the back key
// closes it without a choice.
class CoordBalloon final : public CoordViewBase, public ICoordBalloon {
public:
    using Collection = CoordBalloonScrollView::Collection;

    // Set by the template.
    Engine::ObjectRef<CoordBalloonTab> simpleTab;
    Engine::ObjectRef<CoordBalloonTab> mangaTab;
    Engine::ObjectRef<CoordBalloonTab> accessoryTab;
    Engine::ObjectRef<CoordBalloonScrollView> balloonList;
    std::shared_ptr<const BalloonSpriteHolder> spriteHolder;

    Engine::Rx::Subject<std::string> selectedSubject;
    Engine::Rx::Observable<std::string> SelectedObs() override { return selectedSubject; }

    // Registers the picker's template at its path unless something registered one there before.
    static void RegisterTemplate();

    // ---- what the picker shows, and finger entry points for tests and the probe
    BalloonType CurrentTabType() const { return currentTabType.Value(); }
    CoordBalloonTab* Tab(BalloonType type) const;
    // The list's rows as loaded.
    const Collection& CurrentData() const { return currentData; }
    // Presses the tab's button.
    void TapTab(BalloonType type);
    // Opens the key's tab, scrolls its row into view and presses its cell's button; false when the
    // table has no such balloon or its cell is not shown.
    bool TapBalloon(std::string_view key);

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    void LoadBalloonData(BalloonType type);
    void OnSelected(const std::string& key);

    Collection currentData;
    Engine::Rx::ReactiveProperty<BalloonType> currentTabType{BalloonType::Simple};
    std::uint64_t index = 0;
    bool chosen = false;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
