#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "app/coord/view/ICoordText.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The text maker ("UI/Coord/CoordText", CoordText 57).
class CoordText final : public CoordViewBase, public ICoordText {
public:
    void Setup(const Coord::DecoItem* decoration, bool isHashTag) override;
    void ChangeTextColor(Engine::Color textColor, Engine::Color bgColor, std::int32_t textType) override;
    void SetTextSize(Coord::TextSize size) override;
    void SetTextAlign(HAlign align) override;
    void SetText(const std::string& value) override;
    CoordTextParams GetCoordTextParams() const override;
    void SetEditTextFocus(bool focus) override { Record("SetEditTextFocus", focus); }
    void ShowEditText(bool show) override { Record("ShowEditText", show); }
    void SetHashTagListRootActive(bool active) override { Record("SetHashTagListRootActive", active); }
    void UpdateList(const Rows& rows) override { Record("UpdateList", static_cast<std::int32_t>(rows.size())); }
    void ChangeBottomHeight(float height) override { Record("ChangeBottomHeight", height); }
    Engine::Disposable IgnoreKeyboardHeightObsScope() override;
    bool IsIgnoreKeyboardHeightObs() const override { return false; }
    void ResetColorOptionSelectFrame() override { Record("ResetColorOptionSelectFrame"); }
    void ForceRebuildLayout() override { Record("ForceRebuildLayout"); }
    void SetTextCreateEnabled(bool enabled) override { Record("SetTextCreateEnabled", enabled); }
    void SetTextCreateInteractable(bool interactable) override { Record("SetTextCreateInteractable", interactable); }
    Engine::Disposable GetHideTextFieldScope() override;

    Engine::Color SelectedTextColor() const override { return textColor; }
    Engine::Color SelectedTextBgColor() const override { return bgColor; }
    Coord::TextSize SelectedTextSize() const override { return textSize; }
    HAlign SelectedTextAlign() const override { return textAlign; }
    std::int32_t SelectTextType() const override { return textType; }

    Engine::Rx::Observable<CoordTextParams> AddTextObs() override { return addTextSubject; }
    Engine::Rx::Observable<std::string> HashTagTextChangedObservable() override { return hashTagTextSubject; }
    Engine::Rx::Observable<std::pair<bool, bool>> OnColorSelectObs() override { return colorSelectSubject; }
    Engine::Rx::Observable<bool> OnSizeSelectObs() override { return sizeSelectSubject; }
    Engine::Rx::Observable<bool> OnAlignSelectObs() override { return alignSelectSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnKeyboardOpenObs() override { return keyboardOpenSubject; }
    Engine::Rx::Observable<float> OnKeyboardHeightChangedObs() override { return keyboardHeightSubject; }

    const std::string& Text() const { return text; }

private:
    Engine::Rx::Subject<CoordTextParams> addTextSubject;
    Engine::Rx::Subject<std::string> hashTagTextSubject;
    Engine::Rx::Subject<std::pair<bool, bool>> colorSelectSubject;
    Engine::Rx::Subject<bool> sizeSelectSubject;
    Engine::Rx::Subject<bool> alignSelectSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> keyboardOpenSubject;
    Engine::Rx::Subject<float> keyboardHeightSubject;
    std::string text;
    Coord::DecoType decoType = Coord::DecoType::Text;
    std::string balloonKey;
    bool isFlip = false;
    Engine::Color textColor = Engine::Color::white();
    Engine::Color bgColor{0, 0, 0, 0};
    Coord::TextSize textSize = Coord::TextSize::S;
    HAlign textAlign = HAlign::Center;
    std::int32_t textType = 0;
};

// The text maker's colour panel ("UI/Coord/CoordTextColor", CoordTextColor 59).
class CoordTextColor final : public CoordViewBase, public ICoordTextColor {
public:
    void Setup(Engine::Color textColor, Engine::Color bgColor, bool isHideTab) override;
    Engine::Rx::Observable<Engine::Rx::Unit> AnyColorSelectedObs() override { return anyColorSelectedSubject; }
    Engine::Color TextColorRp() const override { return selectedText; }
    Engine::Color TextBgColorRp() const override { return selectedBg; }
    float RootScreenHeight() const override { return 420; }

private:
    Engine::Rx::Subject<Engine::Rx::Unit> anyColorSelectedSubject;
    Engine::Color selectedText = Engine::Color::white();
    Engine::Color selectedBg = Engine::Color::white();
};

// The text maker's size ("UI/Coord/CoordTextSize") or alignment ("UI/Coord/CoordTextAlign") panel.
class CoordTextOption final : public CoordViewBase, public ICoordTextOption {
public:
    void Setup(OptionType type, std::int32_t selectedIndex) override;
    Engine::Rx::Observable<std::pair<OptionType, std::int32_t>> SelectedObs() override { return selectedSubject; }
    float RootScreenHeight() const override { return 200; }

private:
    Engine::Rx::Subject<std::pair<OptionType, std::int32_t>> selectedSubject;
};

}  // namespace Tamsine::UI
