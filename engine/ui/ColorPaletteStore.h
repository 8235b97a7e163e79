#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/rx/Observable.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/Gradient.h"

namespace Engine {

// The app's one active colour palette. Components follow its entries through synchronisers
// (ColorSynchronizer, GradientSynchronizer), into which it pushes each entry's value whenever
// the active palette or the entry changes. Main thread; the engine's shutdown forgets the
// active palette.
class ColorPaletteStore {
public:
    // Null until one is set.
    static std::shared_ptr<ColorPalette> ActivePalette();
    // Null clears it; synchronisers keep the values they have.
    static void SetActivePalette(std::shared_ptr<ColorPalette> palette);
    // Loads the palette resource of that name and makes it active; false (logged) when it cannot.
    static bool SetActivePalette(std::string_view name);

    // The entry of the active palette; nothing without one, or when it has no such entry.
    static std::optional<Color> GetColor(std::string_view id);
    static std::optional<Gradient> GetGradient(std::string_view id);

    // The entry's value now (when there is one) and each time it changes: by a change of the
    // active palette, or of the entry in it. Nothing is published while the entry is missing.
    static Rx::Observable<Color> ObserveColor(std::string id);
    static Rx::Observable<Gradient> ObserveGradient(std::string id);
    // The active palette, now and at each change.
    static Rx::Observable<std::shared_ptr<ColorPalette>> ActivePaletteObservable();
};

}  // namespace Engine
