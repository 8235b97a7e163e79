#pragma once

#include "app/savedata/draft/PostDraftAccessor.h"
#include "app/savedata/draft/PostTempDraftAccessor.h"
#include "app/savedata/draft/RentalPostTempDraftAccessor.h"

namespace Tamsine::SaveData {

// The outfit editor's draft stores; made on first request, like every typed accessor.
class ICoordDraftAccessor {
public:
    virtual ~ICoordDraftAccessor() = default;

    virtual SaveData::PostTempDraftAccessor& PostTempDraftAccessor() = 0;
    virtual SaveData::RentalPostTempDraftAccessor& RentalPostTempDraftAccessor() = 0;
    virtual SaveData::PostDraftAccessor& PostDraftAccessor() = 0;
};

}  // namespace Tamsine::SaveData
