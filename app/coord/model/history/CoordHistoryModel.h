#pragma once

#include "app/coord/CoordHistory.h"
#include "app/coord/Define.h"
#include "app/coord/model/history/AbstractHistoryModel.h"

namespace Tamsine::Coord {

// The item history: what was put on or taken off the current avatar and what entered or left
// the room.
class CoordHistoryModel : public AbstractHistoryModel<CoordHistory> {
public:
    CoordHistoryModel() : AbstractHistoryModel<CoordHistory>(Define::MaxHistoryNum) {}
};

}  // namespace Tamsine::Coord
