#include "app/fan/FanDataModel.h"

// Interface placeholder: the rows land with the model.

namespace Tamsine::Fan {

FanDataModel::FanDataModel() = default;
FanDataModel::~FanDataModel() { *alive = false; }
void FanDataModel::FillMembers(RowCollection&, const pb::FanclubListInfoList*, bool) {}
void FanDataModel::FillRequests(const pb::FanclubListInfoList*) {}
void FanDataModel::AddLoading(RowCollection&) {}
void FanDataModel::RemoveLoading(RowCollection&) {}
void FanDataModel::Clear() {}

}  // namespace Tamsine::Fan
