#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/DecoItem.h"
#include "app/coord/UiEvent.h"
#include "engine/rx/Observable.h"

namespace Engine {
class Texture;
}

namespace Tamsine::UI {

// The editor's top menu.
class ICoordMenu {
public:
    virtual ~ICoordMenu() = default;

    // The suggestion and past-post buttons are hidden for a rental post, the drafts button in a
    // post of several pictures; the drafts button reads "下書き({0})".
    virtual void Setup(bool isCollab, bool isRental, bool isMulti, const std::string& title,
                       std::shared_ptr<Engine::Texture> picture, const std::vector<Coord::DecoItem>& decorations,
                       std::int32_t draftCount) = 0;
    virtual Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() = 0;
    // The close button in place of the back button.
    virtual void SetCloseBackButton(bool isClose) = 0;
};

}  // namespace Tamsine::UI
