/*
 * Fills a toggle row and reads its state back; without a toggle, Setup does nothing and GetValue
 * gives false.
 */
#include "framework/ui/develop/DebugToggle.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Brivel::Develop {

void DebugToggle::Setup(const std::string& title, bool value, std::function<void(bool)> onChanged) {
    Engine::Toggle* t = toggle.Get();
    if (!t) return;
    if (Engine::Transform* label = t->transform()->Find("Label"))
        if (auto* text = label->gameObject()->GetComponent<Engine::Text>()) text->SetText(title);
    t->SetIsOnWithoutNotify(value);
    // Replaces the listeners of an earlier Setup, so a row set up twice reports a change to the
    // latest onChanged only.
    t->onValueChanged().RemoveAllListeners();
    t->onValueChanged().AddListener(std::move(onChanged));
}

bool DebugToggle::GetValue() const {
    const Engine::Toggle* t = toggle.Get();
    return t && t->isOn();
}

}  // namespace Brivel::Develop
