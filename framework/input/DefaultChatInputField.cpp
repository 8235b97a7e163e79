/*
 * Runs the fallback bar by placing a template instance under the owner and linking the component's
 * actions to the owner's message handlers. Reports are direct calls through handler lists copied
 * at creation, with no lookup by receiver name. Create fills the lists and Dispose empties them,
 * and the calls in between do nothing while there is no live instance.
 */
#include "framework/input/DefaultChatInputField.h"

#include <cmath>
#include <exception>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/InputField.h"
#include "framework/core/R7Debug.h"
#include "framework/input/DefaultChatInputFieldComponent.h"

namespace Brivel::Input {

DefaultChatInputField::DefaultChatInputField() = default;

DefaultChatInputField::~DefaultChatInputField() {
    // The owning bar is going: nothing is reported any more, the instance goes with it.
    onHeightChanged_.clear();
    Dispose();
}

DefaultChatInputFieldComponent* DefaultChatInputField::Component() const { return component_.Get(); }

bool DefaultChatInputField::Create(const ChatInputFieldCreateParam& param) {
    // A second creation is refused while an instance lives, and that instance is left as it is;
    // Dispose has to come first.
    if (component_) return false;
    Engine::GameObject* owner = param.gameObject;
    if (!owner) return false;
    DefaultChatInputFieldComponent::RegisterTemplate();
    auto templ = Engine::Template<Engine::GameObject>::Load(DefaultChatInputFieldComponent::TemplatePath);
    if (!templ) return false;
    Engine::GameObject* instance = nullptr;
    try {
        instance = templ.Instantiate(owner->transform());
    } catch (const std::exception& error) {
        R7Debug::LogError(std::string("DefaultChatInputField: ") + error.what());
        return false;
    }
    auto* component = instance->GetComponent<DefaultChatInputFieldComponent>();
    // Without the component or its input the instance is of no use, so it is destroyed rather than
    // left under the owner.
    if (!component || !component->input) {
        Engine::Object::Destroy(instance);
        return false;
    }
    component_ = Engine::ObjectRef<DefaultChatInputFieldComponent>(component);
    // Runs while the component has no actions yet, so a text shortened during setup is not
    // reported as an edit.
    component->Setup(param.thumbnailImage, param.showPlusMenu, param.mode, param.maxTextCount);

    // These are copies taken now: a handler registered on the owner later is not called until the
    // next creation.
    onCreated_ = Engine::GetMessageHandlers(owner, "OnCreated");
    onPlusSelected_ = Engine::GetMessageHandlers(owner, "OnPlusSelected");
    onStampSelected_ = Engine::GetMessageHandlers(owner, "OnStampSelected");
    onSend_ = Engine::GetMessageHandlers(owner, "OnSend");
    onVoiceSelected_ = Engine::GetMessageHandlers(owner, "OnVoiceSelected");
    onDisabledVoiceSelected_ = Engine::GetMessageHandlers(owner, "OnDisabledVoiceSelected");
    onHeightChanged_ = Engine::GetMessageHandlers(owner, "OnHeightChanged");
    onTextEdited_ = Engine::GetMessageHandlers(owner, "OnTextEdited");

    DefaultChatInputFieldComponent::Actions actions;
    actions.plus = [this] { Report(onPlusSelected_, ""); };
    actions.stamp = [this] { Report(onStampSelected_, ""); };
    actions.send = [this](const std::string& text) { Report(onSend_, text); };
    actions.voice = [this] { Report(onVoiceSelected_, ""); };
    actions.voiceDisabled = [this] { Report(onDisabledVoiceSelected_, ""); };
    actions.textEdited = [this](const std::string& text) { Report(onTextEdited_, text); };
    component->SetActions(std::move(actions));

    // The height goes out before OnCreated, so it is known by the time the creation is announced.
    ReportHeight(true);
    Report(onCreated_, "");
    return true;
}

// One handler's exception is logged and the remaining handlers still run.
void DefaultChatInputField::Report(const Handlers& handlers, const std::string& payload) {
    // A handler may dispose the bar, which clears these lists: run a copy, with the payload copied.
    const Handlers run = handlers;
    const std::string copy = payload;
    for (const auto& handler : run) {
        try {
            handler(copy);
        } catch (const std::exception& error) {
            R7Debug::LogException(error);
        }
    }
}

void DefaultChatInputField::ReportHeight(bool shown) {
    long long height = 0;
    if (shown)
        if (auto* component = Component()) {
            // A height of 123.9 is reported as "123". As a float the limit below rounds up to
            // 2147483648, so the strict comparison is what keeps the value within a 32-bit
            // integer.
            const float value = static_cast<Engine::RectTransform*>(component->transform())->rect().height();
            // Truncated; a height beyond what the report can carry counts as none.
            if (std::isfinite(value) && std::fabs(value) < 2147483647.0f) height = static_cast<long long>(value);
        }
    Report(onHeightChanged_, std::to_string(height));
}

// Goes through the input's change listener, so the character limit applies and the accepted text
// comes back as an OnTextEdited report.
void DefaultChatInputField::SetText(const std::string& text) {
    auto* component = Component();
    if (component && component->input) component->input->SetText(text);
}

void DefaultChatInputField::Show() {
    auto* component = Component();
    if (!component) return;
    component->gameObject()->SetActive(true);
    ReportHeight(true);
}

void DefaultChatInputField::Hide() {
    auto* component = Component();
    if (!component) return;
    component->gameObject()->SetActive(false);
    ReportHeight(false);
}

void DefaultChatInputField::Dispose() {
    auto* component = Component();
    if (!component) return;
    // The actions capture this object, so they are cut off before the instance goes.
    component->ClearActions();
    Engine::Object::Destroy(component->gameObject());
    component_ = {};
    // The copy outlives the clearing below, which lets the last report go out when everything else
    // is finished. A handler may then call Create again without this call wiping the new lists.
    const Handlers heightChanged = onHeightChanged_;
    onCreated_.clear();
    onPlusSelected_.clear();
    onStampSelected_.clear();
    onSend_.clear();
    onVoiceSelected_.clear();
    onDisabledVoiceSelected_.clear();
    onHeightChanged_.clear();
    onTextEdited_.clear();
    Report(heightChanged, "0");
}

}  // namespace Brivel::Input
