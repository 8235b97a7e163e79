#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/TextSize.h"
#include "app/coord/TextStampType.h"
#include "app/ui/coord/CoordTextParams.h"
#include "engine/core/Color.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "framework/input/NativeEditText.h"

namespace Brivel::AsyncScrollListView {
class AsyncListItemData;
}

namespace Tamsine::Coord {
struct DecoItem;
}

namespace Tamsine::UI {

// The text maker of the finish screen: a text stamp's, a hashtag stamp's or a balloon's text over
// the picture, with its colours, size and alignment.
class ICoordText {
public:
    using HAlign = Brivel::Input::NativeEditText::HAlign;
    using Rows = std::vector<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>;

    virtual ~ICoordText() = default;

    // From the decoration, or the defaults: empty text ("#" for a hashtag), style White, white
    // text, no background. The field takes 50 characters, 51 for a hashtag with its "#".
    virtual void Setup(const Coord::DecoItem* decoration, bool isHashTag) = 0;
    // A text colour of all zeros shows the style's colours; the given ones are kept as they are.
    virtual void ChangeTextColor(Engine::Color textColor, Engine::Color bgColor, std::int32_t textType) = 0;
    virtual void SetTextSize(Coord::TextSize size) = 0;
    virtual void SetTextAlign(HAlign align) = 0;
    // The field's whole text, as if typed (the hashtag watcher sees it).
    virtual void SetText(const std::string& text) = 0;
    virtual CoordTextParams GetCoordTextParams() const = 0;
    // Focused opens the keyboard.
    virtual void SetEditTextFocus(bool focus) = 0;
    virtual void ShowEditText(bool show) = 0;
    // Hashtag mode only.
    virtual void SetHashTagListRootActive(bool active) = 0;
    // The suggestion rows, shown from the top.
    virtual void UpdateList(const Rows& rows) = 0;
    // Raises the input area's bottom by a pixel height (0: back at the screen's bottom).
    virtual void ChangeBottomHeight(float height) = 0;
    // Keyboard heights are not followed until disposed.
    virtual Engine::Disposable IgnoreKeyboardHeightObsScope() = 0;
    virtual bool IsIgnoreKeyboardHeightObs() const = 0;
    // Hides the three option buttons' selection frames.
    virtual void ResetColorOptionSelectFrame() = 0;
    virtual void ForceRebuildLayout() = 0;
    virtual void SetTextCreateEnabled(bool enabled) = 0;
    virtual void SetTextCreateInteractable(bool interactable) = 0;
    // The native text field is hidden until disposed, then shown and focused again; disposed
    // with the maker too.
    virtual Engine::Disposable GetHideTextFieldScope() = 0;

    virtual Engine::Color SelectedTextColor() const = 0;
    virtual Engine::Color SelectedTextBgColor() const = 0;
    virtual Coord::TextSize SelectedTextSize() const = 0;
    virtual HAlign SelectedTextAlign() const = 0;
    virtual std::int32_t SelectTextType() const = 0;

    // Each press of the create button.
    virtual Engine::Rx::Observable<CoordTextParams> AddTextObs() = 0;
    // Hashtags only: each valid text ("#" first, no white space).
    virtual Engine::Rx::Observable<std::string> HashTagTextChangedObservable() = 0;
    // (colour frame now shown, editing a balloon)
    virtual Engine::Rx::Observable<std::pair<bool, bool>> OnColorSelectObs() = 0;
    // Whether the size (alignment) frame is now shown.
    virtual Engine::Rx::Observable<bool> OnSizeSelectObs() = 0;
    virtual Engine::Rx::Observable<bool> OnAlignSelectObs() = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> OnKeyboardOpenObs() = 0;
    // Pixels.
    virtual Engine::Rx::Observable<float> OnKeyboardHeightChangedObs() = 0;
};

// The text maker's colour panel: a text colour list and a background list under two tabs.
class ICoordTextColor {
public:
    virtual ~ICoordTextColor() = default;
    // Selects the first cell of each list with that colour; isHideTab hides the tab bar (a
    // balloon has no background).
    virtual void Setup(Engine::Color textColor, Engine::Color bgColor, bool isHideTab) = 0;
    // Once for each list's selection on subscription, then on every change of either.
    virtual Engine::Rx::Observable<Engine::Rx::Unit> AnyColorSelectedObs() = 0;
    // The two lists' selected colours (white before any selection).
    virtual Engine::Color TextColorRp() const = 0;
    virtual Engine::Color TextBgColorRp() const = 0;
    // The panel's height in screen pixels.
    virtual float RootScreenHeight() const = 0;
};

// The text maker's size or alignment panel.
class ICoordTextOption {
public:
    enum class OptionType : std::int32_t { TextSize = 0, TextAlign = 1 };

    virtual ~ICoordTextOption() = default;
    // The title of the type, the check mark at the index.
    virtual void Setup(OptionType type, std::int32_t selectedIndex) = 0;
    // (type, index) on each tap.
    virtual Engine::Rx::Observable<std::pair<OptionType, std::int32_t>> SelectedObs() = 0;
    virtual float RootScreenHeight() const = 0;
};

}  // namespace Tamsine::UI
