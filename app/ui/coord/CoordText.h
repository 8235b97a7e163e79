#pragma once

#include "app/coord/view/ICoordText.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The text maker ("UI/Coord/CoordText", CoordText 55).
class CoordText final : public CoordViewBase, public ICoordText {
public:
    // Raised by the maker's controls.
    Engine::Rx::Subject<std::shared_ptr<Coord::CoordTextParams>> createSubject;
    Engine::Rx::Subject<std::string> hashTagTextSubject;
    Engine::Rx::Subject<std::pair<bool, bool>> colorButtonSubject;
    Engine::Rx::Subject<bool> sizeButtonSubject;
    Engine::Rx::Subject<bool> alignButtonSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> keyboardOpenSubject;
    Engine::Rx::Subject<float> keyboardHeightSubject;

    void Setup(const Coord::DecoItem* decoration, bool isHashTag) override;
    void ChangeTextColor(Engine::Color textColor, Engine::Color bgColor, TextStampType style) override;
    void SetTextSize(Coord::TextSize size) override;
    void SetTextAlign(Engine::TextAnchor align) override;
    void SetText(const std::string& value) override;
    void SetEditTextFocus(bool focus) override { Record("SetEditTextFocus", focus); }
    void ShowEditText(bool show) override { Record("ShowEditText", show); }
    void SetHashTagListRootActive(bool active) override { Record("SetHashTagListRootActive", active); }
    void ChangeBottomHeight(float height) override { Record("ChangeBottomHeight", height); }
    Engine::Disposable IgnoreKeyboardHeightObsScope() override;
    void ResetColorOptionSelectFrame() override { Record("ResetColorOptionSelectFrame"); }
    void ForceRebuildLayout() override { Record("ForceRebuildLayout"); }
    void SetTextCreateEnabled(bool enabled) override { Record("SetTextCreateEnabled", enabled); }
    void SetTextCreateInteractable(bool interactable) override { Record("SetTextCreateInteractable", interactable); }
    Engine::Disposable GetHideTextFieldScope() override;

    Engine::Color SelectedTextColor() const override { return textColor; }
    Engine::Color SelectedTextBgColor() const override { return bgColor; }
    Coord::TextSize SelectedTextSize() const override { return textSize; }
    Engine::TextAnchor SelectedTextAlign() const override { return textAlign; }
    TextStampType SelectTextType() const override { return textType; }

    Engine::Rx::Observable<std::shared_ptr<Coord::CoordTextParams>> CreateObservable() override { return createSubject; }
    Engine::Rx::Observable<std::string> HashTagTextObservable() override { return hashTagTextSubject; }
    Engine::Rx::Observable<std::pair<bool, bool>> ColorButtonObservable() override { return colorButtonSubject; }
    Engine::Rx::Observable<bool> SizeButtonObservable() override { return sizeButtonSubject; }
    Engine::Rx::Observable<bool> AlignButtonObservable() override { return alignButtonSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> KeyboardOpenObservable() override { return keyboardOpenSubject; }
    Engine::Rx::Observable<float> KeyboardHeightObservable() override { return keyboardHeightSubject; }

    const std::string& Text() const { return text; }

private:
    std::string text;
    Engine::Color textColor = Engine::Color::white();
    Engine::Color bgColor{0, 0, 0, 0};
    Coord::TextSize textSize = Coord::TextSize::M;
    Engine::TextAnchor textAlign = Engine::TextAnchor::MiddleCenter;
    TextStampType textType = TextStampType::White;
};

// The text maker's colour panel ("UI/Coord/CoordTextColor", CoordTextColor 59).
class CoordTextColor final : public CoordViewBase, public ICoordTextColor {
public:
    Engine::Rx::Subject<Engine::Rx::Unit> anyColorSelectedSubject;
    Engine::Rx::BehaviorSubject<Engine::Color> textColorSubject{Engine::Color::white()};
    Engine::Rx::BehaviorSubject<Engine::Color> textBgColorSubject{Engine::Color{0, 0, 0, 0}};

    void Setup(Engine::Color textColor, Engine::Color bgColor, bool isHideTab) override;
    Engine::Rx::Observable<Engine::Rx::Unit> AnyColorSelectedObs() override { return anyColorSelectedSubject; }
    Engine::Rx::Observable<Engine::Color> TextColorRp() override { return textColorSubject; }
    Engine::Rx::Observable<Engine::Color> TextBgColorRp() override { return textBgColorSubject; }
    float RootScreenHeight() const override { return 420; }
};

// The text maker's size ("UI/Coord/CoordTextSize") or alignment ("UI/Coord/CoordTextAlign") panel.
class CoordTextOption final : public CoordViewBase, public ICoordTextOption {
public:
    Engine::Rx::Subject<std::pair<OptionType, std::int32_t>> selectSubject;

    void Setup(OptionType type, std::int32_t selectedIndex) override;
    Engine::Rx::Observable<std::pair<OptionType, std::int32_t>> SelectObservable() override { return selectSubject; }
    float RootScreenHeight() const override { return 200; }
};

}  // namespace Tamsine::UI
