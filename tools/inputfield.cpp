// inputfield: drives one native input field on a headless canvas from a script on stdin, one
// command per line, and prints what the field did. The label's native text goes to the recording
// plug-in; texts are laid out by the engine's text stack.
//
//   inputfield [--content-type NAME] [--line-type NAME] [--input-type NAME] [--validation NAME]
//              [--limit N] [--buffer N] [--line-limit N] [--min N] [--read-only] [--keyboard]
//
// The options apply in the order above, whatever their order on the command line. --keyboard: the
// platform has an on-screen keyboard that does not edit in place; without it the platform has none
// and the frame's key events edit.
//
// Commands (TEXT is a JSON string literal read as 16-bit units, so "\ud83d" is a lone high
// surrogate):
//   select | deselect | click              select, deselect, or click the field with the left button
//   settext TEXT                           sets the field's text
//   type TEXT                              one key-down event per 16-bit unit, no key code
//   key NAME [ctrl] [shift] [alt]          Backspace Delete Home End Left Right Up Down Return
//                                          KeypadEnter Escape Insert A C V X
//   clipboard [TEXT]                       sets the clipboard; alone prints `clipboard TEXT`
//   kb TEXT | kb-select START LENGTH | kb-done | kb-cancel | kb-lost
//                                          the open on-screen keyboard's user side
//   frames N                               runs N frames
//
// Each command is echoed as `> COMMAND`; then one frame runs (a click runs the press and the
// release frame; `frames N` runs N) and the field's events follow in the order they were raised:
// `onChangedCharacter CURRENT MIN LIMIT`, `onValueChanged TEXT`, `onSubmit TEXT`, `onEndEdit TEXT`,
// `onSelected true|false`; then `state TEXT ANCHOR FOCUS focused|idle` and, while a keyboard is
// open, `keyboard TEXT LIMIT`. Printed texts are JSON strings. A kb command without an open
// keyboard prints `error no keyboard` and goes on. A malformed option or command prints one line on
// stderr and exits 2.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Time.h"
#include "engine/core/Utf16.h"
#include "engine/core/Vector3.h"
#include "engine/input/Event.h"
#include "engine/input/GUIUtility.h"
#include "engine/input/InputEvents.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Screen.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/StandaloneInputModule.h"
#include "framework/ui/NativeInputField.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"
#include "tools/JsonText.h"

namespace {

using Brivel::UI::NativeInputField;
using Brivel::UI::NativeText;
using Engine::GameObject;
using Engine::KeyCode;
using Engine::RectTransform;
using Engine::TouchScreenKeyboard;
using Engine::Vector2;

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr Vector2 Resolution{750, 1334};
constexpr const char* Program = "inputfield";

const char* const Usage =
    "usage: inputfield [--content-type NAME] [--line-type NAME] [--input-type NAME] [--validation NAME]\n"
    "                  [--limit N] [--buffer N] [--line-limit N] [--min N] [--read-only] [--keyboard]\n"
    "Reads commands from stdin, one per line (TEXT is a JSON string literal):\n"
    "  select | deselect | click | settext TEXT | type TEXT | key NAME [ctrl] [shift] [alt]\n"
    "  clipboard [TEXT] | kb TEXT | kb-select START LENGTH | kb-done | kb-cancel | kb-lost | frames N\n"
    "Key names: Backspace Delete Home End Left Right Up Down Return KeypadEnter Escape Insert A C V X\n";

// A malformed option or command.
using Malformed = Tools::MalformedText;

using Tools::JsonString;
using Tools::ParseJsonString;

// --- Command lines ---

// The words of a command line; a word that starts with '"' is a JSON string and may hold spaces.
struct Word {
    std::string text;
    std::optional<std::u16string> string;
};

std::vector<Word> SplitWords(std::string_view line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        const std::size_t start = i;
        if (line[i] == '"') {
            Word word;
            word.string = ParseJsonString(line, i);
            if (i < line.size() && line[i] != ' ' && line[i] != '\t') throw Malformed("text after a string");
            word.text = std::string(line.substr(start, i - start));
            words.push_back(std::move(word));
            continue;
        }
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        words.push_back({std::string(line.substr(start, i - start)), std::nullopt});
    }
    return words;
}

int ParseInt(std::string_view text, const std::string& what, int minimum = std::numeric_limits<int>::min()) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw Malformed(what + " is not a whole number: " + std::string(text));
    if (value < minimum) throw Malformed(what + " must be " + std::to_string(minimum) + " or more");
    return value;
}

std::optional<KeyCode> KeyByName(std::string_view name) {
    struct Entry {
        std::string_view name;
        KeyCode key;
    };
    static constexpr Entry keys[] = {
        {"Backspace", KeyCode::Backspace},
        {"Delete", KeyCode::Delete},
        {"Home", KeyCode::Home},
        {"End", KeyCode::End},
        {"Left", KeyCode::LeftArrow},
        {"Right", KeyCode::RightArrow},
        {"Up", KeyCode::UpArrow},
        {"Down", KeyCode::DownArrow},
        {"Return", KeyCode::Return},
        {"KeypadEnter", KeyCode::KeypadEnter},
        {"Escape", KeyCode::Escape},
        {"Insert", KeyCode::Insert},
        {"A", KeyCode::A},
        {"C", KeyCode::C},
        {"V", KeyCode::V},
        {"X", KeyCode::X},
    };
    for (const Entry& entry : keys)
        if (entry.name == name) return entry.key;
    return std::nullopt;
}

// --- Options ---

struct Options {
    std::optional<NativeInputField::ContentType> contentType;
    std::optional<NativeInputField::LineType> lineType;
    std::optional<NativeInputField::InputType> inputType;
    std::optional<NativeInputField::CharacterValidation> validation;
    std::optional<int> limit;
    std::optional<int> buffer;
    std::optional<int> lineLimit;
    std::optional<int> min;
    bool readOnly = false;
    bool keyboard = false;
};

template <class E>
E ParseMember(std::string_view option, std::string_view name) {
    if (auto value = Engine::Enums::Parse<E>(name)) return *value;
    throw Malformed(std::string(option) + ": no such member: " + std::string(name));
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            std::exit(0);
        }
        if (arg == "--read-only") {
            options.readOnly = true;
            continue;
        }
        if (arg == "--keyboard") {
            options.keyboard = true;
            continue;
        }
        const bool takesValue = arg == "--content-type" || arg == "--line-type" || arg == "--input-type" ||
                                arg == "--validation" || arg == "--limit" || arg == "--buffer" ||
                                arg == "--line-limit" || arg == "--min";
        if (!takesValue) throw Malformed("unknown option: " + std::string(arg));
        if (i + 1 >= argc) throw Malformed(std::string(arg) + " needs a value");
        const std::string_view value = argv[++i];
        if (arg == "--content-type") options.contentType = ParseMember<NativeInputField::ContentType>(arg, value);
        if (arg == "--line-type") options.lineType = ParseMember<NativeInputField::LineType>(arg, value);
        if (arg == "--input-type") options.inputType = ParseMember<NativeInputField::InputType>(arg, value);
        if (arg == "--validation") options.validation = ParseMember<NativeInputField::CharacterValidation>(arg, value);
        if (arg == "--limit") options.limit = ParseInt(value, "--limit");
        if (arg == "--buffer") options.buffer = ParseInt(value, "--buffer");
        if (arg == "--line-limit") options.lineLimit = ParseInt(value, "--line-limit");
        if (arg == "--min") options.min = ParseInt(value, "--min");
    }
    return options;
}

// --- The scene ---

RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

class Driver {
public:
    explicit Driver(const Options& options) {
        Engine::Screen::SetResolution(static_cast<int>(Resolution.x), static_cast<int>(Resolution.y));
        TouchScreenKeyboard::SetSupported(options.keyboard);
        TouchScreenKeyboard::SetInPlaceEditingAllowed(false);
        registration_ = plugin_->Register();
        Brivel::UI::NativeTextService::Init(Resolution);

        GameObject* systemObject = GameObject::Create("EventSystem");
        systemObject->AddComponent<Engine::EventSystem>();
        systemObject->AddComponent<Engine::StandaloneInputModule>();

        GameObject* canvasObject = GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();

        // Set up before it wakes: a multi-line field makes its scroll container then.
        GameObject* fieldObject = GameObject::CreateUI("InputField", canvasObject->transform());
        fieldObject->SetActive(false);
        const bool multiLine = options.lineType && *options.lineType != NativeInputField::LineType::SingleLine;
        Rect(fieldObject)->SetSizeDelta({600, multiLine ? 300.0f : 80.0f});
        fieldObject->AddComponent<Engine::Image>()->SetColor({0.95f, 0.95f, 0.97f, 1});

        GameObject* labelObject = GameObject::CreateUI("Text", fieldObject->transform());
        RectTransform* labelRect = Rect(labelObject);
        labelRect->SetAnchorMin({0, 0});
        labelRect->SetAnchorMax({1, 1});
        labelRect->SetSizeDelta({-20, -10});
        auto* label = labelObject->AddComponent<NativeText>();
        label->SetFontSize(32);
        label->SetColor({0.1f, 0.1f, 0.15f, 1});

        field_ = fieldObject->AddComponent<NativeInputField>();
        field_->SetTextComponent(label);
        if (options.contentType) field_->SetContentType(*options.contentType);
        if (options.lineType) field_->SetLineType(*options.lineType);
        if (options.inputType) field_->SetInputType(*options.inputType);
        if (options.validation) field_->SetCharacterValidation(*options.validation);
        if (options.limit) field_->SetCharacterLimit(*options.limit);
        if (options.buffer) field_->SetCharacterLimitBuffer(*options.buffer);
        if (options.lineLimit) field_->SetLineLimit(*options.lineLimit);
        if (options.min) field_->SetCharacterMin(*options.min);
        if (options.readOnly) field_->SetReadOnly(true);

        field_->onChangedCharacter().AddListener([this](const NativeInputField::ChangedCharacter& c) {
            Note("onChangedCharacter " + std::to_string(c.current) + " " + std::to_string(c.min) + " " +
                 std::to_string(c.limit));
        });
        field_->onValueChanged().AddListener(
            [this](const std::string& text) { Note("onValueChanged " + JsonString(text)); });
        field_->onSubmit().AddListener([this](const std::string& text) { Note("onSubmit " + JsonString(text)); });
        field_->onEndEdit().AddListener([this](const std::string& text) { Note("onEndEdit " + JsonString(text)); });
        field_->onSelected().AddListener(
            [this](bool selected) { Note(std::string("onSelected ") + (selected ? "true" : "false")); });
        fieldObject->SetActive(true);
        RunFrames(1);
        notes_.clear();
    }

    ~Driver() {
        Brivel::UI::NativeTextService::Dispose();
        registration_.Dispose();
        Engine::Application::Shutdown();
    }

    // Runs one command line; Malformed for a bad one.
    void Run(const std::string& line) {
        const std::vector<Word> words = SplitWords(line);
        const std::string& name = words.front().text;
        std::printf("> %s\n", line.c_str());
        int frames = 1;
        if (name == "select") {
            Expect(words, 1);
            field_->Select();
        } else if (name == "deselect") {
            Expect(words, 1);
            if (auto* system = Engine::EventSystem::current()) system->SetSelectedGameObject(nullptr);
        } else if (name == "click") {
            Expect(words, 1);
            const Vector2 centre = FieldCentre();
            Engine::InputEvents::MouseDown(0, centre);
            RunFrames(1);
            Engine::InputEvents::MouseUp(0, centre);
        } else if (name == "settext") {
            field_->SetText(Engine::ToUtf8(Text(words)));
        } else if (name == "type") {
            for (char16_t unit : Text(words)) Engine::Event::QueueCharacter(unit);
        } else if (name == "key") {
            QueueKey(words);
        } else if (name == "clipboard") {
            if (words.size() == 1)
                std::printf("clipboard %s\n", JsonString(Engine::GUIUtility::systemCopyBuffer()).c_str());
            else
                Engine::GUIUtility::SetSystemCopyBuffer(Engine::ToUtf8(Text(words)));
        } else if (name == "kb" || name == "kb-select" || name == "kb-done" || name == "kb-cancel" ||
                   name == "kb-lost") {
            Keyboard(name, words);
        } else if (name == "frames") {
            if (words.size() != 2) throw Malformed("frames needs a count");
            frames = ParseInt(words[1].text, "the frame count", 0);
        } else {
            throw Malformed("unknown command: " + name);
        }
        RunFrames(frames);
        for (const std::string& note : notes_) std::printf("%s\n", note.c_str());
        notes_.clear();
        std::printf("state %s %d %d %s\n", JsonString(field_->text()).c_str(), field_->selectionAnchorPosition(),
                    field_->selectionFocusPosition(), field_->isFocused() ? "focused" : "idle");
        if (auto keyboard = TouchScreenKeyboard::current())
            std::printf("keyboard %s %d\n", JsonString(keyboard->text()).c_str(), keyboard->characterLimit());
        std::fflush(stdout);
    }

private:
    static void Expect(const std::vector<Word>& words, std::size_t count) {
        if (words.size() != count) throw Malformed(words.front().text + " takes no arguments");
    }

    static const std::u16string& Text(const std::vector<Word>& words) {
        if (words.size() != 2 || !words[1].string) throw Malformed(words.front().text + " needs one TEXT");
        return *words[1].string;
    }

    static void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            Brivel::UI::NativeTextService::Update(Engine::Time::frameCount());
            Engine::Application::Frame(FrameSeconds);
        }
    }

    Vector2 FieldCentre() const {
        Engine::Vector3 corners[4];
        static_cast<RectTransform*>(field_->transform())->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    static void QueueKey(const std::vector<Word>& words) {
        if (words.size() < 2) throw Malformed("key needs a key name");
        const auto key = KeyByName(words[1].text);
        if (!key) throw Malformed("unknown key: " + words[1].text);
        Engine::EventModifiers modifiers = Engine::EventModifiers::None;
        for (std::size_t i = 2; i < words.size(); ++i) {
            Engine::EventModifiers modifier;
            if (words[i].text == "ctrl")
                modifier = Engine::EventModifiers::Control;
            else if (words[i].text == "shift")
                modifier = Engine::EventModifiers::Shift;
            else if (words[i].text == "alt")
                modifier = Engine::EventModifiers::Alt;
            else
                throw Malformed("unknown modifier: " + words[i].text);
            if (Engine::HasModifier(modifiers, modifier)) throw Malformed("modifier given twice: " + words[i].text);
            modifiers = modifiers | modifier;
        }
        Engine::Event::QueueKeyDown(*key, Engine::Event::KeyCharacter(*key), modifiers);
    }

    static void Keyboard(const std::string& name, const std::vector<Word>& words) {
        std::u16string text;
        Engine::RangeInt selection;
        if (name == "kb") {
            text = Text(words);
        } else if (name == "kb-select") {
            if (words.size() != 3) throw Malformed("kb-select needs START and LENGTH");
            selection = {ParseInt(words[1].text, "START", 0), ParseInt(words[2].text, "LENGTH", 0)};
        } else {
            Expect(words, 1);
        }
        const auto keyboard = TouchScreenKeyboard::current();
        if (!keyboard) {
            std::printf("error no keyboard\n");
            return;
        }
        if (name == "kb") {
            keyboard->SetText(Engine::ToUtf8(text));
        } else if (name == "kb-select") {
            keyboard->SetSelection(selection);
        } else if (name == "kb-done") {
            TouchScreenKeyboard::Done();
        } else if (name == "kb-cancel") {
            TouchScreenKeyboard::Cancel();
        } else {
            TouchScreenKeyboard::LoseFocus();
        }
    }

    void Note(std::string line) { notes_.push_back(std::move(line)); }

    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> plugin_ =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration registration_;
    NativeInputField* field_ = nullptr;
    std::vector<std::string> notes_;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const Malformed& e) {
        std::fprintf(stderr, "%s: %s\n", Program, e.what());
        return 2;
    }
    Driver driver(options);
    std::string line;
    int lineNumber = 0;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
        try {
            driver.Run(line);
        } catch (const Malformed& e) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s: line %d: %s\n", Program, lineNumber, e.what());
            return 2;
        }
    }
    return 0;
}
