// The text scene: a localised label over a provider of a file's keys, and a multi-line input field.

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/localize/ILocalizeProvider.h"
#include "app/ui/widget/ExInputField.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TextProvider.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "tools/uikit-probe/Scenes.h"

namespace UikitProbe {

namespace {

using Tamsine::UI::ExInputField;
using Tamsine::UI::ExTmpText;
using Tamsine::UI::TextArguments;

// The texts of a JSON object's members, in Japanese.
class FileLocalizeOfTextScene final : public Tamsine::ILocalizeProvider {
public:
    explicit FileLocalizeOfTextScene(std::map<std::string, std::string> texts) : texts_(std::move(texts)) {}

    // The returned stream emits nothing and does not complete, so a subscriber is never told to
    // refresh its font while this scene runs.
    Engine::Rx::Observable<std::shared_ptr<Engine::FontAsset>> RefreshFontObservable() override {
        return Engine::Rx::Never<std::shared_ptr<Engine::FontAsset>>();
    }
    // An unknown key gives an empty string rather than an error, so a caller cannot tell it from a
    // key whose text is empty. The lookup builds a std::string because the map's default
    // comparison does not search by string_view.
    std::string Get(std::string_view key) const override {
        const auto found = texts_.find(std::string(key));
        return found == texts_.end() ? std::string() : found->second;
    }
    const Engine::CultureInfo* GetCulture() const override { return &Engine::CultureInfo::GetCultureInfo("ja-JP"); }
    std::shared_ptr<Engine::FontAsset> GetTmpFontAsset() const override { return nullptr; }

private:
    std::map<std::string, std::string> texts_;
};

// Everything wrong with the file, from a failed open to a member that is not a string, ends in a
// UsageError that names the path. Reading happens before the scene is built, so a bad file leaves
// no half-made scene behind.
std::map<std::string, std::string> ReadKeysOfTextScene(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError{"text: cannot read " + path};
    std::stringstream content;
    content << in.rdbuf();
    // With the last argument false, the parser reports bad input as a discarded value instead of
    // throwing, and the next line turns that into the UsageError.
    const nlohmann::json root = nlohmann::json::parse(content.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) throw UsageError{"text: " + path + " is not a JSON object"};
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : root.items()) {
        if (!value.is_string()) throw UsageError{"text: the value of \"" + key + "\" in " + path + " is not a string"};
        texts[key] = value.get<std::string>();
    }
    return texts;
}

// A JSON number (as a double) or a JSON string.
Tamsine::UI::TextArgument ArgumentOfTextScene(const std::string& word) {
    // The word must be a whole JSON value. 12 becomes the double 12.0, "12" in double quotes stays
    // a string, and true, null, arrays, objects and text that does not parse all end in the
    // ScriptError below.
    const nlohmann::json value = nlohmann::json::parse(word, nullptr, false);
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return value.get<double>();
    throw ScriptError{"not a JSON number or string: " + word};
}

// The index from is that of the first argument word. When it equals the word count, as in a key
// command with an ID alone, the loop does not run and the list is empty.
TextArguments ArgumentsOfTextScene(const std::vector<std::string>& words, std::size_t from) {
    TextArguments args;
    for (std::size_t i = from; i < words.size(); ++i) args.push_back(ArgumentOfTextScene(words[i]));
    return args;
}

// Splits at each comma and keeps empty pieces, so the result has one more element than the word
// has commas. For "a1,b2" the first comma is at 2, giving "a1"; start becomes 3, no further comma
// is found, and the rest, "b2", ends the list. A trailing comma adds an empty ID.
std::vector<std::string> IdsOfTextScene(const std::string& word) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = word.find(',', start);
        ids.push_back(word.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return ids;
        start = comma + 1;
    }
}

Engine::DateTime DateOfTextScene(const std::string& word) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char rest = 0;
    // The widths in the format are only upper limits, so the length is tested too. The final %c
    // matches only if a character is left over, which raises the count from 6 to 7:
    // "2026-1-02T03:04:005" has 19 characters, but its last 5 lands in rest and the word is
    // refused.
    if (word.size() != 19 ||
        std::sscanf(word.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &rest) != 6)
        throw ScriptError{"not a date YYYY-MM-DDTHH:MM:SS: " + word};
    // The scan checks the shape, not the calendar. A value that the DateTime constructor rejects
    // by throwing is reported as a ScriptError, like any other malformed word.
    try {
        return Engine::DateTime(year, month, day, hour, minute, second);
    } catch (const std::exception&) {
        throw ScriptError{"not a date: " + word};
    }
}

// The exception's own type name, without its namespace.
std::string TypeNameOfTextScene(const std::exception& error) {
    // The parameter is a reference to a polymorphic class, so typeid yields the type that was
    // really thrown and not std::exception.
    const char* mangled = typeid(error).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // The name is copied before the buffer is freed: __cxa_demangle allocates its result with
    // malloc and leaves it to the caller. On failure the mangled name is used, and freeing the
    // null pointer does nothing.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Cutting after the last "::" turns "A::B::Error" into "Error": the match is at 4 and the rest
    // starts at 6.
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Both bounds are inclusive and count the words after the command name. The list must hold at
// least that name, since the subtraction is unsigned and words[0] is read for the message.
void ArityOfTextScene(const std::vector<std::string>& words, std::size_t min, std::size_t max) {
    const std::size_t given = words.size() - 1;
    if (given < min || given > max) throw ScriptError{words[0] + ": wrong number of arguments"};
}

// The scene reports in two ways. Commands for the label answer within the same call through
// SetLabel, while commands for the field answer nothing themselves and show only through the two
// listeners set up in the constructor.
class TextScene final : public Scene {
public:
    TextScene(Harness& harness, std::map<std::string, std::string> texts)
        : harness_(harness), localize_(std::move(texts)), provider_(std::make_shared<Tamsine::UI::TextProvider>(localize_)) {
        // The provider is set on the class, not on one label, so it serves every ExTmpText. It is
        // installed before the label is created and taken out again in the destructor.
        ExTmpText::SetProvider(provider_);
        Engine::GameObject* labelObject = Engine::GameObject::CreateUI("L", harness.Canvas());
        Harness::Place(static_cast<Engine::RectTransform*>(labelObject->transform()), 50, 100, 650, 200);
        label_ = labelObject->AddComponent<ExTmpText>();
        label_->SetFontSize(36);
        label_->SetColor(Engine::Color::white());

        Engine::GameObject* fieldObject = Engine::GameObject::CreateUI("F", harness.Canvas());
        Harness::Place(static_cast<Engine::RectTransform*>(fieldObject->transform()), 50, 400, 650, 400);
        field_ = fieldObject->AddComponent<ExInputField>();
        // The field accepts line breaks, which gives the line limit of the limits command
        // something to act on.
        field_->SetLineType(Engine::InputField::LineType::MultiLineNewline);
        Engine::GameObject* fieldText = Engine::GameObject::CreateUI("Text", fieldObject->transform());
        Harness::Place(static_cast<Engine::RectTransform*>(fieldText->transform()), 0, 0, 650, 400);
        auto* fieldLabel = fieldText->AddComponent<Engine::Text>();
        fieldLabel->SetFontSize(32);
        fieldLabel->SetColor(Engine::Color::white());
        // The field draws into this child text, which has to exist before it can be handed over.
        field_->SetTextComponent(fieldLabel);
        // The listeners capture this and write through harness_, so the scene and the harness must
        // both be alive whenever the field raises an event.
        field_->onChangedCharacter().AddListener([this](const ExInputField::ChangedCharacter& c) {
            harness_.Event("F changed " + std::to_string(c.current) + " " + std::to_string(c.min) + " " +
                           std::to_string(c.limit));
        });
        field_->onValueChanged().AddListener([this](const std::string& value) { harness_.Event("F value " + Text(value)); });
    }
    // The destructor body runs before the members are destroyed, so the class-wide provider is
    // reset while provider_ and localize_ still exist.
    ~TextScene() override { ExTmpText::SetProvider(nullptr); }

    // Returns nullopt for a name that is not one of this scene's commands. Each branch checks its
    // word count first, because the code after it indexes words without further tests.
    std::optional<int> Command(const std::vector<std::string>& words) override {
        const std::string& name = words[0];
        if (name == "key") {
            ArityOfTextScene(words, 1, SIZE_MAX);
            // Arguments are parsed outside SetLabel, so a malformed one leaves as a ScriptError
            // and is not answered as an error of the label. The date and span branches keep the
            // same order.
            TextArguments args = ArgumentsOfTextScene(words, 2);
            // The lambda refers to the local args and moves out of it, which is fine because
            // SetLabel calls it just once and before this branch returns.
            SetLabel([&] { label_->SetText(words[1], std::move(args)); });
            return 1;
        }
        if (name == "keys") {
            ArityOfTextScene(words, 1, SIZE_MAX);
            TextArguments args = ArgumentsOfTextScene(words, 2);
            SetLabel([&] { label_->SetText(IdsOfTextScene(words[1]), std::move(args)); });
            return 1;
        }
        if (name == "date") {
            ArityOfTextScene(words, 2, 2);
            const Engine::DateTime date = DateOfTextScene(words[2]);
            // The script gives the key first and the value second, while the pair for the label
            // holds the value first. The span branch swaps them in the same way.
            SetLabel([&] { label_->SetDateText(Tamsine::UI::TimeArguments{{date, words[1]}}); });
            return 1;
        }
        if (name == "span") {
            ArityOfTextScene(words, 2, 2);
            const nlohmann::json number = nlohmann::json::parse(words[2], nullptr, false);
            if (!number.is_number()) throw ScriptError{"span: not a number of seconds: " + words[2]};
            const double seconds = number.get<double>();
            // A span holds about 29,000 years.
            if (!std::isfinite(seconds) || std::fabs(seconds) > 9.2e11) throw ScriptError{"span: seconds out of range"};
            // The check above keeps out values the span cannot hold, in both signs: 9.2e11 seconds
            // divided by 31,557,600 seconds a year is about 29,150 years. NaN needs its own test
            // there, because comparing it with the bound is false.
            const Engine::TimeSpan span = Engine::TimeSpan::FromSeconds(seconds);
            SetLabel([&] { label_->SetTimeSpanText(Tamsine::UI::SpanArguments{{span, words[1]}}); });
            return 1;
        }
        if (name == "limits") {
            ArityOfTextScene(words, 4, 4);
            // The words come as limit, buffer, lines, min, whereas the changed event prints
            // current, min, limit. Any int is let through, negative ones and zero included, so
            // their meaning is left to the field.
            field_->SetCharacterLimit(ParseInt(words[1], "limit", INT32_MIN, INT32_MAX));
            field_->SetCharacterLimitBuffer(ParseInt(words[2], "buffer", INT32_MIN, INT32_MAX));
            field_->SetLineLimit(ParseInt(words[3], "lines", INT32_MIN, INT32_MAX));
            field_->SetCharacterMin(ParseInt(words[4], "min", INT32_MIN, INT32_MAX));
            return 1;
        }
        if (name == "input") {
            ArityOfTextScene(words, 1, 1);
            field_->SetText(ParseText(words[1], "text"));
            return 1;
        }
        return std::nullopt;
    }

    // Also the success answer of SetLabel, so a print command and a label command show the text in
    // the same form.
    void Print() override { harness_.Answer("L text " + Text(label_->text())); }

private:
    // Runs set and answers exactly one line: the label's text, or the type name of the
    // std::exception that set threw. After an error the text is not printed, and the script goes
    // on.
    template <class F>
    void SetLabel(F set) {
        try {
            set();
        } catch (const std::exception& error) {
            harness_.Answer("L error " + TypeNameOfTextScene(error));
            return;
        }
        Print();
    }

    Harness& harness_;
    // Must stay declared before provider_: members are initialised in the order of declaration,
    // and provider_ is built from this one.
    FileLocalizeOfTextScene localize_;
    std::shared_ptr<Tamsine::UI::TextProvider> provider_;
    // The scene keeps plain pointers to components that sit on their game objects and does not
    // delete them.
    ExTmpText* label_ = nullptr;
    ExInputField* field_ = nullptr;
};

}  // namespace

// PrintUsage prints this text as it stands below the scene's name, so each line carries its own
// indent and the last one its own line break.
const char* const TextHelp =
    "    an ExTmpText L over a provider of FILE's keys (a JSON object of texts) in culture ja-JP, and a\n"
    "    multi-line new-line ExInputField F\n"
    "    key ID [ARG...] | keys ID,ID,... [ARG...] (ARGs JSON numbers, read as doubles, or strings) |\n"
    "    date KEY YYYY-MM-DDTHH:MM:SS | span KEY SECONDS: each answers L text TEXT or L error TYPE\n"
    "    limits LIMIT BUFFER LINES MIN | input TEXT (F's value becomes TEXT as when typed)\n"
    "    events: F changed CURRENT MIN LIMIT, F value TEXT\n"
    "    print: L text TEXT\n";

std::unique_ptr<Scene> MakeTextScene(Harness& harness, const std::vector<std::string>& options) {
    std::optional<std::string> keys;
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i] != "--keys") throw UsageError{"text: unknown option: " + options[i]};
        if (i + 1 >= options.size()) throw UsageError{"text: --keys needs a FILE"};
        // Steps over the value, so a file name is not read as an option. If --keys is given twice,
        // the last file counts.
        keys = options[++i];
    }
    if (!keys) throw UsageError{"text: --keys FILE is required"};
    return std::make_unique<TextScene>(harness, ReadKeysOfTextScene(*keys));
}

}  // namespace UikitProbe
