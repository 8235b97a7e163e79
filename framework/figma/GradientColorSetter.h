#pragma once

#include <tuple>

#include "engine/ui/Gradient.h"
#include "engine/ui/PaletteSynchronizer.h"
#include "framework/figma/FigmaImage.h"

namespace Brivel::Figma {

// Keeps the fill gradient of the FigmaImage on its object in step with a palette gradient.
class GradientColorSetter : public Engine::GradientSynchronizer {
public:
    using RequiredComponents = std::tuple<FigmaImage>;

    // A new (white) gradient when the image has none or is gone.
    Engine::Gradient GetValue() const override;
    void SetValue(const Engine::Gradient& value) override;
    // The gradients' own equality; never equal while the image has none.
    bool EqualsToCurrentValue(const Engine::Gradient& value) const override;

private:
    FigmaImage* image() const;
};

}  // namespace Brivel::Figma
