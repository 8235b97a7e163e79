#include "app/ui/coord/CoordText.h"

#include "app/coord/DecoItem.h"

namespace Tamsine::UI {

void CoordText::Setup(const Coord::DecoItem* decoration, bool isHashTag) {
    Record("Setup", decoration != nullptr, isHashTag);
    decoType = isHashTag ? Coord::DecoType::HashTag : decoration ? decoration->DecoType : Coord::DecoType::Text;
    if (!decoration) {
        ChangeTextColor(Engine::Color::white(), Engine::Color{0, 0, 0, 0}, 0);
        SetText(isHashTag ? "#" : "");
        return;
    }
    balloonKey = decoration->BalloonKey.value_or(std::string());
    isFlip = decoration->IsFlip;
    ChangeTextColor(decoration->TextColor, decoration->TextBgColor, static_cast<std::int32_t>(decoration->TextStampType));
    textSize = decoration->TextSize;
    textAlign = decoration->TextAlign;
    SetText(decoration->Value.value_or(std::string()));
}

void CoordText::ChangeTextColor(Engine::Color text, Engine::Color background, std::int32_t type) {
    textColor = text;
    bgColor = background;
    textType = type;
    Record("ChangeTextColor", type);
}

void CoordText::SetTextSize(Coord::TextSize size) {
    textSize = size;
    Record("SetTextSize", size);
}

void CoordText::SetTextAlign(HAlign align) {
    textAlign = align;
    Record("SetTextAlign", static_cast<std::int32_t>(align));
}

void CoordText::SetText(const std::string& value) {
    text = value;
    Record("SetText", value);
}

CoordTextParams CoordText::GetCoordTextParams() const {
    CoordTextParams params;
    params.DecoType = decoType;
    params.TextType = textType;
    params.BalloonKey = balloonKey;
    params.Text = text;
    params.TextColor = textColor;
    params.TextBgColor = bgColor;
    params.TextSize = textSize;
    params.TextAlign = textAlign;
    params.IsFlip = isFlip;
    return params;
}

Engine::Disposable CoordText::IgnoreKeyboardHeightObsScope() {
    Record("IgnoreKeyboardHeightObsScope");
    return Engine::Disposable::Empty();
}

Engine::Disposable CoordText::GetHideTextFieldScope() {
    Record("GetHideTextFieldScope");
    return Engine::Disposable::Empty();
}

void CoordTextColor::Setup(Engine::Color textColor, Engine::Color bgColor, bool isHideTab) {
    Record("Setup", isHideTab);
    selectedText = textColor;
    selectedBg = bgColor;
}

void CoordTextOption::Setup(OptionType type, std::int32_t selectedIndex) {
    Record("Setup", static_cast<std::int32_t>(type), selectedIndex);
}

}  // namespace Tamsine::UI
