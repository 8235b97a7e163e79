#pragma once

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Brivel::UI {
class NativeText;
}

namespace Tamsine::UI {

class ExTmpText;

// The strip joined beneath a shared or bulk-saved picture: the poster's name and ID and, for a mix
// or mash-up, its mark and the origin poster's name (or the deleted text when that poster is gone).
class PostSharingWatermark final : public Engine::MonoBehaviour {
public:
    static constexpr const char* TemplatePath = "UI/PostSharing/PostSharingWatermark";

    // Set by the template.
    float nameMaxWidth = 0;
    float nameMaxWidthBySwitchAndMix = 0;
    Engine::ObjectRef<Brivel::UI::NativeText> userNameText;
    Engine::ObjectRef<ExTmpText> userIdText;
    Engine::ObjectRef<Engine::GameObject> lineIgame;
    Engine::ObjectRef<Engine::GameObject> switchObject;
    Engine::ObjectRef<Engine::GameObject> mixObject;
    Engine::ObjectRef<Brivel::UI::NativeText> opponentNameText;
    Engine::ObjectRef<ExTmpText> deleteOpponentText;

    // The strip's rectangle, looked up once.
    Engine::RectTransform* RectTransform();
    // Width and height of the strip, in canvas units.
    Engine::Vector2 Size();

    void Setup(const std::string& userName, const std::string& userId, const std::optional<std::string>& opponentName,
               bool isMix, bool isSwitch);

    static void RegisterTemplate();

private:
    Engine::ObjectRef<Engine::RectTransform> rectTransform;
};

}  // namespace Tamsine::UI
