#pragma once

// Widgets of the screen templates built in code.

#include <string>

#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::TemplatePlacement {

inline ExImage* Panel(Engine::GameObject* go, Engine::Color color, bool takesTouches) {
    auto* image = go->AddComponent<ExImage>();
    image->SetColor(color);
    image->SetRaycastTarget(takesTouches);
    return image;
}

// A plain text (no rich-text tags, no touches) on the object itself: for texts others wrote.
inline ExTmpText* PlainTextOn(Engine::GameObject* go, int fontSize, Engine::Color color, Engine::TextAnchor anchor,
                              const std::string& value) {
    auto* text = go->AddComponent<ExTmpText>();
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->SetAlignment(anchor);
    text->SetRaycastTarget(false);
    text->SetSupportRichText(false);
    text->SetText(value);
    return text;
}

// A text filling its object.
inline ExTmpText* FillText(Engine::GameObject* go, int fontSize, Engine::Color color, Engine::TextAnchor anchor,
                           const std::string& value) {
    auto* label = Engine::GameObject::CreateUI("Text", go->transform());
    Brivel::RectTransformExtension::Stretch(RectOf(label));
    auto* text = label->AddComponent<ExTmpText>();
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->SetAlignment(anchor);
    text->SetRaycastTarget(false);
    text->SetText(value);
    return text;
}

// A text of that size, centred on its parent at the offset; it takes no touches.
inline ExTmpText* CenteredLabel(const char* name, Engine::Transform* parent, Engine::Vector2 size,
                                Engine::Vector2 offset, int fontSize, Engine::Color color, const std::string& value) {
    auto* text = Centered(name, parent, size, offset)->AddComponent<ExTmpText>();
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor(color);
    text->SetRaycastTarget(false);
    text->SetText(value);
    return text;
}

}  // namespace Tamsine::UI::TemplatePlacement
