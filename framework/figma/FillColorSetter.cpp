/*
 * Reads and writes the image's fill colour, looking the image up afresh on each call, so a missing
 * image yields a fallback or a skipped write.
 */
#include "framework/figma/FillColorSetter.h"

#include "engine/scene/GameObject.h"

namespace Brivel::Figma {

FigmaImage* FillColorSetter::image() const { return GetComponent<FigmaImage>(); }

Engine::Color FillColorSetter::GetValue() const {
    FigmaImage* target = image();
    return target ? target->FillColor() : Engine::Color::white();
}

void FillColorSetter::SetValue(const Engine::Color& value) {
    if (FigmaImage* target = image()) target->SetFillColor(value);
}

// Without an image this is false even for white, which GetValue reports then.
bool FillColorSetter::EqualsToCurrentValue(const Engine::Color& value) const {
    FigmaImage* target = image();
    if (!target) return false;
    const Engine::Color current = target->FillColor();
    return current.r == value.r && current.g == value.g && current.b == value.b && current.a == value.a;
}

}  // namespace Brivel::Figma
