#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
    void SetEditTextFocus(bool focus) override { editTextFocused = focus; }
    void ShowEditText(bool show) override { editTextShown = show; }
    void SetHashTagListRootActive(bool active) override {
        if (isHashTag) hashTagListActive = active;
    }
    void UpdateList(const Rows& rows) override { listRows = rows; }
    void ChangeBottomHeight(float height) override { bottomHeight = height; }
    Engine::Disposable IgnoreKeyboardHeightObsScope() override;
    bool IsIgnoreKeyboardHeightObs() const override { return ignoreKeyboardHeight > 0; }
    void ResetColorOptionSelectFrame() override { shownFrame.clear(); }
    void ForceRebuildLayout() override {}
    void SetTextCreateEnabled(bool enabled) override { createEnabled = enabled; }
    void SetTextCreateInteractable(bool interactable) override { createInteractable = interactable; }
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

    // ---- what the maker shows, for its presenter's tests and the probe
    const std::string& Text() const { return text; }
    bool IsHashTagMode() const { return isHashTag; }
    bool IsEditTextShown() const { return editTextShown; }
    bool IsEditTextFocused() const { return editTextFocused; }
    float BottomHeight() const { return bottomHeight; }
    bool IsHashTagListRootActive() const { return hashTagListActive; }
    const Rows& ListRows() const { return listRows; }
    bool IsCreateEnabled() const { return createEnabled; }
    bool IsCreateInteractable() const { return createInteractable; }
    // Which option frame shows: "color", "size", "align" or "" for none.
    const std::string& ShownOptionFrame() const { return shownFrame; }

    // ---- a finger on the maker: its buttons, and the keyboard as the native field reports it
    void PressCreate();
    void PressColor();
    void PressSize();
    void PressAlign();
    void ReportKeyboardOpen();
    void ReportKeyboardHeight(float pixels);

private:
    void PressOption(const std::string& frame);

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
    bool isHashTag = false;
    bool editTextShown = true;
    bool editTextFocused = false;
    float bottomHeight = 0;
    bool hashTagListActive = false;
    Rows listRows;
    bool createEnabled = true;
    bool createInteractable = true;
    std::string shownFrame;
    std::int32_t ignoreKeyboardHeight = 0;
};

// The text maker's colour panel ("UI/Coord/CoordTextColor", CoordTextColor 59).
class CoordTextColor final : public CoordViewBase, public ICoordTextColor {
public:
    void Setup(Engine::Color textColor, Engine::Color bgColor, bool isHideTab) override;
    Engine::Rx::Observable<Engine::Rx::Unit> AnyColorSelectedObs() override { return anyColorSelectedSubject; }
    Engine::Color TextColorRp() const override { return selectedText; }
    Engine::Color TextBgColorRp() const override { return selectedBg; }
    float RootScreenHeight() const override { return 420; }

    // The lists' colours in order (the background list's first one transparent).
    std::vector<Engine::Color> TextColors() const;
    std::vector<Engine::Color> BgColors() const;
    // A finger on a cell of the text colour (background) list.
    void TapTextColor(std::size_t index);
    void TapBgColor(std::size_t index);
    bool IsTabHidden() const { return tabHidden; }

private:
    Engine::Rx::Subject<Engine::Rx::Unit> anyColorSelectedSubject;
    bool tabHidden = false;
    Engine::Color selectedText = Engine::Color::white();
    Engine::Color selectedBg = Engine::Color::white();
};

// The text maker's size ("UI/Coord/CoordTextSize") or alignment ("UI/Coord/CoordTextAlign") panel.
class CoordTextOption final : public CoordViewBase, public ICoordTextOption {
public:
    void Setup(OptionType type, std::int32_t selectedIndex) override;
    Engine::Rx::Observable<std::pair<OptionType, std::int32_t>> SelectedObs() override { return selectedSubject; }
    float RootScreenHeight() const override { return 200; }

    // A finger on button i; the check mark shown (-1: none); the title.
    void Tap(std::int32_t index);
    std::int32_t CheckedIndex() const { return checkedIndex; }
    std::string Title() const;

private:
    Engine::Rx::Subject<std::pair<OptionType, std::int32_t>> selectedSubject;
    OptionType optionType = OptionType::TextSize;
    std::int32_t checkedIndex = -1;
};

}  // namespace Tamsine::UI
