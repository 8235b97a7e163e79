/*
 * Runs an edit field on the UI system's own input. Create instantiates the template under the
 * owner, copies the owner's settings onto it and looks up the owner's message handlers; from then
 * on input events and a timed watch end in Report, which calls those handlers. The highlight
 * behind the text is a separate marker text, rebuilt from the current text and the owner's
 * background colour. Font size, alignment, limit and background colour are read back from the
 * owner, which must therefore store a new value before calling a setter here. Dispose undoes
 * Create, after which Create may run again.
 */
#include "framework/input/DefaultEditText.h"

#include <exception>

#include "engine/core/Regex.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/text/TextGenerationSettings.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/core/R7Debug.h"
#include "framework/input/ColorUtil.h"
#include "framework/input/DefaultEditTextComponent.h"

namespace Brivel::Input {
namespace {

// Seconds between looks at the focus, so a focused field reports an open keyboard at most about
// ten times a second.
constexpr double KeyboardWatchIntervalDefaultEditText = 0.1;

// Relies on TextAnchor counting left to right, then top to bottom: Middle and Right give 1 * 3 + 2
// = 5. Other values than those tested fall to the left column or the top row.
Engine::TextAnchor AnchorDefaultEditText(NativeEditText::HAlign h, NativeEditText::VAlign v) {
    using H = NativeEditText::HAlign;
    using V = NativeEditText::VAlign;
    const int column = h == H::Center ? 1 : h == H::Right ? 2 : 0;
    const int row = v == V::Middle ? 1 : v == V::Bottom ? 2 : 0;
    return static_cast<Engine::TextAnchor>(row * 3 + column);
}

// "#RRGGBBAA", as the highlight markup takes it.
std::string MarkColourDefaultEditText(Engine::Color color) {
    // The alpha digits come first here and last in the markup: "#80FF0000" becomes "#FF0000" plus
    // "80". A string of another length yields a fully transparent colour.
    const std::string argb = ColorUtil::ToHexCode(color);
    if (argb.size() != 9) return "#00000000";
    return "#" + argb.substr(3) + argb.substr(1, 2);
}

}  // namespace

DefaultEditText::DefaultEditText() = default;

// The listeners and the watch capture this object, so they have to go before it does. Dispose
// copes with a field that was never created or is already gone.
DefaultEditText::~DefaultEditText() { Dispose(); }

DefaultEditTextComponent* DefaultEditText::Component() const { return component_.Get(); }

std::string DefaultEditText::MarkerText(const std::string& text, const std::string& placeHolder,
                                        Engine::Color background) {
    // All four channels count, so only a colour with every channel near zero means no band.
    // Transparent red (1, 0, 0, 0) sums to 1 and still produces markup.
    const float sum = background.r * background.r + background.g * background.g + background.b * background.b +
                      background.a * background.a;
    if (sum < 9.9999994e-11f) return {};
    // A line break followed by white space or the end, or right after another, gets a space, so
    // that empty lines are highlighted too.
    static const Engine::Regex emptyLines("(\\n(?!\\S)|(?<=\\n)\\n)");
    const std::string& shown = text.empty() ? placeHolder : text;
    const std::string open = "<mark=" + MarkColourDefaultEditText(background) + ">";
    // What is typed stays plain text: each '<' of it is followed by the band's own closing tag, so
    // it can neither open a tag nor close the band; the band closed and opened again draws as one.
    std::string marked;
    // In "a\n\nb" both breaks match and the result is "a\n \n b", while the single break of "a\nb"
    // stays as it is. A typed "a<b" comes out as band open, "a<", band close, band open, "b", band
    // close.
    for (char c : emptyLines.Replace(shown, "$1 ")) {
        marked += c;
        if (c == '<') marked += "</mark>" + open;
    }
    return open + marked + "</mark>";
}

bool DefaultEditText::Create(const EditTextCreateParam& param) {
    // A live instance is kept and its parameters stay untouched, as when the owner's Start and a
    // regained application focus both ask for a field.
    if (component_) return false;
    param_ = param;
    NativeEditText* owner = param.editText;
    if (!owner || !owner->gameObject()) return false;
    DefaultEditTextComponent::RegisterTemplate();
    auto templ = Engine::Template<Engine::GameObject>::Load(DefaultEditTextComponent::TemplatePath);
    if (!templ) return false;
    Engine::GameObject* instance = nullptr;
    try {
        instance = templ.Instantiate(owner->transform());
    } catch (const std::exception& error) {
        R7Debug::LogError(std::string("DefaultEditText: ") + error.what());
        return false;
    }
    auto* component = instance->GetComponent<DefaultEditTextComponent>();
    // RegisterTemplate leaves an earlier registration in place, so the instance may come from
    // another builder. One without the needed parts is destroyed again rather than left under the
    // owner.
    if (!component || !component->input) {
        Engine::Object::Destroy(instance);
        return false;
    }
    component_ = Engine::ObjectRef<DefaultEditTextComponent>(component);
    // Applied before the listeners are added, so that nothing it changes in the input is reported
    // as an edit.
    ApplySettings();

    Engine::GameObject* receiver = owner->gameObject();
    // These lists are copies: a handler registered on the owner later is not called until the
    // field is disposed and created again.
    onCreated_ = Engine::GetMessageHandlers(receiver, "OnCreated");
    onTextEdited_ = Engine::GetMessageHandlers(receiver, "OnTextEdited");
    onKeyboardClosed_ = Engine::GetMessageHandlers(receiver, "OnKeyboardClosed");
    onKeyboardOpen_ = Engine::GetMessageHandlers(receiver, "OnKeyboardOpen");

    component->input->onValueChanged().AddListener([this](const std::string& text) {
        // The marker is brought up to date first, because a handler run by Report may dispose the
        // field.
        RefreshMarker();
        Report(onTextEdited_, text);
    });
    component->input->onEndEdit().AddListener([this](const std::string& text) { Report(onKeyboardClosed_, text); });
    // This repeats for as long as the focus lasts; it is not a single report on opening.
    component->SetWatch(
        [this] {
            auto* live = Component();
            if (live && live->input && live->input->isFocused()) Report(onKeyboardOpen_, live->input->text());
        },
        KeyboardWatchIntervalDefaultEditText);
    RefreshMarker();
    // Comes last because the owner's handler calls SetText on this object at once, and that text
    // would be dropped if component_ were not set yet.
    Report(onCreated_, "");
    return true;
}

void DefaultEditText::Report(const std::vector<Engine::MessageReceiver::MessageHandler>& handlers,
                             const std::string& text) {
    // A handler may dispose this field: run a copy, with the text copied too.
    const auto run = handlers;
    const std::string payload = text;
    for (const auto& handler : run) {
        // Caught per handler, so that one that throws a standard exception does not keep the rest
        // from running.
        try {
            handler(payload);
        } catch (const std::exception& error) {
            R7Debug::LogException(error);
        }
    }
}

// Writes the whole set each time; the setters for size, alignment and limit ignore their argument
// and call this.
void DefaultEditText::ApplySettings() {
    auto* component = Component();
    if (!component || !param_ || !param_->editText) return;
    const NativeEditText& settings = *param_->editText;
    Engine::InputField* input = component->input;
    const auto anchor = AnchorDefaultEditText(settings.HorizontalAlign(), settings.VerticalAlign());
    if (component->placeHolder) {
        component->placeHolder->SetText(settings.PlaceHolder());
        component->placeHolder->SetColor(settings.PlaceHolderColor());
    }
    // The marker needs the same size and alignment as the input text, or its band would not lie
    // behind the glyphs.
    for (Engine::Text* text : {input->textComponent(), component->placeHolder, component->marker}) {
        if (!text) continue;
        text->SetFontSize(settings.FontSize());
        text->SetAlignment(anchor);
    }
    input->SetCharacterLimit(settings.CharacterLimit());
    if (input->textComponent()) input->textComponent()->SetColor(settings.FontColor());
    input->SetLineType(settings.EditMode() == NativeEditText::Mode::SingleLine ? Engine::InputField::LineType::SingleLine
                                                                               : Engine::InputField::LineType::MultiLineNewline);
}

void DefaultEditText::RefreshMarker() {
    auto* component = Component();
    if (!component || !component->marker || !param_ || !param_->editText) return;
    component->marker->SetText(MarkerText(component->input->text(), param_->editText->PlaceHolder(),
                                          param_->editText->BackGroundColor()));
}

// Without a live instance the text is dropped here; the owner keeps it and sends it again when the
// field reports its creation. The marker is refreshed directly, whether or not the input raises a
// change event.
void DefaultEditText::SetText(const std::string& text) {
    auto* component = Component();
    if (!component) return;
    component->input->SetText(text);
    RefreshMarker();
}

void DefaultEditText::SetFontColor(Engine::Color color) {
    auto* component = Component();
    if (component && component->input->textComponent()) component->input->textComponent()->SetColor(color);
}

// The argument is unused because RefreshMarker takes the colour from the owner.
void DefaultEditText::SetBackGroundColor(Engine::Color) { RefreshMarker(); }

// Switches the input object, which holds the three texts in the built template, and not the root.
// The component on the root therefore keeps updating while the field is hidden.
void DefaultEditText::Show() {
    if (auto* component = Component()) component->input->gameObject()->SetActive(true);
}

void DefaultEditText::Hide() {
    if (auto* component = Component()) component->input->gameObject()->SetActive(false);
}

void DefaultEditText::Dispose() {
    if (auto* component = Component()) {
        component->StopWatch();
        component->input->onValueChanged().RemoveAllListeners();
        component->input->onEndEdit().RemoveAllListeners();
        Engine::Object::Destroy(component->gameObject());
    }
    // An empty reference is what lets the next Create past its first check. A Report in progress
    // goes on with its own copy of the handlers cleared below.
    component_ = {};
    onCreated_.clear();
    onTextEdited_.clear();
    onKeyboardClosed_.clear();
    onKeyboardOpen_.clear();
}

}  // namespace Brivel::Input
