/*
 * Links a component to the palette entry of its id, with the value type choosing the colour or
 * gradient stream.
 */
#include "engine/ui/PaletteSynchronizer.h"

#include "engine/ui/ColorPaletteStore.h"

namespace Engine {

namespace {

// The pointer is never read; its type selects the overload.
Rx::Observable<Color> ObservePaletteValue(const std::string& id, const Color*) {
    return ColorPaletteStore::ObserveColor(id);
}

Rx::Observable<Gradient> ObservePaletteValue(const std::string& id, const Gradient*) {
    return ColorPaletteStore::ObserveGradient(id);
}

}  // namespace

template <class T>
void PaletteSynchronizer<T>::Follow() {
    // Comes before the empty check, so clearing the id also ends the old subscription.
    Stop();
    if (paletteId_.empty()) return;
    subscription_ = ObservePaletteValue(paletteId_, static_cast<const T*>(nullptr)).Subscribe([this](const T& value) {
        if (!EqualsToCurrentValue(value)) SetValue(value);
    });
}

template class PaletteSynchronizer<Color>;
template class PaletteSynchronizer<Gradient>;

}  // namespace Engine
