/*
 * Keeps one frame-update subscription per pressed pointer id in emissions_, all feeding the same
 * tapping stream, so two held fingers give two emissions a frame. Release and exit share End, and
 * whatever is still held stops on destruction.
 */
#include "app/ui/control/TappingDetector.h"

#include <utility>

#include "engine/rx/TimeOperators.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine::UI {

TappingDetector::TappingDetector() = default;

TappingDetector::~TappingDetector() {
    for (auto& [id, emission] : emissions_) emission.Dispose();
}

void TappingDetector::OnPointerDown(Engine::PointerEventData& eventData) {
    tapStart_.OnNext({});
    Engine::Disposable emission = Engine::Rx::EveryUpdate().Subscribe([this](std::int64_t) { tapping_.OnNext({}); });
    // A press of a finger already held (a lost release) replaces its emission.
    if (auto held = emissions_.find(eventData.pointerId()); held != emissions_.end()) held->second.Dispose();
    emissions_[eventData.pointerId()] = std::move(emission);
}

void TappingDetector::OnPointerUp(Engine::PointerEventData& eventData) { End(eventData.pointerId()); }

void TappingDetector::OnPointerExit(Engine::PointerEventData& eventData) { End(eventData.pointerId()); }

void TappingDetector::End(int pointerId) {
    if (auto held = emissions_.find(pointerId); held != emissions_.end()) {
        // The entry leaves the map before it is disposed and before tap end goes out, so a
        // listener that comes back into this object finds the finger already gone.
        Engine::Disposable emission = std::move(held->second);
        emissions_.erase(held);
        emission.Dispose();
    }
    tapEnd_.OnNext({});
}

void TappingDetector::OnDestroy() {
    // Emissions stop here without a tap end. Emptying the map leaves the destructor nothing to
    // dispose a second time.
    std::map<int, Engine::Disposable> emissions = std::move(emissions_);
    emissions_.clear();
    for (auto& [id, emission] : emissions) emission.Dispose();
}

}  // namespace Tamsine::UI
