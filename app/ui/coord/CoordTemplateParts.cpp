/*
 * Builds the small UI pieces from which screen templates are put together. Box and Stretched
 * create the objects, Fill and Label put a graphic on them, and PlateButton combines these into a
 * complete button.
 */
#include "app/ui/coord/CoordTemplateParts.h"

#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI::CoordTemplateParts {

// The cast is unchecked: the object must have a RectTransform, as those made by CreateUI here do.
Engine::RectTransform* Rect(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

Engine::GameObject* Box(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset) {
    // No anchors are set here, so size and offset are read against the ones CreateUI gives.
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Rect(go)->SetSizeDelta(size);
    Rect(go)->SetAnchoredPosition(offset);
    return go;
}

Engine::GameObject* Stretched(const char* name, Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::Stretch(Rect(go));
    return go;
}

Engine::Image* Fill(Engine::GameObject* go, Engine::Color color, bool raycast) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    // Culling skips the mesh of a fully clear colour, while the raycast flag set above still
    // decides about touches.
    if (Engine::CanvasRenderer* renderer = image->canvasRenderer()) renderer->SetCullTransparentMesh(true);
    return image;
}

ExTmpText* Label(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                 int fontSize, const std::string& text, Engine::Color color) {
    Engine::GameObject* go = Box(name, parent, size, offset);
    auto* label = go->AddComponent<ExTmpText>();
    label->SetFontSize(fontSize);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor(color);
    // The text lets touches through, so a label lying over a plate does not swallow the press.
    label->SetRaycastTarget(false);
    label->SetSupportRichText(false);
    label->SetText(text);
    return label;
}

ExButton* PlateButton(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                      const std::string& text, Engine::Color plate, Engine::Color ink, int fontSize) {
    Engine::GameObject* go = Box(name, parent, size, offset);
    // The plate is created before the label, so it is the earlier sibling and is drawn beneath it.
    // The button's own object has no graphic; the plate is what touches hit.
    Engine::Image* plateImage = Fill(Stretched("plate", go->transform()), plate, true);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(plateImage);
    // The dim cover goes on the plate, under the label.
    button->overrideDisableTarget = Engine::ObjectRef<Engine::Image>(plateImage);
    Label("label", go->transform(), size, {}, fontSize, text, ink);
    return button;
}

}  // namespace Tamsine::UI::CoordTemplateParts
