#include "app/ui/coord/CoordText.h"

#include "app/coord/DecoItem.h"
#include "app/ui/widget/ExTmpText.h"

namespace Tamsine::UI {

void CoordText::Setup(const Coord::DecoItem* decoration, bool isHashTag) {
    Record("Setup", decoration != nullptr, isHashTag);
    if (!decoration) {
        textColor = Engine::Color::white();
        bgColor = Engine::Color{0, 0, 0, 0};
        textType = TextStampType::White;
        SetText(isHashTag ? "#" : "");
    }
}

void CoordText::ChangeTextColor(Engine::Color text, Engine::Color background, TextStampType style) {
    textColor = text;
    bgColor = background;
    textType = style;
    Record("ChangeTextColor", style);
}

void CoordText::SetTextSize(Coord::TextSize size) {
    textSize = size;
    Record("SetTextSize", size);
}

void CoordText::SetTextAlign(Engine::TextAnchor align) {
    textAlign = align;
    Record("SetTextAlign", align);
}

void CoordText::SetText(const std::string& value) {
    text = value;
    Record("SetText", value);
    if (ExTmpText* title = titleText.Get()) title->SetText(value.empty() ? "CoordText" : value);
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
    textColorSubject.OnNext(textColor);
    textBgColorSubject.OnNext(bgColor);
}

void CoordTextOption::Setup(OptionType type, std::int32_t selectedIndex) {
    Record("Setup", static_cast<std::int32_t>(type), selectedIndex);
}

}  // namespace Tamsine::UI
