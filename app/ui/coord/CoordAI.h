#pragma once

#include "app/coord/view/ICoordAI.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The random outfit suggestion panel ("UI/Coord/CoordAI", CoordAI 38). The back key sends the
// close button's code.
class CoordAI final : public CoordViewBase, public ICoordAI {
public:
    // Raised by the decorate and customise buttons.
    Engine::Rx::Subject<std::int32_t> selectSubject;
    Engine::Rx::Subject<std::int32_t> customSubject;

    CoordAI();
    ~CoordAI() override;

    void Setup(bool isMulti, SelectCallback onSelect, OnReload onReload) override;
    void Reload(const std::vector<std::shared_ptr<Coord::AIData>>& aiData) override;
    void ShowLoading() override { Record("ShowLoading"); }
    void OnSelect(std::int32_t index) override;
    Engine::Rect CustomButtonPos() const override;
    // The reload button.
    void PressReload();

    Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() override { return uiEventSubject; }
    Engine::Rx::Observable<std::int32_t> SelectObservable() override { return selectSubject; }
    Engine::Rx::Observable<std::int32_t> CustomObservable() override { return customSubject; }

    std::int32_t SelectedIndex() const { return selectedIndex; }

private:
    SelectCallback onSelect;
    OnReload onReload;
    std::int32_t selectedIndex = -1;
};

}  // namespace Tamsine::UI
