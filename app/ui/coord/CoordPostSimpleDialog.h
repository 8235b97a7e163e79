#pragma once

#include "app/coord/view/ICoordPost.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The permissions of an existing post ("UI/Coord/CoordPostSimpleDialog", CoordPostSimpleDialog 55).
class CoordPostSimpleDialog final : public CoordViewBase, public ICoordPostSimpleDialog {
public:
    void ShowSetting(pb::MixMashUpPublishOption::Enum switchOption, pb::MixMashUpPublishOption::Enum mixOption) override {
        Record("ShowSetting", static_cast<int>(switchOption), static_cast<int>(mixOption));
    }
    // The labels shown.
    std::string SwitchLabel() const { return {}; }
    std::string PairLabel() const { return {}; }
};

}  // namespace Tamsine::UI
