/*
 * Turns `account delete` lines into clicks, text edits, keyboard reports and a state line on the
 * deletion screen. Run checks the word count and dispatches; apart from open, which goes to the
 * presenter, the actions look up the topmost screen afresh through Shown, so only the ExecuteObs
 * subscription is bound to one particular screen. Poll moves that subscription when another screen
 * comes to the top. The input commands and Print share one process-wide loopback native side,
 * where a field is found by its receiver name. Input that cannot be carried out ends in BadLine.
 */
#include "tools/engageprobe/AccountDeleteCommands.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/setting/AccountDelete.h"
#include "app/setting/AccountDeleteReasonToggle.h"
#include "app/setting/AccountPresenter.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/TapDetector.h"
#include "engine/input/Screen.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/ui/NativeMessages.h"
#include "engine/ui/PointerEventData.h"
#include "framework/input/NativeEditText.h"
#include "framework/ui/NativeText.h"
#include "proto/user.pb.h"
#include "tools/ButtonTaps.h"
#include "tools/JsonText.h"
#include "tools/OpenScreens.h"
#include "tools/SeededProbe.h"

namespace EngageProbe {

namespace {

using Tamsine::UI::Account::AccountDelete;
using Engine::Platform::LoopbackNativeInput;

// The edit field's native side, for the whole process: the app may still close a screen with a
// field after the commands are gone, and a field whose native side went first fails its calls.
LoopbackNativeInput& NativeSideOfAccountDelete() {
    // Member order matters: registrations is initialised by calling Register on input, so input
    // must be declared first. On destruction the order reverses and the registrations go before
    // the input they came from.
    struct Side {
        std::shared_ptr<LoopbackNativeInput> input = LoopbackNativeInput::Create();
        std::vector<Engine::Platform::AndroidClassRegistration> registrations = input->Register();
    };
    // Built once, on the first call; the constructor below makes that call so that the side exists
    // early.
    static Side side;
    return *side.input;
}

// Reads the part's own flag only, so a part under a hidden parent still counts as shown; a null
// part counts as hidden. The click commands use activeInHierarchy instead, which takes the parents
// into account.
bool ShownOfAccountDelete(const Engine::Component* part) { return part && part->gameObject()->activeSelf(); }
bool ShownOfAccountDelete(const Engine::GameObject* part) { return part && part->activeSelf(); }

// The first active content wins, so if two were active at once the earlier in this order would be
// named.
const char* PageOfAccountDeleteScreen(const AccountDelete& screen) {
    if (ShownOfAccountDelete(screen.topContent.Get())) return "list";
    if (ShownOfAccountDelete(screen.reasonContent.Get())) return "reason";
    if (ShownOfAccountDelete(screen.confirmContent.Get())) return "confirm";
    return "none";
}

// Protobuf gives an empty name for a value outside the enum, and the number is printed then: if 99
// were no member, the result would be "99".
std::string ReasonNameOfAccountDelete(pb::DeleteUserReasonCode::Enum code) {
    const std::string& name = pb::DeleteUserReasonCode::Enum_Name(code);
    return name.empty() ? std::to_string(static_cast<int>(code)) : name;
}

std::string ShownWordOfAccountDelete(const Engine::Component* part) {
    return ShownOfAccountDelete(part) ? "shown" : "hidden";
}

}  // namespace

// Written by hand: a new sub-command needs an entry here, a branch in Run and a place in Run's
// closing error, and a new field in Print belongs in the last entry.
const char* AccountDeleteCommands::Usage() {
    return "  account delete open         the account deletion screen (its execute prints\n"
           "                              emit ExecuteObs [NAME, TEXT]: the reason's DeleteUserReasonCode\n"
           "                              member and the text typed, both JSON strings)\n"
           "  account delete row I        a click on reason row I (from 0, in the list's order)\n"
           "  account delete next|cancel|execute|back\n"
           "                              a click on that button of the screen (a hidden one: exit 2)\n"
           "  account delete type [TEXT]  the reason input's text becomes TEXT, its words joined by one\n"
           "                              space (none: empty), reported as the field reports an edit\n"
           "  account delete keyboard H   the reason input reports a keyboard H pixels high (0: closed)\n"
           "  account delete tapaway      a tap beside the input while the keyboard is up\n"
           "  account delete print        -> delete page=list|reason|confirm checked=NAME\n"
           "                              next=enabled|disabled|hidden cancel=shown|hidden\n"
           "                              execute=shown|hidden counter=TEXT root=X,Y detector=on|off\n"
           "                              input=shown|hidden (the checked row's reason, the remaining\n"
           "                              count as shown, the page root's position in canvas units)\n";
}

AccountDeleteCommands::AccountDeleteCommands(ProbeContext context) : context(std::move(context)) {
    // Before any screen makes its field: the field takes the native side there is then.
    NativeSideOfAccountDelete();
}

// The ExecuteObs handler captures this and prints through context, so it must be detached before
// the object goes; the screen itself may live longer.
AccountDeleteCommands::~AccountDeleteCommands() { subscriptions.Dispose(); }

void AccountDeleteCommands::Run(const Words& words, Tamsine::Account::Presenter& presenter) {
    const std::string sub = words.size() > 2 ? words[2] : std::string();
    // Counts the words after the sub-command: `account delete row 2` has 4 words, 1 argument plus
    // the 3 leading ones. It has to run before words[3] is read, since it is what proves that the
    // word exists.
    const auto argumentsAre = [&](std::size_t count) {
        if (words.size() != count + 3)
            throw BadLine{"account delete " + sub + " takes " + std::to_string(count) + " argument" +
                          (count == 1 ? "" : "s")};
    };
    if (sub == "open") {
        argumentsAre(0);
        presenter.OpenAccountDelete();
    } else if (sub == "row") {
        argumentsAre(1);
        TapRow(words[3]);
    } else if (sub == "next" || sub == "cancel" || sub == "execute" || sub == "back") {
        argumentsAre(0);
        TapButton(sub);
    } else if (sub == "type") {
        // The rest of the line, its words joined by one space.
        std::string text;
        // `type a b` gives "a" from words[3], then " b" from words[4]. With nothing after type the
        // loop does not run, and the empty text clears the input.
        for (std::size_t i = 3; i < words.size(); ++i) text += (i > 3 ? " " : "") + words[i];
        Type(text);
    } else if (sub == "keyboard") {
        argumentsAre(1);
        Keyboard(words[3]);
    } else if (sub == "tapaway") {
        argumentsAre(0);
        TapAway();
    } else if (sub == "print") {
        argumentsAre(0);
        Print();
    } else {
        throw BadLine{"account delete takes open, row, next, cancel, execute, back, type, keyboard, tapaway or print "
                      "(see --help)" + (sub.empty() ? std::string() : ": " + sub)};
    }
}

void AccountDeleteCommands::Poll() {
    AccountDelete* open = Open();
    // The screen already subscribed to is skipped, otherwise every frame would add a subscription
    // and one execute would print many lines. With no screen open, the last one stays remembered.
    if (!open || open == screen.Get()) return;
    screen = open;
    // Drops the previous screen's handler, so that only the newest screen prints. The collection
    // is cleared, not disposed, because it is filled again right away.
    subscriptions.Clear();
    subscriptions.Add(open->ExecuteObs().Subscribe([this](const AccountDelete::Reason& reason) {
        context.print("emit ExecuteObs [" + Tools::JsonString(ReasonNameOfAccountDelete(reason.first)) + "," +
                      Tools::JsonString(reason.second) + "]");
    }));
}

AccountDelete* AccountDeleteCommands::Open() const {
    // The last entry is taken as the topmost screen; back() needs the check for an empty list.
    const auto open = Tools::OpenScreens<AccountDelete>(*context.app.Layer());
    return open.empty() ? nullptr : open.back();
}

AccountDelete& AccountDeleteCommands::Shown(const std::string& what) const {
    AccountDelete* open = Open();
    if (!open) throw BadLine{"account delete " + what + ": the account deletion screen is not open"};
    return *open;
}

void AccountDeleteCommands::TapRow(const std::string& text) {
    AccountDelete& open = Shown("row");
    // Signed on purpose: with no rows, rows - 1 is -1 and the range is empty, where an unsigned
    // size would wrap to a huge upper bound. Five rows allow 0 to 4.
    const auto rows = static_cast<std::int64_t>(open.toggles.size());
    const auto index = Tools::ParseWholeBetween(text, 0, rows - 1);
    if (!index) throw BadLine{"account delete row takes a row from 0 to " + std::to_string(rows - 1) + ": " + text};
    Tamsine::UI::AccountDeleteReasonToggle* row = open.toggles[static_cast<std::size_t>(*index)].Get();
    Tamsine::UI::ExButton* button = row ? row->button.Get() : nullptr;
    // What a user does not see, a user cannot tap.
    if (!button || !button->gameObject()->activeInHierarchy())
        throw BadLine{"account delete row: the reason list is not shown"};
    Tools::TapAfterTapLock(*button, context.until);
}

void AccountDeleteCommands::TapButton(const std::string& name) {
    AccountDelete& open = Shown(name);
    // The last case takes any name not matched before it. Run passes just the four names, so a
    // button added there needs its own case here, or its command would click back.
    Tamsine::UI::ExButton* button = name == "next"     ? open.nextButton.Get()
                                    : name == "cancel" ? open.cancelButton.Get()
                                    : name == "execute" ? open.executeButton.Get()
                                                        : open.backButton.Get();
    // A button whose own flag is on but whose page is hidden is refused too, although Print goes
    // by the own flag alone.
    if (!button || !button->gameObject()->activeInHierarchy())
        throw BadLine{"account delete " + name + ": the " + name + " button is hidden"};
    Tools::TapAfterTapLock(*button, context.until);
}

// The reason input's receiver while its field is there to type in.
std::string AccountDeleteCommands::LiveInput(const std::string& what) const {
    AccountDelete& open = Shown(what);
    Brivel::Input::NativeEditText* input = open.reasonInput.Get();
    // A null input leaves field null, and the test below checks field first, so input is not
    // dereferenced when it is missing.
    const LoopbackNativeInput::Instance* field =
        input ? NativeSideOfAccountDelete().Find(input->ReceiverName()) : nullptr;
    if (!field || !field->shown || !input->gameObject()->activeInHierarchy())
        throw BadLine{"account delete " + what + ": the reason input is not shown"};
    return input->ReceiverName();
}

void AccountDeleteCommands::Type(const std::string& text) {
    // Cut to the field's limit as the platform cuts what is typed.
    if (!NativeSideOfAccountDelete().Replace(LiveInput("type"), text))
        throw BadLine{"account delete type: the reason input is not shown"};
}

void AccountDeleteCommands::Keyboard(const std::string& text) {
    // Looked up before the height is parsed, so a hidden input is the error reported even when the
    // height is bad as well.
    const std::string receiver = LiveInput("keyboard");
    const auto height = Tools::ParseWholeBetween(text, 0, Engine::Screen::MaxSize);
    if (!height)
        throw BadLine{"account delete keyboard takes a height in pixels from 0 to " +
                      std::to_string(Engine::Screen::MaxSize) + ": " + text};
    Engine::NativeMessages::Send(receiver, "OnHeightChanged", std::to_string(*height));
}

void AccountDeleteCommands::TapAway() {
    AccountDelete& open = Shown("tapaway");
    Tamsine::UI::TapDetector* detector = open.keyboardUnFocusDetector.Get();
    if (!detector || !detector->gameObject()->activeInHierarchy())
        throw BadLine{"account delete tapaway: the keyboard is down, there is nothing beside it to tap"};
    // The detector's handlers are called directly below, without the helper that the button clicks
    // go through, so the wait for a running button process is done here.
    context.until([] { return !Tamsine::UI::ExButton::AnyProcess(); });
    Engine::PointerEventData tap;
    tap.SetButton(Engine::PointerEventData::InputButton::Left);
    // No input system fills the event, so both positions are set by hand. They are equal, which
    // makes the press and release a tap without movement; the point plays no part in choosing the
    // detector.
    tap.SetPosition({10, 10});
    tap.SetPressPosition({10, 10});
    detector->OnPointerDown(tap);
    detector->OnPointerUp(tap);
}

void AccountDeleteCommands::Print() {
    AccountDelete& open = Shown("print");
    // Several checked rows are joined with "+", as in A+B; none checked prints as "none".
    std::string checked;
    for (const auto& row : open.toggles)
        if (row && row->IsChecked()) checked += (checked.empty() ? "" : "+") + ReasonNameOfAccountDelete(row->Reason());
    const Tamsine::UI::ExButton* next = open.nextButton.Get();
    // The hidden test comes first and also covers a null button, so interactable() is called only
    // on an existing one.
    const char* nextState = !ShownOfAccountDelete(next) ? "hidden" : next->interactable() ? "enabled" : "disabled";
    // A missing root prints as 0,0, the same as a root at the origin.
    const Engine::Vector2 root = open.rootRect ? open.rootRect->anchoredPosition() : Engine::Vector2{};
    const Brivel::Input::NativeEditText* input = open.reasonInput.Get();
    const LoopbackNativeInput::Instance* field =
        input ? NativeSideOfAccountDelete().Find(input->ReceiverName()) : nullptr;
    // The same conditions as in LiveInput, but reported instead of thrown, so Print works on pages
    // without the input.
    const bool inputShown = field && field->shown && input->gameObject()->activeInHierarchy();
    // One line of key=value fields. The root is rounded to whole units, halves away from zero, so
    // -12.5 prints as -13. Without a counter text, nothing follows "counter=".
    context.print(std::string("delete page=") + PageOfAccountDeleteScreen(open) +
                  " checked=" + (checked.empty() ? "none" : checked) + " next=" + nextState +
                  " cancel=" + ShownWordOfAccountDelete(open.cancelButton.Get()) +
                  " execute=" + ShownWordOfAccountDelete(open.executeButton.Get()) +
                  " counter=" + (open.remainReasonCountText ? open.remainReasonCountText->text() : std::string()) +
                  " root=" + std::to_string(std::lround(root.x)) + "," + std::to_string(std::lround(root.y)) +
                  " detector=" + (ShownOfAccountDelete(open.keyboardUnFocusDetector.Get()) ? "on" : "off") +
                  " input=" + (inputShown ? "shown" : "hidden"));
}

}  // namespace EngageProbe
