/*
 * Simulates the on-screen keyboard: each object holds its own text, selection and status, while
 * one shared state holds the keyboard on screen, the platform flags and the height published last.
 * Open and SetActive put a keyboard into that state and Close takes it out; each then calls
 * ReportHeight, which publishes only a real change. The user's actions find the current keyboard
 * through RequireCurrent and edit it through ReplaceSelection. A keyboard has the status Visible
 * exactly while it is the current one, and the order of steps in SetActive, Close and Reset keeps
 * it so for subscribers.
 */
#include "engine/input/TouchScreenKeyboard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/Settings.h"
#include "engine/core/Utf16.h"
#include "engine/input/Screen.h"
#include "engine/rx/Subjects.h"

namespace Engine {

// Defined only here, so other source files cannot make one: the constructor is public for
// make_shared, yet keyboards come only from Open.
struct TouchScreenKeyboard::Passkey {};

namespace {

constexpr std::string_view heightRatioSetting = "KeyboardHeightRatio";

float StartUpHeightRatio() {
    const auto setting = Settings::Get(heightRatioSetting);
    if (!setting) return TouchScreenKeyboard::DefaultHeightRatio;
    const std::string text = Trim(*setting);
    char* end = nullptr;
    const double ratio = std::strtod(text.c_str(), &end);
    // The empty test is needed because strtod reads nothing from an empty text and leaves end at
    // its start, which is also its end, so it would pass as 0. Trailing characters, as in "40%",
    // fail on end, and NaN fails both comparisons.
    if (!text.empty() && end == text.c_str() + text.size() && ratio >= 0 && ratio <= 1) return static_cast<float>(ratio);
    Debug::LogWarning("The setting KeyboardHeightRatio is not a fraction from 0 to 1; the default is used.");
    return TouchScreenKeyboard::DefaultHeightRatio;
}

struct Platform {
    bool supported = true;
    bool inPlaceEditing = false;
    bool hideInput = false;
    bool canGetSelection = true;
    bool canSetSelection = true;
    // Runs each time a Platform is built, so the first use after a shutdown reads the setting
    // again.
    float heightRatio = StartUpHeightRatio();
};

// The height stream outlives engine shutdowns; the keyboard on screen and the platform flags start
// over, quietly.
class KeyboardState {
public:
    // Asking for the screen's stream here finishes building the screen's static state before this
    // one, so it is destroyed later and the destructor can still dispose of the subscription.
    // ReportHeight goes back through State and so must not run until this constructor has
    // returned.
    KeyboardState()
        : shutdown_(Application::OnShutdown([this] { Reset(); })),
          screenChanges_(Screen::resolutionObservable().Subscribe([this] { ReportHeight(); })) {}
    ~KeyboardState() { screenChanges_.Dispose(); }
    KeyboardState(const KeyboardState&) = delete;
    KeyboardState& operator=(const KeyboardState&) = delete;

    Platform& platform() {
        if (!platform_) platform_.emplace();
        return *platform_;
    }

    // Publishes the height when it differs from the one published last.
    void ReportHeight() {
        const int height = TouchScreenKeyboard::height();
        if (height == reportedHeight) return;
        // Stored before publishing, so a subscriber that changes the height again is compared with
        // this value and not with the one before it.
        reportedHeight = height;
        heightChanged.OnNext(height);
    }

    // Shares ownership, so a keyboard on screen lives on even when the caller of Open drops its
    // pointer.
    std::shared_ptr<TouchScreenKeyboard> current;
    int reportedHeight = 0;
    Rx::Subject<int> heightChanged;

private:
    void Reset() {
        // Its owner may still read it: it just is no longer on screen.
        const auto keyboard = std::move(current);
        // Matches the height without a keyboard, so the next opening publishes again.
        reportedHeight = 0;
        platform_.reset();
        // Since current is already empty, Close only sets the status to LostFocus and returns
        // before ReportHeight. That keeps the shutdown quiet.
        if (keyboard) keyboard->SetActive(false);
    }

    std::optional<Platform> platform_;
    PlayerLoopRegistration shutdown_;
    Disposable screenChanges_;
};

KeyboardState& State(const char* what) {
    ENGINE_ASSERT_MAIN_THREAD(what);
    static KeyboardState state;
    return state;
}

void CheckLimit(int limit) {
    if (limit < 0) throw ArgumentOutOfRangeException("characterLimit", "A character limit is 0 (none) or more.");
}

// Valid UTF-8, cut to the limit on text-element boundaries.
std::string Limited(std::string_view text, int limit) {
    return limit > 0 ? CutToTextElements16(text, limit) : ToUtf8(ToUtf16(text));
}

// Returns an owning pointer, so the keyboard outlives the caller's work on it even when Close
// takes it off the screen.
std::shared_ptr<TouchScreenKeyboard> RequireCurrent(const char* what) {
    auto keyboard = State(what).current;
    if (!keyboard) throw InvalidOperationException(std::string(what) + ": no on-screen keyboard is visible.");
    return keyboard;
}

}  // namespace

TouchScreenKeyboard::TouchScreenKeyboard(const Passkey&, TouchScreenKeyboardType type, bool autocorrection,
                                         bool multiline, bool secure, bool alert, std::string textPlaceholder,
                                         int characterLimit)
    : characterLimit_(characterLimit),
      type_(type),
      autocorrection_(autocorrection),
      multiline_(multiline),
      secure_(secure),
      alert_(alert),
      textPlaceholder_(std::move(textPlaceholder)) {}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(std::string_view text, TouchScreenKeyboardType keyboardType,
                                                               bool autocorrection, bool multiline, bool secure,
                                                               bool alert, std::string_view textPlaceholder,
                                                               int characterLimit) {
    auto& state = State("TouchScreenKeyboard::Open");
    CheckLimit(characterLimit);
    if (!state.platform().supported) throw NotSupportedException("This platform has no on-screen keyboard.");
    auto keyboard = std::make_shared<TouchScreenKeyboard>(Passkey{}, keyboardType, autocorrection, multiline, secure,
                                                          alert, ToUtf8(ToUtf16(textPlaceholder)), characterLimit);
    // The limit is already set by the constructor, so this cuts the text to it. Showing comes
    // last, so that height subscribers find the text in place; it needs shared_from_this and could
    // not happen in the constructor.
    keyboard->SetText(text);
    keyboard->SetActive(true);
    return keyboard;
}

void TouchScreenKeyboard::SetText(std::string_view text) {
    ENGINE_ASSERT_MAIN_THREAD("TouchScreenKeyboard::SetText");
    text_ = Limited(text, characterLimit_);
    // Counted in 16-bit units, not bytes: "a" and an emoji outside the 16-bit range put the caret
    // at 3.
    selection_ = {Length16(text_), 0};
}

RangeInt TouchScreenKeyboard::selection() const {
    // Guards outside readers only; typing and Backspace use selection_ directly and work without
    // this support.
    if (!canGetSelection()) throw InvalidOperationException("This platform's keyboard does not report its selection.");
    return selection_;
}

bool TouchScreenKeyboard::canGetSelection() const {
    return State("TouchScreenKeyboard::canGetSelection").platform().canGetSelection;
}

bool TouchScreenKeyboard::canSetSelection() const {
    return State("TouchScreenKeyboard::canSetSelection").platform().canSetSelection;
}

void TouchScreenKeyboard::SetSelection(RangeInt selection) {
    ENGINE_ASSERT_MAIN_THREAD("TouchScreenKeyboard::SetSelection");
    if (!canSetSelection()) throw InvalidOperationException("This platform's keyboard does not take a selection.");
    if (selection.start < 0) throw ArgumentOutOfRangeException("selection", "A selection starts at 0 or later.");
    if (selection.length < 0) throw ArgumentOutOfRangeException("selection", "A selection has a length of 0 or more.");
    const int length = Length16(text_);
    const int start = std::min(selection.start, length);
    // The length is cut against what is left after the start, which avoids a sum that could
    // overflow. In a text of 5 units, {3, 10} becomes {3, 2} and {9, 4} becomes {5, 0}.
    selection_ = {start, std::min(selection.length, length - start)};
}

// Switching off a keyboard that is already closed changes nothing, so a status of Done or Canceled
// stays.
void TouchScreenKeyboard::SetActive(bool active) {
    auto& state = State("TouchScreenKeyboard::SetActive");
    if (!active) {
        Close(Status::LostFocus);
        return;
    }
    if (status_ == Status::Visible) return;
    // One keyboard on screen: this one takes the place of any other without the height dropping between.
    if (state.current) state.current->status_ = Status::LostFocus;
    status_ = Status::Visible;
    state.current = shared_from_this();
    state.ReportHeight();
}

// Unlike SetText, this keeps the selection as far as the text still reaches: "abcdef" with {2, 3}
// and a limit of 4 becomes "abcd" with {2, 2}.
void TouchScreenKeyboard::SetCharacterLimit(int limit) {
    ENGINE_ASSERT_MAIN_THREAD("TouchScreenKeyboard::SetCharacterLimit");
    CheckLimit(limit);
    characterLimit_ = limit;
    if (limit == 0 || Length16(text_) <= limit) return;
    const RangeInt selection = selection_;
    text_ = CutToTextElements16(text_, limit);
    // Measured again because the cut can fall short of the limit, when a text element would
    // straddle it.
    const int length = Length16(text_);
    const int start = std::min(selection.start, length);
    selection_ = {start, std::min(selection.end(), length) - start};
}

void TouchScreenKeyboard::Close(Status status) {
    auto& state = State("TouchScreenKeyboard::Close");
    // The first closing wins: a later Cancel or LostFocus cannot overwrite Done.
    if (status_ != Status::Visible) return;
    status_ = status;
    if (state.current.get() != this) return;
    const auto self = std::move(state.current);  // keeps this alive to the end
    // With current emptied, height() is 0, so this publishes 0 unless the height was 0 already.
    // Subscribers see the final status.
    state.ReportHeight();
}

// Needs a selection_ that lies within the text, as substr throws for a start past the end. The
// setters that change text or selection keep it so.
void TouchScreenKeyboard::ReplaceSelection(std::string_view replacement) {
    const std::u16string units = ToUtf16(text_);
    const auto start = static_cast<std::size_t>(selection_.start);
    const auto end = static_cast<std::size_t>(selection_.end());
    const std::u16string before = units.substr(0, start);
    const std::u16string after = units.substr(end);
    std::u16string inserted;
    if (characterLimit_ > 0) {
        // The selected text does not count, as it is about to go: with a limit of 10, 8 units of
        // text and 3 of them selected, there is room for 5.
        const int room = characterLimit_ - static_cast<int>(before.size() + after.size());
        inserted = ToUtf16(CutToTextElements16(replacement, std::max(room, 0)));
    } else {
        inserted = ToUtf16(replacement);
    }
    text_ = ToUtf8(before + inserted + after);
    selection_ = {static_cast<int>(before.size() + inserted.size()), 0};
}

bool TouchScreenKeyboard::isSupported() { return State("TouchScreenKeyboard::isSupported").platform().supported; }

// Of the keyboard's actions only Open heeds this flag; a keyboard already on screen stays there.
void TouchScreenKeyboard::SetSupported(bool supported) {
    State("TouchScreenKeyboard::SetSupported").platform().supported = supported;
}

bool TouchScreenKeyboard::isInPlaceEditingAllowed() {
    return State("TouchScreenKeyboard::isInPlaceEditingAllowed").platform().inPlaceEditing;
}

void TouchScreenKeyboard::SetInPlaceEditingAllowed(bool allowed) {
    State("TouchScreenKeyboard::SetInPlaceEditingAllowed").platform().inPlaceEditing = allowed;
}

bool TouchScreenKeyboard::hideInput() { return State("TouchScreenKeyboard::hideInput").platform().hideInput; }

void TouchScreenKeyboard::SetHideInput(bool hide) { State("TouchScreenKeyboard::SetHideInput").platform().hideInput = hide; }

void TouchScreenKeyboard::SetSelectionSupport(bool canGet, bool canSet) {
    auto& platform = State("TouchScreenKeyboard::SetSelectionSupport").platform();
    platform.canGetSelection = canGet;
    platform.canSetSelection = canSet;
}

// Can be true while height() is 0 and area() is empty, namely with a height ratio that rounds to
// no pixels.
bool TouchScreenKeyboard::visible() { return State("TouchScreenKeyboard::visible").current != nullptr; }

Rect TouchScreenKeyboard::area() {
    const int keyboardHeight = height();
    if (keyboardHeight == 0) return {};
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(keyboardHeight)};
}

int TouchScreenKeyboard::height() {
    auto& state = State("TouchScreenKeyboard::height");
    if (!state.current) return 0;
    // At the default ratio a screen 1334 high gives 533.6, so 534. In the default rounding mode
    // halves go to the even number: 666.5 gives 666.
    return static_cast<int>(std::nearbyint(state.platform().heightRatio * static_cast<float>(Screen::height())));
}

Rx::Observable<int> TouchScreenKeyboard::heightObservable() {
    return State("TouchScreenKeyboard::heightObservable").heightChanged.AsObservable();
}

float TouchScreenKeyboard::heightRatio() { return State("TouchScreenKeyboard::heightRatio").platform().heightRatio; }

void TouchScreenKeyboard::SetHeightRatio(float ratio) {
    auto& state = State("TouchScreenKeyboard::SetHeightRatio");
    // Written as a negated range so that NaN is refused too.
    if (!(ratio >= 0 && ratio <= 1)) throw ArgumentOutOfRangeException("ratio", "The height ratio is 0 to 1.");
    state.platform().heightRatio = ratio;
    // Publishes nothing while no keyboard is on screen, or when the rounded height stays the same,
    // as from 0.4 to 0.4001 at 1334 pixels.
    state.ReportHeight();
}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::current() {
    return State("TouchScreenKeyboard::current").current;
}

void TouchScreenKeyboard::Type(std::string_view text) {
    const auto keyboard = RequireCurrent("TouchScreenKeyboard::Type");
    std::string_view typed = text;
    bool done = false;
    if (!keyboard->multiline_) {
        const auto lineBreak = typed.find_first_of("\r\n");
        if (lineBreak != std::string_view::npos) {
            // What follows the break is dropped: "ab\r\ncd" types "ab" and presses Done. A
            // multiline keyboard takes the breaks as text.
            typed = typed.substr(0, lineBreak);
            done = true;
        }
    }
    // Comes before Close, so whoever hears of the closing reads the finished text.
    keyboard->ReplaceSelection(typed);
    if (done) keyboard->Close(Status::Done);
}

void TouchScreenKeyboard::Backspace() {
    const auto keyboard = RequireCurrent("TouchScreenKeyboard::Backspace");
    // A reference, so widening it below changes the selection that ReplaceSelection then deletes.
    RangeInt& selection = keyboard->selection_;
    if (selection.length == 0) {
        if (selection.start == 0) return;
        const auto boundaries = TextElementBoundaries(keyboard->text_);
        // The last element start before the caret: the whole emoji or accented letter goes.
        const auto before = std::lower_bound(boundaries.begin(), boundaries.end(), selection.start);
        // The caret is past 0 here, so the boundary at 0 lies before it and prev is valid. For "a"
        // and a two-unit emoji with the caret at 3, the start found is 1 and the selection becomes
        // {1, 2}.
        const int from = *std::prev(before);
        selection = {from, selection.start - from};
    }
    keyboard->ReplaceSelection({});
}

void TouchScreenKeyboard::Done() { RequireCurrent("TouchScreenKeyboard::Done")->Close(Status::Done); }

void TouchScreenKeyboard::Cancel() { RequireCurrent("TouchScreenKeyboard::Cancel")->Close(Status::Canceled); }

void TouchScreenKeyboard::LoseFocus() { RequireCurrent("TouchScreenKeyboard::LoseFocus")->Close(Status::LostFocus); }

}  // namespace Engine
