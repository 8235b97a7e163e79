#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/Gradient.h"

namespace Engine {

// A component that keeps one value of another component in step with an entry of the active
// colour palette (ColorPaletteStore). While it is enabled, every value the store publishes for its
// palette id is pushed in with SetValue, unless EqualsToCurrentValue says it is already there.
// Subclasses bind it to their component.
template <class T>
class PaletteSynchronizer : public MonoBehaviour {
public:
    const std::string& paletteId() const { return paletteId_; }
    // Follows the new entry at once when enabled.
    void SetPaletteId(std::string id) {
        paletteId_ = std::move(id);
        if (isActiveAndEnabled()) Follow();
    }

    virtual T GetValue() const = 0;
    virtual void SetValue(const T& value) = 0;
    virtual bool EqualsToCurrentValue(const T& value) const = 0;

protected:
    void OnEnable() override { Follow(); }
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    void Follow();
    void Stop() {
        subscription_.Dispose();
        subscription_ = Disposable();
    }

    std::string paletteId_;
    Disposable subscription_;
};

using ColorSynchronizer = PaletteSynchronizer<Color>;
using GradientSynchronizer = PaletteSynchronizer<Gradient>;

extern template class PaletteSynchronizer<Color>;
extern template class PaletteSynchronizer<Gradient>;

}  // namespace Engine
