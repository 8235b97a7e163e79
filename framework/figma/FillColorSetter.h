#pragma once

#include <tuple>

#include "engine/core/Color.h"
#include "engine/ui/PaletteSynchronizer.h"
#include "framework/figma/FigmaImage.h"

namespace Brivel::Figma {

// Keeps the fill colour of the FigmaImage on its object in step with a palette colour.
class FillColorSetter : public Engine::ColorSynchronizer {
public:
    using RequiredComponents = std::tuple<FigmaImage>;

    // White when the image is gone.
    Engine::Color GetValue() const override;
    void SetValue(const Engine::Color& value) override;
    // Every component exactly equal.
    bool EqualsToCurrentValue(const Engine::Color& value) const override;

private:
    FigmaImage* image() const;
};

}  // namespace Brivel::Figma
