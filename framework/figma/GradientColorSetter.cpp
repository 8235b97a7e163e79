/*
 * Passes a whole gradient between the palette side and the image, found anew on each call; writing
 * without an image does nothing.
 */
#include "framework/figma/GradientColorSetter.h"

#include "engine/scene/GameObject.h"

namespace Brivel::Figma {

FigmaImage* GradientColorSetter::image() const { return GetComponent<FigmaImage>(); }

Engine::Gradient GradientColorSetter::GetValue() const {
    FigmaImage* target = image();
    return target && target->FillGradient() ? *target->FillGradient() : Engine::Gradient();
}

void GradientColorSetter::SetValue(const Engine::Gradient& value) {
    if (FigmaImage* target = image()) target->SetFillGradient(value);
}

// A default gradient differs from an image without one, although GetValue returns just that
// default.
bool GradientColorSetter::EqualsToCurrentValue(const Engine::Gradient& value) const {
    FigmaImage* target = image();
    return target && target->FillGradient() && *target->FillGradient() == value;
}

}  // namespace Brivel::Figma
