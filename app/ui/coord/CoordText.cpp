#include "app/ui/coord/CoordText.h"

#include "app/coord/DecoItem.h"

namespace Tamsine::UI {

void CoordText::Setup(const Coord::DecoItem* decoration, bool hashTag) {
    const bool isHashTag = hashTag;
    this->isHashTag = hashTag;
    hashTagListActive = hashTag;
    decoType = isHashTag ? Coord::DecoType::HashTag : decoration ? decoration->DecoType : Coord::DecoType::Text;
    if (!decoration) {
        ChangeTextColor(Engine::Color::white(), Engine::Color{0, 0, 0, 0}, 0);
        SetText(isHashTag ? "#" : "");
        editTextFocused = true;
        return;
    }
    balloonKey = decoration->BalloonKey.value_or(std::string());
    isFlip = decoration->IsFlip;
    ChangeTextColor(decoration->TextColor, decoration->TextBgColor, static_cast<std::int32_t>(decoration->TextStampType));
    textSize = decoration->TextSize;
    textAlign = decoration->TextAlign;
    SetText(decoration->Value.value_or(std::string()));
    editTextFocused = true;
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
    if (isHashTag && text.starts_with('#')) hashTagTextSubject.OnNext(text);
}

void CoordText::PressCreate() {
    if (createEnabled && createInteractable) addTextSubject.OnNext(GetCoordTextParams());
}

void CoordText::PressOption(const std::string& frame) {
    shownFrame = shownFrame == frame ? std::string() : frame;
}

void CoordText::PressColor() {
    PressOption("color");
    colorSelectSubject.OnNext({shownFrame == "color", !balloonKey.empty()});
}

void CoordText::PressSize() {
    PressOption("size");
    sizeSelectSubject.OnNext(shownFrame == "size");
}

void CoordText::PressAlign() {
    PressOption("align");
    alignSelectSubject.OnNext(shownFrame == "align");
}

void CoordText::ReportKeyboardOpen() {
    editTextFocused = true;
    keyboardOpenSubject.OnNext({});
}

void CoordText::ReportKeyboardHeight(float pixels) {
    keyboardHeightSubject.OnNext(pixels);
    if (ignoreKeyboardHeight == 0) bottomHeight = pixels;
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
    ++ignoreKeyboardHeight;
    return Engine::Disposable::Create([ref = Engine::ObjectRef<CoordText>(this)] {
        if (CoordText* self = ref.Get()) --self->ignoreKeyboardHeight;
    });
}

Engine::Disposable CoordText::GetHideTextFieldScope() {
    editTextShown = false;
    return Engine::Disposable::Create([ref = Engine::ObjectRef<CoordText>(this)] {
        if (CoordText* self = ref.Get()) {
            self->editTextShown = true;
            self->editTextFocused = true;
        }
    });
}

void CoordTextColor::Setup(Engine::Color textColor, Engine::Color bgColor, bool isHideTab) {
    selectedText = textColor;
    selectedBg = bgColor;
    tabHidden = isHideTab;
}

std::vector<Engine::Color> CoordTextColor::TextColors() const { return {Engine::Color::white(), Engine::Color{0, 0, 0, 1}}; }

std::vector<Engine::Color> CoordTextColor::BgColors() const {
    return {Engine::Color{0, 0, 0, 0}, Engine::Color::white(), Engine::Color{0, 0, 0, 1}};
}

void CoordTextColor::TapTextColor(std::size_t index) {
    const auto colors = TextColors();
    if (index >= colors.size()) return;
    selectedText = colors[index];
    anyColorSelectedSubject.OnNext({});
}

void CoordTextColor::TapBgColor(std::size_t index) {
    const auto colors = BgColors();
    if (index >= colors.size()) return;
    selectedBg = colors[index];
    anyColorSelectedSubject.OnNext({});
}

void CoordTextOption::Setup(OptionType type, std::int32_t selectedIndex) {
    optionType = type;
    checkedIndex = selectedIndex;
}

void CoordTextOption::Tap(std::int32_t index) {
    checkedIndex = index;
    selectedSubject.OnNext({optionType, index});
}

std::string CoordTextOption::Title() const { return optionType == OptionType::TextSize ? "サイズ" : "配置"; }

}  // namespace Tamsine::UI
