#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/shop.pb.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

class ExButton;

// One order of the closed shop archive: a button and the objects that mark it as chosen.
class ClosedShopSortToggle final : public Engine::MonoBehaviour {
public:
    using SortType = pb::GetClosedShopListRequest::SortType;

    // Set by the template.
    SortType sortType = pb::GetClosedShopListRequest::NONE;
    // Shown while the toggle is on.
    std::vector<Engine::ObjectRef<Engine::GameObject>> checkObjectList;
    Engine::ObjectRef<ExButton> button;

    ClosedShopSortToggle();
    ~ClosedShopSortToggle() override;

    // The toggle itself on each tap of its button.
    Engine::Rx::Observable<Engine::ObjectRef<ClosedShopSortToggle>> ClickObs();
    void SetCheck(bool isChecked);
    // Whether the first check object is itself active; false without one.
    bool IsChecked() const;
    SortType SelectType() const { return sortType; }
};

}  // namespace Tamsine::UI
