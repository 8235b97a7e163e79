#pragma once

#include "app/coord/view/ICoordPost.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The switch and mix settings ("UI/Coord/CoordPostSetting", CoordPostSetting 54).
class CoordPostSetting final : public CoordViewBase, public ICoordPostSetting {
public:
    Engine::Rx::Subject<PostSettingData> okSubject;
    void Setup(const PostSettingData& setting, bool isTwin) override { Record("Setup", isTwin); }
    Engine::Rx::Observable<PostSettingData> OkObservable() override { return okSubject; }
};

}  // namespace Tamsine::UI
