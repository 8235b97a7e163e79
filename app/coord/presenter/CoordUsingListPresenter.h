#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/coord/presenter/CoordUsingListModel.h"
#include "app/define/LayerType.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine::CoordUsingList {

// Opens the items-used-in-this-post view from its model. This form keeps the requests; the view
// comes with its own work.
class CoordUsingListPresenter {
public:
    struct OpenRequest {
        bool canGotoShop = false;
        LayerType layer = LayerType::Front;
    };

    explicit CoordUsingListPresenter(CoordUsingListModel& model) : model(model) {}

    Engine::Task<void> OpenAsync(bool canGotoShop, LayerType layer, Engine::CancellationToken cancellationToken = {});

    const std::vector<OpenRequest>& OpenRequests() const { return openRequests; }
    CoordUsingListModel& Model() { return model; }

private:
    CoordUsingListModel& model;
    std::vector<OpenRequest> openRequests;
};

}  // namespace Tamsine::CoordUsingList
