#include "app/application/DialogTrace.h"

#include "app/ui/layer/DialogLayer.h"
#include "app/ui/control/ExButton.h"
#include "engine/core/EnumInfo.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tamsine {
namespace DialogTrace {
namespace {

std::string EscapeLineBreaks(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\n')
            escaped += "\\n";
        else if (c != '\r')
            escaped += c;
    }
    return escaped;
}

std::vector<UI::ExButton*> ButtonsOf(const UI::DialogLayer& dialog) {
    std::vector<UI::ExButton*> buttons;
    const Engine::Component* root = dialog.contentRoot ? static_cast<const Engine::Component*>(dialog.contentRoot.Get())
                                                       : static_cast<const Engine::Component*>(&dialog);
    for (UI::ExButton* button : root->GetComponentsInChildren<UI::ExButton>(false)) buttons.push_back(button);
    return buttons;
}

}  // namespace

std::vector<OpenDialog> OpenDialogs(LayerHandler& layers) {
    std::vector<OpenDialog> open;
    for (LayerType layer : layers.LayerTypes()) {
        Engine::RectTransform* content = layers.GetContentTransform(layer);
        if (!content) continue;
        for (UI::DialogLayer* dialog : content->GetComponentsInChildren<UI::DialogLayer>(false))
            if (!dialog->Closed()) open.push_back({layer, dialog});
    }
    return open;
}

std::string Describe(const UI::DialogLayer& dialog) {
    std::string title = dialog.title ? dialog.title->text() : std::string();
    std::string body = dialog.message ? dialog.message->text() : std::string();
    std::string labels;
    for (UI::ExButton* button : ButtonsOf(dialog)) {
        if (!labels.empty()) labels += ",";
        if (auto* text = button->GetComponentInChildren<Engine::Text>(true)) labels += text->text();
    }
    return EscapeLineBreaks(title) + "|" + EscapeLineBreaks(body) + "|" + EscapeLineBreaks(labels);
}

std::vector<std::string> ButtonLabels(const UI::DialogLayer& dialog) {
    std::vector<std::string> labels;
    for (UI::ExButton* button : ButtonsOf(dialog)) {
        auto* text = button->GetComponentInChildren<Engine::Text>(true);
        labels.push_back(text ? text->text() : std::string());
    }
    return labels;
}

bool Press(UI::DialogLayer& dialog, int index) {
    const auto buttons = ButtonsOf(dialog);
    if (index < 0 || index >= static_cast<int>(buttons.size())) return false;
    buttons[static_cast<std::size_t>(index)]->onClick().Invoke();
    return true;
}

}  // namespace DialogTrace

DialogTracer::DialogTracer(LayerHandler& layers, std::function<void(const std::string&)> print)
    : layers_(layers), print_(std::move(print)) {}

void DialogTracer::Poll() {
    for (const auto& open : DialogTrace::OpenDialogs(layers_)) {
        if (!reported_.insert(open.dialog->GetInstanceID()).second) continue;
        print_("dialog " + Engine::Enums::ToString(open.layer) + " " + DialogTrace::Describe(*open.dialog));
    }
}

}  // namespace Tamsine
