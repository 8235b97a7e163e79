#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/input/Event.h"
#include "engine/input/Input.h"
#include "engine/input/RangeInt.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/text/TextGeometry.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ICanvasElement.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
class BaseEventData;
class Camera;
class Graphic;
class PointerEventData;
class RectTransform;
class ScrollRect;
}  // namespace Engine

namespace Brivel::UI {

class NativeText;

// The text entry field of the screens: a selectable with content types, per-character validation,
// a character limit with a buffer beyond it, a reported minimum, a line limit, and submit, end-of-
// edit, change and selection events. Its label is a real-time native text, so the platform draws
// the entered text; the engine's text layout only works out which part of the text is visible.
// It draws no caret and no selection of its own.
//
// Texts are UTF-8 outside and 16-bit units inside: lengths, limits and caret positions count
// units, cuts for limits fall on text-element boundaries, and the text never holds half of a
// surrogate pair (a caret that would fall inside one moves to its start).
//
// On a phone the on-screen keyboard edits the text: each change coming back from it is filtered,
// limited and written back when the limits changed it, late in the frame. Elsewhere (and where the
// keyboard edits in place) the frame's keyboard events edit it: typing, the clipboard, caret and
// word moves, line moves in the field's own layout, pointer and drag selection. A multi-line field
// puts its label into a vertical scroll container that follows the keyboard's caret.
//
// A Password field shows one asterisk per unit and copies and cuts the empty text; its text is
// never logged.
class NativeInputField : public Engine::Selectable,
                         public Engine::IUpdateSelectedHandler,
                         public Engine::IBeginDragHandler,
                         public Engine::IDragHandler,
                         public Engine::IEndDragHandler,
                         public Engine::IPointerClickHandler,
                         public Engine::ICanvasElement,
                         public Engine::ILayoutElement {
public:
    enum class ContentType {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9,
    };
    ENGINE_ENUM_IN_CLASS(ContentType, Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name,
                         EmailAddress, Password, Pin, Custom)
    enum class InputType { Standard = 0, AutoCorrect = 1, Password = 2 };
    ENGINE_ENUM_IN_CLASS(InputType, Standard, AutoCorrect, Password)
    enum class CharacterValidation { None = 0, Integer = 1, Decimal = 2, Alphanumeric = 3, Name = 4, EmailAddress = 5 };
    ENGINE_ENUM_IN_CLASS(CharacterValidation, None, Integer, Decimal, Alphanumeric, Name, EmailAddress)
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
    ENGINE_ENUM_IN_CLASS(LineType, SingleLine, MultiLineSubmit, MultiLineNewline)
    enum class EditState { Continue = 0, Finish = 1 };
    ENGINE_ENUM_IN_CLASS(EditState, Continue, Finish)

    // The length report sent with every value change.
    struct ChangedCharacter {
        int current = 0;
        int min = 0;
        int limit = 0;
        ChangedCharacter(int current, int min, int limit) : current(current), min(min), limit(limit) {}
        friend bool operator==(const ChangedCharacter&, const ChangedCharacter&) = default;
    };

    using SubmitEvent = Engine::UIEvent<const std::string&>;
    using EndEditEvent = Engine::UIEvent<const std::string&>;
    using OnChangeEvent = Engine::UIEvent<const std::string&>;
    using SelectEvent = Engine::UIEvent<bool>;
    using ChangedCharacterEvent = Engine::UIEvent<const ChangedCharacter&>;
    // The text so far, the insertion index and the added unit; returns the unit to insert, or 0
    // to refuse it.
    using OnValidateInput = std::function<char16_t(std::u16string_view text, int charIndex, char16_t addedChar)>;

    // Seconds of real time between the steps of a drag outside a single-line / multi-line field.
    static constexpr float kHScrollSpeed = 0.05f;
    static constexpr float kVScrollSpeed = 0.1f;
    static constexpr std::u16string_view kSeparators = u" .,\t\r\n";
    static constexpr std::u16string_view kEmailSpecialCharacters = u"!#$%&'*+-/=?^_`{|}~";
    // Typing stops here: a typed unit is refused when the text already holds more than one less.
    static constexpr int k_MaxTextLength = 16382;
    static constexpr std::string_view kOculusQuestDeviceModel = "Oculus Quest";

    NativeInputField();
    ~NativeInputField() override;

    // --- properties (a setter given the current value does nothing)

    const std::string& text() const { return textUtf8_; }
    const std::u16string& text16() const { return text_; }
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    bool isFocused() const { return allowInput_; }

    NativeText* textComponent() const;
    void SetTextComponent(NativeText* value);
    // Shown while the text is empty.
    Engine::Graphic* placeholder() const;
    void SetPlaceholder(Engine::Graphic* value);

    ContentType contentType() const { return contentType_; }
    // Stores the type and applies its preset of line type, input type, keyboard and validation.
    void SetContentType(ContentType value);
    LineType lineType() const { return lineType_; }
    void SetLineType(LineType value);
    InputType inputType() const { return inputType_; }
    void SetInputType(InputType value);
    Engine::TouchScreenKeyboardType keyboardType() const { return keyboardType_; }
    void SetKeyboardType(Engine::TouchScreenKeyboardType value);
    CharacterValidation characterValidation() const { return characterValidation_; }
    void SetCharacterValidation(CharacterValidation value);

    // 0 is none; negative values store 0.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int value);
    // Units allowed beyond the limit; negative values store 0.
    int characterLimitBuffer() const { return characterLimitBuffer_; }
    void SetCharacterLimitBuffer(int value);
    // Lines of a MultiLineNewline field; 0 or less is none.
    int lineLimit() const { return lineLimit_; }
    void SetLineLimit(int value);
    // Reported to listeners only; capped at the character limit when there is one.
    int characterMin() const { return characterMin_; }
    void SetCharacterMin(int value);
    char16_t asteriskChar() const { return asteriskChar_; }
    void SetAsteriskChar(char16_t value);
    bool readOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    bool shouldActivateOnSelect() const { return shouldActivateOnSelect_; }
    void SetShouldActivateOnSelect(bool value) { shouldActivateOnSelect_ = value; }
    // The setting on phone platforms; true elsewhere.
    bool shouldHideMobileInput() const;
    void SetShouldHideMobileInput(bool value) { hideMobileInput_ = value; }

    // The caret and selection settings; nothing is drawn with them.
    Engine::Color caretColor() const;
    void SetCaretColor(Engine::Color value) { caretColor_ = value; }
    bool customCaretColor() const { return customCaretColor_; }
    void SetCustomCaretColor(bool value) { customCaretColor_ = value; }
    Engine::Color selectionColor() const { return selectionColor_; }
    void SetSelectionColor(Engine::Color value) { selectionColor_ = value; }
    // Kept within 0 to 4.
    float caretBlinkRate() const { return caretBlinkRate_; }
    void SetCaretBlinkRate(float value);
    // Kept within 1 to 5.
    int caretWidth() const { return caretWidth_; }
    void SetCaretWidth(int value);

    SubmitEvent& onSubmit() { return onSubmit_; }
    EndEditEvent& onEndEdit() { return onDidEndEdit_; }
    OnChangeEvent& onValueChanged() { return onValueChanged_; }
    OnChangeEvent& onValueChange() { return onValueChanged_; }
    const OnValidateInput& onValidateInput() const { return onValidateInput_; }
    void SetOnValidateInput(OnValidateInput value) { onValidateInput_ = std::move(value); }
    SelectEvent& onSelected() { return onSelected_; }
    ChangedCharacterEvent& onChangedCharacter() { return onChangedCharacter_; }

    bool multiLine() const { return lineType_ != LineType::SingleLine; }
    bool wasCanceled() const { return wasCanceled_; }
    const std::shared_ptr<Engine::TouchScreenKeyboard>& touchScreenKeyboard() const { return keyboard_; }

    // The focus (caret); setting it sets the anchor, then the focus.
    int caretPosition() const { return caretSelectPositionInternal(); }
    void SetCaretPosition(int value);
    // Setting either is ignored while an input-method composition runs.
    int selectionAnchorPosition() const { return caretPositionInternal(); }
    void SetSelectionAnchorPosition(int value);
    int selectionFocusPosition() const { return caretSelectPositionInternal(); }
    void SetSelectionFocusPosition(int value);

    // The visible range of the text, [drawStart, drawEnd).
    int drawStart() const { return drawStart_; }
    int drawEnd() const { return drawEnd_; }
    // The keyboard selection the last cut asks to restore.
    Engine::RangeInt currentSelection() const { return currentSelection_; }
    // The multi-line scroll container, or null.
    Engine::ScrollRect* scrollRect() const;

    // --- operations

    // Editing starts at the next late-frame step.
    void ActivateInputField();
    void DeactivateInputField();
    void ForceLabelUpdate() { UpdateLabel(); }
    // True without a limit (0), else when the text fits the limit.
    bool IsValidCharacterLimit() const;
    void MoveTextStart(bool shift);
    void MoveTextEnd(bool shift);
    // One keyboard event (a key press or a typed unit).
    void ProcessEvent(const Engine::Event& e);
    // The label-local point under a screen point.
    Engine::Vector2 ScreenToLocal(Engine::Vector2 point) const;
    // The built-in character filter: `ch`, another unit, or 0 to refuse.
    char16_t Validate(std::u16string_view text, int pos, char16_t ch) const;
    void SendOnSubmit();
    void SendOnEndEdit();
    // Refreshes the label: the shown string (asterisks for passwords), the placeholder, and the
    // visible range around the caret.
    void UpdateLabel();
    // The field's limit rule: the line limit, then the character limit cut on text elements; the
    // open keyboard's caret is moved onto an element boundary into currentSelection.
    std::u16string TrimText(std::u16string_view value, int limit);
    // Typed or pasted input; refused while read-only, or while the on-screen keyboard edits.
    virtual void Append(std::string_view input);
    virtual void Append(char16_t input);

    // --- event handlers

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnSelect(Engine::BaseEventData& eventData) override;
    void OnDeselect(Engine::BaseEventData& eventData) override;
    void OnUpdateSelected(Engine::BaseEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    // A submit (the confirm key of a navigation) on an idle field starts editing.
    void OnSubmit(Engine::BaseEventData& eventData);

    // --- layout element

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 5; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 1; }

    // --- canvas element: nothing to rebuild, as nothing is drawn

    void Rebuild(Engine::CanvasUpdate) override {}
    void LayoutComplete() override {}
    void GraphicUpdateComplete() override {}
    Engine::Transform* transform() const override { return Engine::Component::transform(); }
    bool IsDestroyed() const override { return Engine::Object::IsDestroyed(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The late-frame step: pending activation and the on-screen keyboard round trip.
    void LateUpdate() override;
    void DoStateTransition(SelectionState state, bool instant) override;

    EditState KeyPressed(const Engine::Event& e);
    void SelectAll();
    void MoveLeft(bool shift, bool ctrl);
    void MoveRight(bool shift, bool ctrl);
    void MoveUp(bool shift, bool goToFirstChar = true);
    void MoveDown(bool shift, bool goToLastChar = true);
    int FindPrevWordBegin() const;
    int FindNextWordBegin() const;
    int LineUpCharacterPosition(int originalPos, bool goToFirstChar) const;
    int LineDownCharacterPosition(int originalPos, bool goToLastChar) const;
    // The character under a label-local point, in the label's own layout (0 without lines).
    int GetCharacterIndexFromPosition(Engine::Vector2 pos) const;
    // Narrows the visible range in the field's own layout so that it holds the caret.
    void SetDrawRangeToContainCaretPosition(int caretPos);
    // Scrolls the multi-line container so that the keyboard's selection shows.
    void UpdateScrollPosition(Engine::RangeInt range);
    // The field's own layout of the shown string, filled by UpdateLabel.
    const Engine::TextGeometry& inputTextCache() const { return inputTextCache_; }

    // Positions as the rules read them: the stored ends with the composition's length added.
    int caretPositionInternal() const;
    int caretSelectPositionInternal() const;
    void SetCaretPositionInternal(int value);
    void SetCaretSelectPositionInternal(int value);
    bool hasSelection() const { return caretPositionInternal() != caretSelectPositionInternal(); }

private:
    // A wait on the real-time clock, made once and re-armed for each step of the drag routine.
    class RealtimeWait {
    public:
        void Arm(double seconds) { deadline_ = Engine::Deadline::After(seconds, Engine::Clock::Real); }
        bool Reached() const { return deadline_.Reached(); }

    private:
        Engine::Deadline deadline_;
    };

    void SetText16(std::u16string value, bool sendCallback);
    // Every change of the text goes through here (lone surrogate halves are dropped).
    void AssignText(std::u16string value);
    void EnforceContentType();
    void EnforceTextHOverflow();
    void SetToCustomIfContentTypeIsNot(ContentType a, ContentType b);
    void SetToCustom();
    int ClampPos(int pos) const;
    std::u16string ShownString() const;
    std::u16string GetSelectedString() const;
    std::string ClipboardCopy() const;
    char16_t Filter(std::u16string_view text, int pos, char16_t ch) const;
    bool IsValidChar(char16_t c) const;
    void Insert(char16_t c);
    void Delete();
    void Backspace();
    void ForwardSpace();
    void UpdateTouchKeyboardFromEditChanges();
    void SendOnValueChanged();
    void SendOnValueChangedAndUpdateLabel();
    void UpdateKeyboardCaret();
    void SetCaretVisible();
    void ActivateInputFieldInternal();
    bool TouchScreenKeyboardShouldBeUsed() const;
    bool InPlaceEditing() const;
    // The keyboard went away: its text (unless read-only, when asked), then cancel or submit, then
    // the deselection.
    void HandleKeyboardClosed(bool takeText);
    void DeselectSelf();
    void RegisterLabelCallbacks();
    void UnregisterLabelCallbacks();
    void CreateScroll();
    Engine::Task<void> FitLabelToViewportNextFrame(Engine::CancellationToken token);
    Engine::Task<void> MouseDragOutsideRect(Engine::CancellationToken token);
    void StopDragRoutine();
    bool MayDrag(const Engine::PointerEventData& eventData) const;
    // The label's own layout of its current string, for position lookups.
    Engine::TextGeometry LabelGeometry() const;
    Engine::Vector2 PointerToLabel(Engine::Vector2 screenPosition, const Engine::Camera* camera) const;
    Engine::RectTransform* labelRect() const;
    std::string CompositionString() const;
    int CompositionLength() const;
    void SetImeCompositionMode(Engine::IMECompositionMode mode) const;

    // Settings.
    Engine::ObjectRef<NativeText> textComponent_;
    Engine::ObjectRef<Engine::Graphic> placeholder_;
    ContentType contentType_ = ContentType::Standard;
    InputType inputType_ = InputType::Standard;
    char16_t asteriskChar_ = u'*';
    Engine::TouchScreenKeyboardType keyboardType_ = Engine::TouchScreenKeyboardType::Default;
    LineType lineType_ = LineType::SingleLine;
    bool hideMobileInput_ = false;
    CharacterValidation characterValidation_ = CharacterValidation::None;
    int characterLimit_ = 0;
    SubmitEvent onSubmit_;
    EndEditEvent onDidEndEdit_;
    OnChangeEvent onValueChanged_;
    OnValidateInput onValidateInput_;
    Engine::Color caretColor_{50.0f / 255, 50.0f / 255, 50.0f / 255, 1};
    bool customCaretColor_ = false;
    Engine::Color selectionColor_{168.0f / 255, 206.0f / 255, 1, 192.0f / 255};
    std::u16string text_;
    std::string textUtf8_;
    float caretBlinkRate_ = 0.85f;
    int caretWidth_ = 1;
    bool readOnly_ = false;
    bool shouldActivateOnSelect_ = true;
    int characterLimitBuffer_ = 0;
    int lineLimit_ = 30;
    int characterMin_ = 0;
    SelectEvent onSelected_;
    ChangedCharacterEvent onChangedCharacter_;

    // State.
    std::shared_ptr<Engine::TouchScreenKeyboard> keyboard_;
    int caretPosition_ = 0;
    int caretSelectPosition_ = 0;
    bool allowInput_ = false;
    bool shouldActivateNextUpdate_ = false;
    bool updateDrag_ = false;
    bool dragPositionOutOfBounds_ = false;
    bool caretVisible_ = false;
    float blinkStartTime_ = 0;
    int drawStart_ = 0;
    int drawEnd_ = 0;
    bool dragRoutineRunning_ = false;
    std::unique_ptr<Engine::CancellationTokenSource> dragRoutineSource_;
    // The latest pointer of the drag, for the drag-outside routine.
    Engine::Vector2 dragPosition_;
    Engine::ObjectRef<Engine::Camera> dragCamera_;
    std::u16string originalText_;
    bool wasCanceled_ = false;
    bool hasDoneFocusTransition_ = false;
    RealtimeWait waitForSecondsRealtime_;
    bool touchKeyboardAllowsInPlaceEditing_ = false;
    Engine::Event processingEvent_;
    Engine::TextGeometry inputTextCache_;
    Engine::ObjectRef<Engine::ScrollRect> scrollRect_;
    Engine::RangeInt currentSelection_;
    Engine::RangeInt oldSelection_;
    bool scrollCreated_ = false;
    bool preventFontCallback_ = false;
    // The label the callbacks are registered on, and their ids.
    Engine::ObjectRef<NativeText> callbackLabel_;
    Engine::UIEvent<>::ListenerId verticesCallback_ = 0;
    Engine::UIEvent<>::ListenerId materialCallback_ = 0;
};

}  // namespace Brivel::UI
