#pragma once

#include <memory>
#include <string>

#include "app/ui/tutorial/BaseTutorialObject.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/scene/RectTransform.h"

namespace Engine {
class Sprite;
}

namespace Tamsine::UI::Tutorial {

// One bubble of a tutorial overlay. The object itself sits on the point its tail shows; its root,
// the bubble's body with the text and the icon, is shifted and scaled from there.
class TutorialPopObject final : public BaseTutorialObject {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> root;
    Engine::ObjectRef<ExImage> image;
    Engine::ObjectRef<ExTmpText> text;
    // The tail of a tail pop; none on the fixed pops.
    Engine::ObjectRef<Engine::Transform> tail;
    // The text's left inset from the body's edge, and the room it leaves for the icon when one shows.
    float textLeft = 0;
    float iconRoom = 0;

    // Hides the icon.
    void Init();
    // Moves the body by the offset from where it is, the tail staying.
    void SetRootOffset(Engine::Vector2 offset);
    // Shows the picture at its own size as the icon; none hides the icon.
    void SetImage(std::shared_ptr<Engine::Sprite> sprite);
    void SetText(const std::string& value);
    // The body grows from half its size to its own over 0.2 s; a second call starts again.
    void PlayAnim();

    // Init, the message, the tail on the anchor (plus tailOffset), the body moved by popOffset,
    // then the appear animation.
    void SetupTailPop(const std::string& message, Engine::RectTransform* anchor, bool follow,
                      Engine::Vector2 tailOffset, Engine::Vector2 popOffset);

    ExTmpText* Text() const { return text.Get(); }
    Engine::RectTransform* Root() const { return root.Get(); }
    ExImage* Image() const { return image.Get(); }

    static constexpr float AppearSeconds = 0.2f;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ShowIcon(bool shown);
    // Keeps a tail pop's body within its overlay: turned to the tail's other side when that side
    // has room, else slid along the edge; the tail stays on the anchor.
    void KeepOnScreen();

    bool keepOnScreen = false;
    // Where the body and the tail stand with room on every side.
    Engine::Vector2 bodyHome;
    Engine::Vector3 tailHome;
};

}  // namespace Tamsine::UI::Tutorial
