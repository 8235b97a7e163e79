#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/coord/UiEvent.h"
#include "engine/core/Rect.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"

namespace Tamsine::Coord {
struct AIData;
}

namespace Tamsine::UI {

// The random outfit suggestion panel.
class ICoordAI {
public:
    using SelectCallback = std::function<void(std::int32_t index)>;
    using OnReload = std::function<void()>;

    virtual ~ICoordAI() = default;

    // The close button carries Close in a post of several pictures, ReturnToHome otherwise; the
    // back key sends the close button's code.
    virtual void Setup(bool isMulti, SelectCallback onSelect, OnReload onReload) = 0;
    // Each suggestion's picture; its loading mark goes.
    virtual void Reload(const std::vector<std::shared_ptr<Coord::AIData>>& aiData) = 0;
    virtual void ShowLoading() = 0;
    // Calls onSelect and moves the select frame onto that slot.
    virtual void OnSelect(std::int32_t index) = 0;
    // The customise button's rectangle.
    virtual Engine::Rect CustomButtonPos() const = 0;

    virtual Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() = 0;
    // The decorate button: the selected slot.
    virtual Engine::Rx::Observable<std::int32_t> SelectObservable() = 0;
    // The customise button: the selected slot.
    virtual Engine::Rx::Observable<std::int32_t> CustomObservable() = 0;
};

}  // namespace Tamsine::UI
