#pragma once

#include "app/coord/view/ICoordMenu.h"
#include "app/ui/coord/CoordViewBase.h"

namespace Engine {
class RawImage;
}

namespace Tamsine::UI {

// The editor's top menu ("UI/Coord/CoordMenu", CoordMenu 50). Its back button and the back key
// close it without a code.
class CoordMenu final : public CoordViewBase, public ICoordMenu {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::RawImage> picture;
    Engine::ObjectRef<ExTmpText> draftText;

    CoordMenu();
    ~CoordMenu() override;

    void Setup(bool isCollab, bool isRental, bool isMulti, const std::string& title,
               std::shared_ptr<Engine::Texture> texture, const std::vector<Coord::DecoItem>& decorations,
               std::int32_t draftCount) override;
    Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() override { return uiEventSubject; }
    void SetCloseBackButton(bool isClose) override { Record("SetCloseBackButton", isClose); }
};

}  // namespace Tamsine::UI
