#pragma once

#include "app/savedata/draft/CoordPostSettingAccessor.h"
#include "app/savedata/draft/CoordResetItemAccessor.h"
#include "app/savedata/draft/CoordResetStateAccessor.h"

namespace Tamsine::SaveData {

// The outfit editor's setting stores; made on first request, like every typed accessor.
class ICoordSettingAccessor {
public:
    virtual ~ICoordSettingAccessor() = default;

    virtual Coord::CoordResetItemAccessor& CoordResetItemAccessor() = 0;
    virtual Coord::CoordResetStateAccessor& CoordResetStateAccessor() = 0;
    virtual SaveData::CoordPostSettingAccessor& CoordPostSettingAccessor() = 0;
};

}  // namespace Tamsine::SaveData
