/*
 * Shows a user's text on a plate and picks both colours together, from the style or from the
 * custom pair. Label and plate are checked separately, so a sticker lacking one still sets up the
 * other.
 */
#include "app/ui/deco/TextStamp.h"

#include <optional>

#include "app/ui/deco/Balloon.h"
#include "app/ui/widget/ExImage.h"
#include "engine/core/Utf16.h"
#include "framework/ui/NativeText.h"

namespace Tamsine {

namespace {

const Engine::Color WhiteOfStamp{1, 1, 1, 1};
const Engine::Color BlackOfStamp{0, 0, 0, 1};
const Engine::Color ClearOfStamp{0, 0, 0, 0};

// A value outside the four styles gives no colour, and Setup then leaves the label as it was.
std::optional<Engine::Color> StyleTextColorOfStamp(TextStampType type) {
    switch (type) {
    case TextStampType::White:
    case TextStampType::WhiteWithBg:
        return WhiteOfStamp;
    case TextStampType::Black:
    case TextStampType::BlackWithBg:
        return BlackOfStamp;
    }
    return std::nullopt;
}

// The plate takes the opposite colour to the text, so WhiteWithBg is white on black. Styles
// without a plate make it fully transparent rather than hiding the object.
std::optional<Engine::Color> StylePlateColorOfStamp(TextStampType type) {
    switch (type) {
    case TextStampType::White:
    case TextStampType::Black:
        return ClearOfStamp;
    case TextStampType::BlackWithBg:
        return WhiteOfStamp;
    case TextStampType::WhiteWithBg:
        return BlackOfStamp;
    }
    return std::nullopt;
}

}  // namespace

void TextStamp::Setup(TextStampType type, const std::string& value, Engine::Color customTextColor,
                      Engine::Color customBgTextColor) {
    Brivel::UI::NativeText* label = text.Get();
    UI::ExImage* plate = background.Get();
    if (label) {
        // Users write these words; tags in them are text.
        label->SetSupportRichText(false);
        label->SetText(Engine::CutAt16(value, MaxDrawnTextLength));
    }
    std::optional<Engine::Color> textColor = StyleTextColorOfStamp(type);
    std::optional<Engine::Color> plateColor = StylePlateColorOfStamp(type);
    // Both colours are replaced at once, so a style's plate is never mixed with a custom text
    // colour. This also colours a sticker whose style is unknown.
    if (Balloon::IsCustomColor(customTextColor)) {
        textColor = customTextColor;
        plateColor = customBgTextColor;
    }
    if (label && textColor) label->SetColor(*textColor);
    if (plate && plateColor) plate->SetColor(*plateColor);
}

}  // namespace Tamsine
