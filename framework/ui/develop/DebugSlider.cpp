/*
 * Ties a slider and a number field together: moving the slider rewrites the field and calls
 * onChanged, while ending an edit sets the slider, whose own listener then does the rest.
 */
#include "framework/ui/develop/DebugSlider.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "framework/ui/develop/DebugNumberText.h"

namespace Brivel::Develop {

void DebugSlider::Setup(float value, float min, float max, std::function<void(float)> onChanged) {
    Engine::Slider* s = slider.Get();
    Engine::InputField* field = inputField.Get();
    if (!s || !field) return;
    s->SetMinValue(min);
    s->SetMaxValue(max);
    s->SetValueWithoutNotify(value);
    field->SetTextWithoutNotify(Engine::ToString(value, "F1"));

    // Without this, a second Setup would leave the earlier onChanged being called as well.
    s->onValueChanged().RemoveAllListeners();
    field->onEndEdit().RemoveAllListeners();
    // The listeners hold object references, not raw pointers, and check them on each event, so
    // they do nothing once the other control is gone.
    const Engine::ObjectRef<Engine::InputField> shown(field);
    s->onValueChanged().AddListener([shown, onChanged = std::move(onChanged)](float moved) {
        if (Engine::InputField* f = shown.Get()) f->SetText(Engine::ToString(moved, "F1"));
        if (onChanged) onChanged(moved);
    });
    const Engine::ObjectRef<Engine::Slider> target(s);
    field->onEndEdit().AddListener([target, min, max](const std::string& text) {
        Engine::Slider* moved = target.Get();
        if (!moved) return;
        const auto typed = Detail::ParseFloat(text);
        // With a range of 0 to 10, typing 25 asks for 10.
        moved->SetValue(typed ? std::clamp(*typed, min, max) : 0.0f);
    });
}

float DebugSlider::GetValue() const {
    const Engine::Slider* s = slider.Get();
    return s ? s->value() : 0.0f;
}

}  // namespace Brivel::Develop
