#pragma once

// What the seeded probes read off the screens they drive: texts put on one line, button labels,
// a dialog's buttons and the open screens.

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tools {

// A text on one line: each line break becomes a backslash and an n.
inline std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out.push_back(c);
    }
    return out;
}

inline std::string JoinedWithCommas(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& text : texts) out += (out.empty() ? "" : ",") + text;
    return out;
}

// The first text under the button: its label.
inline std::string LabelOf(Engine::Component& button) {
    for (Engine::Text* text : button.GetComponentsInChildren<Engine::Text>(true)) return text->text();
    return "";
}

// The buttons of a dialog, in their order.
inline std::vector<Tamsine::UI::ExButton*> DialogButtons(Tamsine::UI::DialogLayer& dialog) {
    std::vector<Tamsine::UI::ExButton*> buttons;
    if (!dialog.contentRoot) return buttons;
    for (Engine::Transform* child : dialog.contentRoot->children())
        if (!child->gameObject()->IsBeingDestroyed())
            if (auto* button = child->GetComponent<Tamsine::UI::ExButton>()) buttons.push_back(button);
    return buttons;
}

// Every open screen of the Back, Middle and Front layers, top first (a closing one until it has closed).
inline std::vector<Tamsine::AbstractSubLayer*> OpenScreensTopFirst(Tamsine::LayerHandler& layers) {
    std::vector<Tamsine::AbstractSubLayer*> screens;
    for (Tamsine::LayerType layer : {Tamsine::LayerType::Front, Tamsine::LayerType::Middle, Tamsine::LayerType::Back}) {
        Engine::RectTransform* content = layers.GetContentTransform(layer);
        if (!content) continue;
        std::vector<Engine::Transform*> children;
        for (Engine::Transform* child : content->children()) children.push_back(child);
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            Engine::Transform* child = *it;
            if (child->gameObject()->IsBeingDestroyed()) continue;
            auto* screen = child->GetComponent<Tamsine::AbstractSubLayer>();
            if (screen && !screen->Closed()) screens.push_back(screen);
        }
    }
    return screens;
}

}  // namespace Tools
