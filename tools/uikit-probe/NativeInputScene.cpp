// The native input scene: a native edit text, the chat input bar and the keyboard height adjuster,
// over the loopback native side (--native) or the fallbacks.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/nativeinput/NativeKeyboardHeightAdjuster.h"
#include "app/ui/control/TapDetector.h"
#include "engine/core/EnumInfo.h"
#include "engine/input/Event.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/scene/ApplicationEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/NativeMessages.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "framework/input/ChatInputField.h"
#include "framework/input/DefaultChatInputField.h"
#include "framework/input/DefaultChatInputFieldComponent.h"
#include "framework/input/DefaultEditText.h"
#include "framework/input/DefaultEditTextComponent.h"
#include "framework/input/NativeEditText.h"
#include "tools/uikit-probe/Scenes.h"

namespace UikitProbe {

namespace {

using Brivel::Input::ChatInputField;
using Brivel::Input::ChatInputFieldMode;
using Brivel::Input::NativeEditText;
using Engine::Platform::AndroidValue;
using Engine::Platform::LoopbackNativeInput;

// Splits at commas and hands each part to ParseNumber, so "1,0.5,0,1" gives four channels in the
// order R, G, B, A. Three or five parts throw. This function sets no range of its own for a
// channel.
Engine::Color ParseColourOfNativeInput(const std::string& word) {
    std::vector<float> channels;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing comma still counts as a part: with "1,0,0," start
    // ends at 6, the word's length, and ParseNumber is handed an empty string instead of the part
    // being dropped.
    while (start <= word.size()) {
        const std::size_t comma = word.find(',', start);
        const std::string part = word.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        channels.push_back(ParseNumber(part, "colour channel"));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (channels.size() != 4) throw ScriptError{"a colour is R,G,B,A: " + word};
    return {channels[0], channels[1], channels[2], channels[3]};
}

// Script verbs come in through Command, which drives field_ directly and bar_ through Chat.
// Results go out by two ways: listeners and loopback observers write event lines as things happen,
// and Print writes the present state when asked. Whether loopback_ is set decides if typing and
// pressing go to the loopback side or to the fallback's own widgets.
class NativeInputScene final : public Scene {
public:
    // The loopback side is created, registered and observed before the field or the bar is added,
    // so the components are made with their native side already in place and no call of theirs
    // goes unrecorded.
    NativeInputScene(Harness& harness, bool native) : harness_(harness) {
        if (native) {
            loopback_ = LoopbackNativeInput::Create();
            registrations_ = loopback_->Register();
            loopback_->SetCallObserver([this](const LoopbackNativeInput::Call& call) { NoteCall(call); });
            loopback_->SetReportObserver([this](const std::string& receiver, const std::string& method,
                                                const std::string& payload) {
                harness_.Event("report " + receiver + " " + method + " " + Text(payload));
            });
        }
        // Outside is made before Panel and Bar and covers the whole reference area, so it lies
        // behind them and takes the taps that miss them. It starts inactive, and Print reports its
        // later state.
        auto* outsideObject = Engine::GameObject::CreateUI("Outside", harness_.Canvas());
        Harness::Place(static_cast<Engine::RectTransform*>(outsideObject->transform()), 0, 0, Harness::ReferenceWidth,
                       Harness::ReferenceHeight);
        outside_ = outsideObject->AddComponent<Tamsine::UI::TapDetector>();
        outsideObject->SetActive(false);
        auto* panelObject = Engine::GameObject::CreateUI("Panel", harness_.Canvas());
        panel_ = static_cast<Engine::RectTransform*>(panelObject->transform());
        // Stretched over the canvas, so that its anchored y is the adjuster's lift and 0 at rest.
        panel_->SetAnchorMin({0, 0});
        panel_->SetAnchorMax({1, 1});
        panel_->SetOffsetMin({0, 0});
        panel_->SetOffsetMax({0, 0});

        auto* fieldObject = Engine::GameObject::CreateUI("Field", panel_);
        Harness::Place(static_cast<Engine::RectTransform*>(fieldObject->transform()), 100, 200, 400, 80);
        // The object stays inactive while the component is added and set up. Activated earlier, it
        // could start before createOnStart is cleared and before the listeners are there to report
        // its first events.
        fieldObject->SetActive(false);
        auto* field = fieldObject->AddComponent<NativeEditText>();
        field_ = field;
        // Creation is left to the script's create verb, so a script can also set text, font or
        // limit beforehand and watch what creation makes of them.
        field_->settings().createOnStart = false;
        field_->onCreated().AddListener([this] { harness_.Event("Field onCreated"); });
        field_->onTextChanged().AddListener([this](const std::string& t) { harness_.Event("Field onTextChanged " + Text(t)); });
        field_->onKeyboardHeightChanged().AddListener(
            [this](int h) { harness_.Event("Field onKeyboardHeightChanged " + std::to_string(h)); });
        field_->onKeyboardOpen().AddListener([this](const std::string& t) { harness_.Event("Field onKeyboardOpen " + Text(t)); });
        field_->onKeyboardClosed().AddListener(
            [this](const std::string& t) { harness_.Event("Field onKeyboardClosed " + Text(t)); });
        fieldObject->SetActive(true);

        // Bar hangs on the canvas and not on Panel, so lifting Panel does not carry it along. It
        // gets no listeners here; chat create adds them through BindBar.
        auto* barObject = Engine::GameObject::CreateUI("Bar", harness_.Canvas());
        Harness::Place(static_cast<Engine::RectTransform*>(barObject->transform()), 0, 1234, 750, 100);
        bar_ = barObject->AddComponent<ChatInputField>();

        // The adjuster sits on the canvas's own object and is tied to the field, not to the bar.
        // It works on panel_, whose anchored y Print shows as the lift.
        auto* adjuster = harness_.Canvas()->gameObject()->AddComponent<Tamsine::NativeKeyboardHeightAdjuster>();
        adjuster->selfCanvas = harness_.Canvas()->GetComponent<Engine::Canvas>();
        adjuster->rootRect = panel_;
        adjuster->editText = field;
        adjuster->keyboardUnFocusDetector = outside_;
    }
    // Each reference is asked through Get first, so a component that is already gone is skipped.
    ~NativeInputScene() override {
        // Let go of the native side while it is still there.
        if (auto* field = field_.Get()) field->Dispose();
        if (auto* bar = bar_.Get()) bar->Dispose();
        if (loopback_) {
            // The observers capture this, while loopback_ is shared and may outlive the scene, so
            // they must be taken off. That comes after both Dispose calls, so the native calls
            // made while disposing are still written as events.
            loopback_->SetCallObserver(nullptr);
            loopback_->SetReportObserver(nullptr);
        }
    }

    // Expects at least one word, the verb. A verb handled here gives 1, bad arguments throw
    // ScriptError, and a verb this scene does not know gives nullopt so the caller can tell it
    // from a failed one.
    std::optional<int> Command(const std::vector<std::string>& words) override {
        const std::string& verb = words[0];
        // Counts arguments without the verb: "moverect 1 2 3 4" is five words and passes arity(4).
        auto arity = [&](std::size_t n) {
            if (words.size() != n + 1) throw ScriptError{verb + " takes " + std::to_string(n) + " argument(s)"};
        };
        if (verb == "chat") return Chat(words);
        if (verb == "report") {
            if (words.size() != 4) throw ScriptError{"report takes RECEIVER METHOD PAYLOAD"};
            // The words field, bar and oldbar are turned into receiver names at the moment of the
            // command; any other word is used as the receiver name itself. oldbar lets a script
            // send a late report to the name the bar had just before the last chat create.
            std::string receiver = words[1];
            if (receiver == "field") receiver = field_->ReceiverName();
            else if (receiver == "bar") receiver = bar_->ReceiverName();
            else if (receiver == "oldbar") receiver = oldBarName_;
            const std::string payload = ParseText(words[3], "payload");
            // Written before Send, so the report line stands ahead of the event lines its handlers
            // write.
            harness_.Event("report " + receiver + " " + words[2] + " " + Text(payload));
            Engine::NativeMessages::Send(receiver, words[2], payload);
            return 1;
        }
        if (verb == "create" || verb == "dispose" || verb == "show" || verb == "hide" || verb == "focus" ||
            verb == "unfocus" || verb == "focuslost" || verb == "focusgain") {
            arity(0);
            // The last branch takes both focuslost and focusgain. They tell the whole application,
            // not the field, that focus changed: focuslost sends false and focusgain sends true.
            if (verb == "create") field_->Create();
            else if (verb == "dispose") field_->Dispose();
            else if (verb == "show") field_->Show();
            else if (verb == "hide") field_->Hide();
            else if (verb == "focus") field_->Focus();
            else if (verb == "unfocus") field_->UnFocus();
            else Engine::ApplicationEvents::NotifyFocus(verb == "focusgain");
            return 1;
        }
        // The comma operator fixes the order in these one-line verbs: arity throws on a wrong
        // count before words[1] is read, then the setter runs, and the final 1 is what is
        // returned.
        if (verb == "settext") return arity(1), field_->SetText(ParseText(words[1], "text")), 1;
        if (verb == "placeholder") return arity(1), field_->SetPlaceHolder(ParseText(words[1], "text")), 1;
        if (verb == "fontsize") return arity(1), field_->SetFontSize(ParseInt(words[1], "font size", 0, 10000)), 1;
        if (verb == "fontcolor") return arity(1), field_->SetFontColor(ParseColourOfNativeInput(words[1])), 1;
        if (verb == "bgcolor") return arity(1), field_->SetBackGroundColor(ParseColourOfNativeInput(words[1])), 1;
        if (verb == "limit") return arity(1), field_->SetCharacterLimit(ParseInt(words[1], "limit", 0, 1000000)), 1;
        if (verb == "halign") {
            arity(1);
            // The word must be an enumerator's name, such as Left. An unknown name parses to an
            // empty optional and ends in ScriptError, so the field is not touched.
            auto align = Engine::Enums::Parse<NativeEditText::HAlign>(words[1]);
            if (!align) throw ScriptError{"no horizontal alignment " + words[1]};
            field_->SetHorizontalAlign(*align);
            return 1;
        }
        if (verb == "valign") {
            arity(1);
            auto align = Engine::Enums::Parse<NativeEditText::VAlign>(words[1]);
            if (!align) throw ScriptError{"no vertical alignment " + words[1]};
            field_->SetVerticalAlign(*align);
            return 1;
        }
        if (verb == "moverect") {
            arity(4);
            // Uses the same placing as the constructor, so "moverect 100 200 400 80" puts the
            // field back where it started.
            Harness::Place(static_cast<Engine::RectTransform*>(field_->transform()), ParseNumber(words[1], "x"),
                           ParseNumber(words[2], "y"), ParseNumber(words[3], "width"), ParseNumber(words[4], "height"));
            return 1;
        }
        // report and type ask for ReceiverName each time they run, so no name from before the
        // renaming is kept for them.
        if (verb == "rename") return arity(1), field_->gameObject()->SetName(words[1]), 1;
        if (verb == "type") {
            arity(1);
            Type(field_->ReceiverName(), ParseText(words[1], "text"));
            return 1;
        }
        return std::nullopt;
    }

    void Print() override {
        harness_.Answer("field name " + field_->gameObject()->name() + " created " +
                        (field_->IsNativeUiCreated() ? "true" : "false") + " text " + Text(field_->Text()));
        // A dash stands for a bar without fallback parts, as with --native or before creation, and
        // also for a status that has no enumerator name.
        std::string right = "-";
        if (auto* parts = FallbackBar()) right = std::string(Engine::Enums::NameOf(parts->Status()).value_or("-"));
        harness_.Answer("bar name " + bar_->gameObject()->name() + " text " + Text(bar_->Text()) + " right " + right);
        harness_.Answer("panel " + Number(panel_->anchoredPosition().y));
        harness_.Answer(std::string("outside ") + (outside_->gameObject()->activeSelf() ? "active" : "inactive"));
    }

private:
    // Here words[0] is "chat" and words[1] the command, and the counts below include both: "chat
    // create 100 0 true" is five words, or six with a picture path.
    int Chat(const std::vector<std::string>& words) {
        if (words.size() < 2) throw ScriptError{"chat takes a command"};
        const std::string& verb = words[1];
        if (verb == "create") {
            if (words.size() != 5 && words.size() != 6) throw ScriptError{"chat create takes LIMIT MODE PLUS [PNG]"};
            const int limit = ParseInt(words[2], "limit", 0, 1000000);
            // The range check is what keeps the later cast to ChatInputFieldMode within 0 to 2.
            const int mode = ParseInt(words[3], "mode", 0, 2);
            if (words[4] != "true" && words[4] != "false") throw ScriptError{"PLUS is true or false: " + words[4]};
            // Without a path the optional stays empty. An empty file is something else: a
            // thumbnail that is present with zero bytes. The contents are passed on as read, with
            // no check here that they are a PNG.
            std::optional<std::vector<std::uint8_t>> thumbnail;
            if (words.size() == 6) {
                std::ifstream file(words[5], std::ios::binary);
                if (!file) throw ScriptError{"cannot read " + words[5]};
                thumbnail.emplace(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            }
            // Reached only when every argument has been accepted, so a rejected command leaves the
            // bar and oldBarName_ as they were. The name is taken before Create, since afterwards
            // the bar may answer to another one.
            oldBarName_ = bar_->ReceiverName();
            // The listeners go on before Create, otherwise an onCreated raised during the call
            // would be missed.
            BindBar();
            bar_->Create(limit, std::move(thumbnail), static_cast<ChatInputFieldMode>(mode), words[4] == "true");
            return 1;
        }
        if (verb == "settext" || verb == "type") {
            if (words.size() != 3) throw ScriptError{"chat " + verb + " takes TEXT"};
            const std::string text = ParseText(words[2], "text");
            // settext goes through the bar's own method in both modes. type takes the user's way
            // instead: the loopback side types for the receiver, or the fallback's input field
            // gets the text. A missing fallback is passed on as null, which TypeInto reports as
            // not created.
            if (verb == "settext") bar_->SetText(text);
            else if (loopback_) loopback_->Type(bar_->ReceiverName(), text);
            else TypeInto(FallbackBar() ? FallbackBar()->input : nullptr, text, "the bar");
            return 1;
        }
        if (verb == "press") {
            if (words.size() != 3 || (words[2] != "plus" && words[2] != "stamp" && words[2] != "right"))
                throw ScriptError{"chat press takes plus, stamp or right"};
            if (loopback_) {
                // The loopback side is given the button's word as it stands; the fallback has to
                // map the same word to one of its button objects.
                loopback_->Press(bar_->ReceiverName(), words[2]);
            } else {
                auto* parts = FallbackBar();
                if (!parts) throw ScriptError{"the bar is not created"};
                Engine::Button* button = words[2] == "plus"    ? parts->plusButton
                                         : words[2] == "stamp" ? parts->stampButton
                                                               : parts->rightButton;
                // A part without that button is passed over silently, while a bar that is not
                // created at all has thrown above.
                if (button) {
                    // A click, as the pointer gives it; a hidden button takes none.
                    Engine::PointerEventData click;
                    click.SetButton(Engine::PointerEventData::InputButton::Left);
                    button->OnPointerClick(click);
                }
            }
            return 1;
        }
        // This count is tested before the command name, so "chat foo bar" is told that foo takes
        // no arguments, and only a bare "chat foo" is called unknown.
        if (words.size() != 2) throw ScriptError{"chat " + verb + " takes no arguments"};
        if (verb == "show") bar_->Show();
        else if (verb == "hide") bar_->Hide();
        else if (verb == "dispose") bar_->Dispose();
        else throw ScriptError{"no chat command " + verb};
        return 1;
    }

    // The fallback bar's live parts, or null (with --native, or before creation).
    Brivel::Input::DefaultChatInputFieldComponent* FallbackBar() {
        // The cast fails when the bar runs on another implementation, and that is how --native
        // yields null. The parts are looked up on each call and not kept, because create and
        // dispose change them; callers must test the result.
        auto* fallback = dynamic_cast<Brivel::Input::DefaultChatInputField*>(&bar_->Implementation());
        return fallback ? fallback->Component() : nullptr;
    }

    // Turns each callback into one event line that begins with "Bar" and the event's name,
    // followed by its argument if it has one; a height of 120 gives "Bar onHeightChangedAction
    // 120".
    void BindBar() {
        bar_->onCreated().AddListener([this] { harness_.Event("Bar onCreated"); });
        bar_->onSendAction().AddListener([this](const std::string& t) { harness_.Event("Bar onSendAction " + Text(t)); });
        bar_->onHeightChangedAction().AddListener(
            [this](int h) { harness_.Event("Bar onHeightChangedAction " + std::to_string(h)); });
        bar_->onPlusAction().AddListener([this] { harness_.Event("Bar onPlusAction"); });
        bar_->onStampAction().AddListener([this] { harness_.Event("Bar onStampAction"); });
        bar_->onVoiceAction().AddListener([this] { harness_.Event("Bar onVoiceAction"); });
        bar_->onVoiceDisabledAction().AddListener([this] { harness_.Event("Bar onVoiceDisabledAction"); });
        bar_->onTextEditedAction().AddListener(
            [this](const std::string& t) { harness_.Event("Bar onTextEditedAction " + Text(t)); });
    }

    // The receiver name matters only to the loopback side. The fallback branch goes to field_
    // whatever name is passed, which fits the single caller.
    void Type(const std::string& receiver, const std::string& text) {
        if (loopback_) {
            loopback_->Type(receiver, text);
            return;
        }
        auto* fallback = dynamic_cast<Brivel::Input::DefaultEditText*>(&field_->Implementation());
        auto* component = fallback ? fallback->Component() : nullptr;
        TypeInto(component ? component->input : nullptr, text, "the field");
    }

    // The fallback's input is selected, then gets the text as the keyboard or the keys give it.
    void TypeInto(Engine::InputField* input, const std::string& text, const std::string& what) {
        // The callers turn any missing link into null, so this one test covers an implementation
        // of another kind and one with no component yet.
        if (!input) throw ScriptError{what + " is not created"};
        input->ActivateInputField();
        // Gives the activation a frame to take effect. Text sent at once could arrive before the
        // input is ready for it. Typing therefore moves the scene on by a frame of its own.
        harness_.RunFrames(1);
        // With a touch keyboard the text is typed there; without one it is queued as an input
        // event, as from keys.
        if (Engine::TouchScreenKeyboard::isSupported()) Engine::TouchScreenKeyboard::Type(text);
        else Engine::Event::QueueText(text);
    }

    // Writes the class, the method and then the arguments in call order, so the integer 5 and true
    // after class C and method m read "call C m 5 true".
    void NoteCall(const LoopbackNativeInput::Call& call) {
        std::string line = "call " + call.className + " " + call.method;
        // Holds the first string argument that is not empty. The arguments are walked once, so the
        // key has to come before the bytes for a setImage picture to be written.
        std::string imageKey;
        for (const AndroidValue& arg : call.args) {
            line += ' ';
            if (auto* s = std::get_if<std::string>(&arg)) {
                line += Text(*s);
                if (imageKey.empty()) imageKey = *s;
            } else if (auto* i = std::get_if<std::int32_t>(&arg)) {
                line += std::to_string(*i);
            } else if (auto* f = std::get_if<float>(&arg)) {
                line += Number(*f);
            } else if (auto* b = std::get_if<bool>(&arg)) {
                line += *b ? "true" : "false";
            } else if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&arg)) {
                // Only the length goes into the line, such as "bytes 2048"; the contents of a
                // setImage call go to a file instead.
                line += "bytes " + std::to_string(bytes->size());
                if (call.method == "setImage" && !imageKey.empty()) WritePicture(imageKey, *bytes);
            } else {
                line += "null";
            }
        }
        harness_.Event(line);
    }

    // The key becomes part of a file name, so a single character other than a letter, digit or
    // hyphen drops the picture: "plus" gives setImage-plus.png, "a/b" gives nothing. The cast to
    // unsigned char is needed because isalnum is undefined for negative values. A later picture
    // with the same key replaces the earlier file.
    void WritePicture(const std::string& key, const std::vector<std::uint8_t>& bytes) {
        // Keys are the bar's own picture names; anything else is not written.
        for (char c : key)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return;
        std::error_code error;
        // The error_code form does not throw on a filesystem failure. If the directory cannot be
        // made, the stream does not open and the write has no effect, so the scene runs on without
        // the picture.
        std::filesystem::create_directories(harness_.Out(), error);
        std::ofstream file(harness_.Out() / ("setImage-" + key + ".png"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    Harness& harness_;
    // Null unless --native was given. The methods test this pointer to choose between the loopback
    // side and the fallbacks.
    std::shared_ptr<LoopbackNativeInput> loopback_;
    // Held as long as the scene. Being declared after loopback_ it is destroyed before it, and
    // only once the destructor's body has disposed of the field and the bar.
    std::vector<Engine::Platform::AndroidClassRegistration> registrations_;
    Engine::ObjectRef<NativeEditText> field_;
    Engine::ObjectRef<ChatInputField> bar_;
    // panel_ and outside_ point into objects made under the harness's canvas; the scene does not
    // own or delete them.
    Engine::RectTransform* panel_ = nullptr;
    Tamsine::UI::TapDetector* outside_ = nullptr;
    // Empty until the first chat create, then replaced by each later one.
    std::string oldBarName_;
};

}  // namespace

// Describes the verbs of Command and Chat and the lines that the listeners, NoteCall and Print
// write; a change to any of those needs one here.
const char* const NativeInputHelp =
    "    a native edit text Field (100 200 400 80, not created on start), a chat input bar Bar\n"
    "    (0 1234 750 100) and a keyboard height adjuster lifting the root Panel, with the detector Outside\n"
    "    behind it; --native registers the loopback native side, else the fallbacks run\n"
    "    create | dispose | show | hide | focus | unfocus | focuslost | focusgain\n"
    "    settext TEXT | placeholder TEXT | type TEXT | fontsize N | fontcolor R,G,B,A | bgcolor R,G,B,A\n"
    "    limit N | halign Left|Center|Right | valign Top|Middle|Bottom | moverect X Y W H | rename NAME\n"
    "    chat create LIMIT MODE PLUS [PNG] | chat settext TEXT | chat type TEXT | chat press plus|stamp|right\n"
    "    chat show|hide|dispose | report field|bar|oldbar|RECEIVER METHOD PAYLOAD\n"
    "    events: call CLASS METHOD ARG..., report RECEIVER METHOD PAYLOAD, Field EVENT [ARG], Bar EVENT [ARG]\n"
    "    print: field name NAME created BOOL text TEXT, bar name NAME text TEXT right STATUS|-, panel Y,\n"
    "    outside active|inactive\n";

// The options are gone through before the scene is built, so an unknown one throws with nothing
// set up. Giving --native twice is the same as giving it once.
std::unique_ptr<Scene> MakeNativeInputScene(Harness& harness, const std::vector<std::string>& options) {
    bool native = false;
    for (const std::string& option : options) {
        if (option == "--native") native = true;
        else throw UsageError{"nativeinput: unknown option: " + option};
    }
    return std::make_unique<NativeInputScene>(harness, native);
}

}  // namespace UikitProbe
