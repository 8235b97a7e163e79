#pragma once

#include <string>

#include "app/coord/view/ICoordPost.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The balloon picker ("UI/Coord/CoordBalloon", CoordBalloon 40): three tabs of balloon kinds; a
// tap reports the balloon's key and closes the picker.
class CoordBalloon final : public CoordViewBase, public ICoordBalloon {
public:
    Engine::Rx::Subject<std::string> selectedSubject;
    Engine::Rx::Observable<std::string> SelectedObs() override { return selectedSubject; }
};

}  // namespace Tamsine::UI
