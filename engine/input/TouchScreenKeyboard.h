#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/EnumInfo.h"
#include "engine/core/Rect.h"
#include "engine/input/RangeInt.h"
#include "engine/rx/Observable.h"

namespace Engine {

// Layouts of the on-screen keyboard, with the game engine's numbers.
enum class TouchScreenKeyboardType {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    Social = 9,
    Search = 10,
    DecimalPad = 11,
};
ENGINE_ENUM(TouchScreenKeyboardType, Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad,
            NamePhonePad, EmailAddress, Social, Search, DecimalPad)

// The phone's on-screen keyboard, simulated. At most one keyboard is on screen; opening another
// takes the focus from it. The user's side (typing, Done, Cancel, tapping elsewhere) is driven by
// the static Type / Backspace / Done / Cancel / LoseFocus, which tests and the window layer call.
//
// Texts are UTF-8; the selection and the character limit count 16-bit units, and the limit cuts
// on text-element boundaries, so an emoji or an accented letter is never split. The keyboard
// covers the bottom of the screen and reports a height of "KeyboardHeightRatio" (a setting, a
// fraction of the screen height, 0.4 by default) while visible, 0 otherwise. Main thread only.
class TouchScreenKeyboard : public std::enable_shared_from_this<TouchScreenKeyboard> {
public:
    enum class Status { Visible, Done, Canceled, LostFocus };
    ENGINE_ENUM_IN_CLASS(Status, Visible, Done, Canceled, LostFocus)

    static constexpr float DefaultHeightRatio = 0.4f;

    // Shows a keyboard editing `text` (cut to the limit) with the caret at its end. A limit of 0
    // means none. ArgumentOutOfRangeException for a negative limit; NotSupportedException when the
    // platform has no on-screen keyboard.
    static std::shared_ptr<TouchScreenKeyboard> Open(std::string_view text,
                                                     TouchScreenKeyboardType keyboardType = TouchScreenKeyboardType::Default,
                                                     bool autocorrection = true, bool multiline = false,
                                                     bool secure = false, bool alert = false,
                                                     std::string_view textPlaceholder = {}, int characterLimit = 0);

    const std::string& text() const { return text_; }
    // Cuts to the limit; the caret goes to the end.
    void SetText(std::string_view text);
    // Positions past the end are pulled back into the text; ArgumentOutOfRangeException for a
    // negative start or length. Both throw InvalidOperationException where the platform cannot
    // read (canGetSelection) or set (canSetSelection) the keyboard's selection.
    RangeInt selection() const;
    void SetSelection(RangeInt selection);
    bool canGetSelection() const;
    bool canSetSelection() const;

    Status status() const { return status_; }
    // Whether this keyboard is the one on screen. Switching it off hides it (status LostFocus);
    // switching it on shows it again (status Visible), taking the focus from any other.
    bool active() const { return status_ == Status::Visible; }
    void SetActive(bool active);

    int characterLimit() const { return characterLimit_; }
    // Cuts the present text when it is longer. ArgumentOutOfRangeException when negative.
    void SetCharacterLimit(int limit);

    TouchScreenKeyboardType type() const { return type_; }
    bool autocorrection() const { return autocorrection_; }
    bool multiline() const { return multiline_; }
    bool secure() const { return secure_; }
    bool alert() const { return alert_; }
    const std::string& textPlaceholder() const { return textPlaceholder_; }

    // --- the platform

    // True: the app runs as on a phone. Settable for tests of the desktop paths.
    static bool isSupported();
    static void SetSupported(bool supported);
    // False: text is edited in the keyboard, not in place in the field.
    static bool isInPlaceEditingAllowed();
    static void SetInPlaceEditingAllowed(bool allowed);
    // Whether the keyboard's own input box above the keys is hidden.
    static bool hideInput();
    static void SetHideInput(bool hide);
    // Whether the platform's keyboards report their selection, and take one; both by default.
    static void SetSelectionSupport(bool canGet, bool canSet);

    // Whether a keyboard is on screen.
    static bool visible();
    // The part of the screen the keyboard covers, in pixels from the bottom-left corner: the full
    // width at the bottom while visible, empty otherwise.
    static Rect area();
    // The height of area(), rounded to whole pixels.
    static int height();
    // The new height at each change (opening, closing, a new screen size or ratio while visible).
    static Rx::Observable<int> heightObservable();
    static float heightRatio();
    // ArgumentOutOfRangeException outside 0 to 1.
    static void SetHeightRatio(float ratio);

    // The keyboard on screen, or nullptr.
    static std::shared_ptr<TouchScreenKeyboard> current();

    // --- what the user does on the keyboard on screen; InvalidOperationException when none is

    // Replaces the selection with `text`, as much of it as the limit leaves room for (whole text
    // elements); the caret follows it. On a single-line keyboard a line break presses Done after
    // the text before it.
    static void Type(std::string_view text);
    // Deletes the selection, or else the text element before the caret.
    static void Backspace();
    static void Done();
    static void Cancel();
    // The user tapped outside the keyboard.
    static void LoseFocus();

    struct Passkey;
    TouchScreenKeyboard(const Passkey&, TouchScreenKeyboardType type, bool autocorrection, bool multiline,
                        bool secure, bool alert, std::string textPlaceholder, int characterLimit);

private:
    void Close(Status status);
    void ReplaceSelection(std::string_view replacement);

    std::string text_;
    RangeInt selection_;
    Status status_ = Status::LostFocus;  // until shown
    int characterLimit_ = 0;
    TouchScreenKeyboardType type_;
    bool autocorrection_;
    bool multiline_;
    bool secure_;
    bool alert_;
    std::string textPlaceholder_;
};

}  // namespace Engine
