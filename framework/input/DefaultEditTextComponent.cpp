/*
 * Builds the fallback field's object tree and does its per-frame work. BuildTemplate makes a root
 * with this component and, beneath it, an input object with three texts stretched over it;
 * RegisterTemplate puts that builder under the template path. LateUpdate first aligns the
 * placeholder and marker with the input text, then runs the watch if its time has come.
 */
#include "framework/input/DefaultEditTextComponent.h"

#include "engine/core/Color.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Brivel::Input {
namespace {

// Anchors on the parent's opposite corners with zero offsets make the object fill its parent at
// any size. The cast needs an object whose transform is a RectTransform.
Engine::RectTransform* StretchedDefaultEditText(Engine::GameObject* go) {
    auto* rect = static_cast<Engine::RectTransform*>(go->transform());
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    return rect;
}

}  // namespace

void DefaultEditTextComponent::SetWatch(std::function<void()> watch, double interval) {
    watch_ = std::move(watch);
    watchInterval_ = interval;
    // The first call comes one interval from now, not at once.
    nextWatch_ = Engine::Time::timeAsDouble() + interval;
}

void DefaultEditTextComponent::LateUpdate() {
    if (input && input->textComponent()) {
        auto* textRect = static_cast<Engine::RectTransform*>(input->textComponent()->transform());
        for (Engine::Text* follower : {placeHolder, marker}) {
            if (!follower) continue;
            auto* rect = static_cast<Engine::RectTransform*>(follower->transform());
            if (rect->anchoredPosition() != textRect->anchoredPosition())
                rect->SetAnchoredPosition(textRect->anchoredPosition());
        }
    }
    if (watch_ && Engine::Time::timeAsDouble() >= nextWatch_) {
        // Counted from now and not from the missed time, so a slow frame causes one call and no
        // catching up: due at 5.0 but reached at 5.35 with an interval of 0.1, the next is due at
        // 5.45. It is set before the call because no member may be touched afterwards.
        nextWatch_ = Engine::Time::timeAsDouble() + watchInterval_;
        // The watch may stop itself or destroy this object.
        auto watch = watch_;
        watch();
    }
}

Engine::GameObject* DefaultEditTextComponent::BuildTemplate(Engine::Transform* parent) {
    auto* root = Engine::GameObject::CreateUI("DefaultNativeEditText", parent);
    StretchedDefaultEditText(root);
    auto* component = root->AddComponent<DefaultEditTextComponent>();
    auto* inputObject = Engine::GameObject::CreateUI("Input", root->transform());
    StretchedDefaultEditText(inputObject);
    auto makeText = [&](const char* name) {
        auto* go = Engine::GameObject::CreateUI(name, inputObject->transform());
        StretchedDefaultEditText(go);
        return go->AddComponent<Engine::Text>();
    };
    // Creation order is drawing order among these siblings, so the marker must be made first to
    // lie behind the glyphs.
    component->marker = makeText("Marker");
    component->placeHolder = makeText("Placeholder");
    Engine::Text* text = makeText("Text");
    // As a platform field does, the input and its placeholder show what is typed, tags too.
    text->SetSupportRichText(false);
    component->placeHolder->SetSupportRichText(false);
    component->marker->SetSupportRichText(true);
    // Only its highlight band shows; the input text draws the glyphs.
    component->marker->SetColor(Engine::Color(0, 0, 0, 0));
    component->input = inputObject->AddComponent<Engine::InputField>();
    component->input->SetTextComponent(text);
    component->input->SetPlaceholder(component->placeHolder);
    return root;
}

void DefaultEditTextComponent::RegisterTemplate() {
    if (!Engine::Templates::IsRegistered(TemplatePath)) Engine::Templates::Register(TemplatePath, &BuildTemplate);
}

}  // namespace Brivel::Input
