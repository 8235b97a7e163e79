#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "app/coord/TextSize.h"
#include "app/coord/TextStampType.h"
#include "engine/core/Color.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/text/TextGenerationSettings.h"

namespace Tamsine::Coord {
struct CoordTextParams;
struct DecoItem;
}  // namespace Tamsine::Coord

namespace Tamsine::UI {

// The text maker of the finish screen: a text or hashtag stamp's text, colours, size and
// alignment.
class ICoordText {
public:
    virtual ~ICoordText() = default;

    // From the decoration, or the defaults: empty text ("#" for a hashtag), style White, white
    // text, no background.
    virtual void Setup(const Coord::DecoItem* decoration, bool isHashTag) = 0;
    virtual void ChangeTextColor(Engine::Color textColor, Engine::Color bgColor, TextStampType style) = 0;
    virtual void SetTextSize(Coord::TextSize size) = 0;
    virtual void SetTextAlign(Engine::TextAnchor align) = 0;
    virtual void SetText(const std::string& text) = 0;
    // Focused opens the keyboard.
    virtual void SetEditTextFocus(bool focus) = 0;
    virtual void ShowEditText(bool show) = 0;
    virtual void SetHashTagListRootActive(bool active) = 0;
    // Raises the input area's bottom by a pixel height.
    virtual void ChangeBottomHeight(float height) = 0;
    // Keyboard heights are not followed until disposed.
    virtual Engine::Disposable IgnoreKeyboardHeightObsScope() = 0;
    virtual void ResetColorOptionSelectFrame() = 0;
    virtual void ForceRebuildLayout() = 0;
    virtual void SetTextCreateEnabled(bool enabled) = 0;
    virtual void SetTextCreateInteractable(bool interactable) = 0;
    // The native text field is hidden until disposed.
    virtual Engine::Disposable GetHideTextFieldScope() = 0;

    virtual Engine::Color SelectedTextColor() const = 0;
    virtual Engine::Color SelectedTextBgColor() const = 0;
    virtual Coord::TextSize SelectedTextSize() const = 0;
    virtual Engine::TextAnchor SelectedTextAlign() const = 0;
    virtual TextStampType SelectTextType() const = 0;

    virtual Engine::Rx::Observable<std::shared_ptr<Coord::CoordTextParams>> CreateObservable() = 0;
    // Hashtags only: the field keeps one leading "#", white space removed.
    virtual Engine::Rx::Observable<std::string> HashTagTextObservable() = 0;
    // (isOn, isBalloon)
    virtual Engine::Rx::Observable<std::pair<bool, bool>> ColorButtonObservable() = 0;
    virtual Engine::Rx::Observable<bool> SizeButtonObservable() = 0;
    virtual Engine::Rx::Observable<bool> AlignButtonObservable() = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> KeyboardOpenObservable() = 0;
    // Pixels.
    virtual Engine::Rx::Observable<float> KeyboardHeightObservable() = 0;
};

// The text maker's colour panel.
class ICoordTextColor {
public:
    virtual ~ICoordTextColor() = default;
    virtual void Setup(Engine::Color textColor, Engine::Color bgColor, bool isHideTab) = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> AnyColorSelectedObs() = 0;
    virtual Engine::Rx::Observable<Engine::Color> TextColorRp() = 0;
    virtual Engine::Rx::Observable<Engine::Color> TextBgColorRp() = 0;
    // The panel's height in screen units.
    virtual float RootScreenHeight() const = 0;
};

// The text maker's size or alignment panel.
class ICoordTextOption {
public:
    enum class OptionType : std::int32_t { TextSize = 0, TextAlign = 1 };

    virtual ~ICoordTextOption() = default;
    virtual void Setup(OptionType type, std::int32_t selectedIndex) = 0;
    // (type, index)
    virtual Engine::Rx::Observable<std::pair<OptionType, std::int32_t>> SelectObservable() = 0;
    virtual float RootScreenHeight() const = 0;
};

}  // namespace Tamsine::UI
