#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/view/ICoordText.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Engine {
class GameObject;
class RectTransform;
class Transform;
class VerticalLayoutGroup;
}  // namespace Engine

namespace Brivel::Input {
class NativeEditText;
}

namespace Tamsine {
class BalloonSpriteHolder;
class CoordTextColorConfiguration;
}  // namespace Tamsine

namespace Tamsine::UI {

class ExButton;
class ExImage;
class ExTmpText;
class LabelTabSelector;
class UIFlip;
class CoordTextColorList;

// The text maker ("UI/Coord/CoordText", CoordText 57): the native field over the picture, the
// create button, the colour, size and alignment buttons with their frames, the hashtag
// suggestions and, for a balloon, its picture behind the field.
class CoordText final : public CoordViewBase, public ICoordText {
public:
    // The field's limits in UTF-16 units; a hashtag's "#" takes one more.
    static constexpr std::int32_t CharacterLimit = 50;
    static constexpr std::int32_t HashTagCharacterLimit = CharacterLimit + 1;
    // The balloon's text frame is this much wider than the text area.
    static constexpr float FrameWidening = 12;

    // The maker's and its panels' templates, at their kinds' paths, unless registered there before.
    static void RegisterTemplates();

    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> textInputRect;
    Engine::ObjectRef<Brivel::Input::NativeEditText> stampTextField;
    Engine::ObjectRef<ExButton> textCreateBtn;
    Engine::ObjectRef<ExButton> colorSelectBtn;
    Engine::ObjectRef<ExButton> sizeSelectBtn;
    Engine::ObjectRef<ExButton> alignSelectBtn;
    Engine::ObjectRef<Engine::GameObject> colorSelectBtnFrame;
    Engine::ObjectRef<Engine::GameObject> sizeSelectBtnFrame;
    Engine::ObjectRef<Engine::GameObject> alignSelectBtnFrame;
    Engine::ObjectRef<Engine::GameObject> hashTagListRoot;
    Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView> hashTagListView;
    Engine::ObjectRef<ExImage> balloonImage;
    Engine::ObjectRef<UIFlip> balloonFlip;
    Engine::ObjectRef<Engine::RectTransform> frameRect;
    std::shared_ptr<const BalloonSpriteHolder> balloonSpriteHolder;

    void Setup(const Coord::DecoItem* decoration, bool isHashTag) override;
    void ChangeTextColor(Engine::Color textColor, Engine::Color bgColor, std::int32_t textType) override;
    void SetTextSize(Coord::TextSize size) override;
    void SetTextAlign(HAlign align) override;
    void SetText(const std::string& value) override;
    CoordTextParams GetCoordTextParams() const override;
    void SetEditTextFocus(bool focus) override;
    void ShowEditText(bool show) override;
    void SetHashTagListRootActive(bool active) override;
    void UpdateList(const Rows& rows) override;
    void ChangeBottomHeight(float height) override;
    Engine::Disposable IgnoreKeyboardHeightObsScope() override;
    bool IsIgnoreKeyboardHeightObs() const override { return ignoreKeyboardHeight > 0; }
    void ResetColorOptionSelectFrame() override;
    void ForceRebuildLayout() override;
    void SetTextCreateEnabled(bool enabled) override;
    void SetTextCreateInteractable(bool interactable) override;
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

    // The field's colours as drawn: the style's while the text colour is transparent black.
    static std::pair<Engine::Color, Engine::Color> ShownColors(Engine::Color textColor, Engine::Color bgColor,
                                                               std::int32_t textType);
    // The hashtag watcher's rule for one text: the text it puts in the field instead, or nothing
    // when the text is a valid hashtag.
    static std::optional<std::string> HashTagReplacement(const std::string& text);

    // ---- what the maker shows, for its presenter's tests and the probe
    const std::string& Text() const;
    bool IsHashTagMode() const { return isHashTag; }
    bool IsEditTextShown() const { return editTextShown; }
    bool IsEditTextFocused() const { return editTextFocused; }
    // The keyboard height (pixels) the input area's bottom stands at.
    float BottomHeight() const { return bottomHeight; }
    bool IsHashTagListRootActive() const;
    const Rows& ListRows() const { return listRows; }
    bool IsCreateEnabled() const;
    bool IsCreateInteractable() const;
    // Which option frame shows: "color", "size", "align" or "" for none.
    std::string ShownOptionFrame() const;
    // Whether the watcher follows the field.
    bool IsHashTagWatcherRunning() const { return !hashTagWatcher.IsEmpty(); }

    // ---- a finger on the maker: its buttons (each press after the app's button lock has
    // passed), and the keyboard as the native field reports it
    void PressCreate();
    void PressColor();
    void PressSize();
    void PressAlign();
    void ReportKeyboardOpen();
    void ReportKeyboardHeight(float pixels);

protected:
    Engine::Task<void> OnOpen() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnOptionButton(Engine::GameObject* frame);
    void OnFieldTextChanged(const std::string& text);
    void StartHashTagWatcher();
    void StopHashTagWatcher();
    void ApplyBalloon();
    float CanvasScale() const;
    Brivel::Input::NativeEditText* Field() const;

    Engine::Rx::Subject<CoordTextParams> addTextSubject;
    Engine::Rx::Subject<std::string> hashTagTextSubject;
    Engine::Rx::Subject<std::pair<bool, bool>> colorSelectSubject;
    Engine::Rx::Subject<bool> sizeSelectSubject;
    Engine::Rx::Subject<bool> alignSelectSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> keyboardOpenSubject;
    Engine::Rx::Subject<float> keyboardHeightSubject;
    Engine::CompositeDisposable openSubscriptions;
    Engine::CompositeDisposable hideFieldScopes;
    Engine::Disposable hashTagWatcher;
    // The template's places of the balloon picture and its frame, taken at the first set-up.
    std::optional<Engine::Vector2> balloonImageHome;
    std::optional<Engine::Vector2> frameHome;
    std::optional<Engine::Vector2> fieldHomeSize;
    std::optional<float> inputHomeBottom;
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
    bool closing = false;
    // Inside the watcher: replacements it makes are checked in its own loop.
    bool watching = false;
    float bottomHeight = 0;
    Rows listRows;
    std::optional<Brivel::AsyncScrollListView::AsyncScrollListView::Collection> listCollection;
    std::int32_t ignoreKeyboardHeight = 0;
};

// The text maker's colour panel ("UI/Coord/CoordTextColor", CoordTextColor 59): a text colour list
// and a background list under the tabs "テキスト" and "背景".
class CoordTextColor final : public CoordViewBase, public ICoordTextColor {
public:
    enum class TabType : std::int32_t { TextColor = 0, TextBgColor = 1 };
    // Between the tabs' centres.
    static constexpr float TabSpacing = 180;

    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> rootRect;
    Engine::ObjectRef<LabelTabSelector> tab;
    Engine::ObjectRef<CoordTextColorList> textColorList;
    Engine::ObjectRef<CoordTextColorList> textBgColorList;

    static const std::vector<std::pair<TabType, std::string>>& TabLabels();

    void Setup(Engine::Color textColor, Engine::Color bgColor, bool isHideTab) override;
    Engine::Rx::Observable<Engine::Rx::Unit> AnyColorSelectedObs() override;
    Engine::Color TextColorRp() const override;
    Engine::Color TextBgColorRp() const override;
    float RootScreenHeight() const override;

    TabType CurrentTab() const { return currentTab.Value(); }
    // A finger on a tab.
    void TapTab(TabType type);

    // The lists' colours in order (the background list's first one transparent).
    std::vector<Engine::Color> TextColors() const;
    std::vector<Engine::Color> BgColors() const;
    // A finger on a cell of the text colour (background) list; nothing past the end.
    void TapTextColor(std::size_t index);
    void TapBgColor(std::size_t index);
    bool IsTabHidden() const;

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    void ShowTab(TabType type);

    Engine::Rx::ReactiveProperty<TabType> currentTab{TabType::TextColor};
    Engine::CompositeDisposable subscriptions;
};

// The text maker's size ("UI/Coord/CoordTextSize") or alignment ("UI/Coord/CoordTextAlign") panel:
// a title and a row of buttons, the chosen one checked.
class CoordTextOption final : public CoordViewBase, public ICoordTextOption {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> rootRect;
    Engine::ObjectRef<ExTmpText> title;
    std::vector<Engine::ObjectRef<ExButton>> buttonList;
    std::vector<Engine::ObjectRef<Engine::GameObject>> checkList;

    static std::string TitleOf(OptionType type);

    void Setup(OptionType type, std::int32_t selectedIndex) override;
    Engine::Rx::Observable<std::pair<OptionType, std::int32_t>> SelectedObs() override { return selectedSubject; }
    float RootScreenHeight() const override;

    // A finger on button i (after the app's button lock); the check mark shown (-1: none); the title.
    void Tap(std::int32_t index);
    std::int32_t CheckedIndex() const;
    std::string Title() const;

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    void Check(std::int32_t index);

    Engine::Rx::Subject<std::pair<OptionType, std::int32_t>> selectedSubject;
    OptionType optionType = OptionType::TextSize;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Tamsine::UI
