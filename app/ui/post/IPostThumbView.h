#pragma once

#include <string>

#include "engine/rx/Observable.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

// A post thumbnail grid as its presenter drives it.
class IPostThumbView {
public:
    virtual ~IPostThumbView() = default;

    // The grid's scene object.
    virtual Engine::GameObject* ViewGameObject() = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> BackObservable() const = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> HeaderSortObservable() const = 0;
    virtual void SetupHeaderOption(const std::string& title, const std::string& subText, bool useSort,
                                   bool isLightUi) = 0;
    virtual void Close(bool force) = 0;
    virtual void MoveFront() = 0;
    // Deactivated in place; it keeps its layer, scroll position and cells.
    virtual void TemporaryHidden() = 0;
    // Whether the grid had been hidden (it is shown again then).
    virtual bool TemporaryShow() = 0;
};

}  // namespace Tamsine::UI
