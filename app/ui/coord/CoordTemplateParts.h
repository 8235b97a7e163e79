#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// The pieces the outfit screens' templates are built from.
namespace CoordTemplateParts {

Engine::RectTransform* Rect(Engine::GameObject* go);
// A UI object of that size, centred on its parent at the offset.
Engine::GameObject* Box(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset = {});
// A UI object over the whole of its parent.
Engine::GameObject* Stretched(const char* name, Engine::Transform* parent);
// A flat colour; a clear one takes touches (when raycast) without being drawn.
Engine::Image* Fill(Engine::GameObject* go, Engine::Color color, bool raycast);
// A centred plain-text label (no rich-text tags).
ExTmpText* Label(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                 int fontSize, const std::string& text, Engine::Color color);
// A button: a plate carrying its label. Disabled, only the plate dims, so the label stays readable.
ExButton* PlateButton(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                      const std::string& text, Engine::Color plate, Engine::Color ink, int fontSize);

}  // namespace CoordTemplateParts
}  // namespace Tamsine::UI
