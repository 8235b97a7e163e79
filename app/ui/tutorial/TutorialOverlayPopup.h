#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/tutorial/BaseTutorialObject.h"
#include "app/ui/tutorial/TutorialPopObject.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/ui/tutorial/TutorialToastObject.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine::UI::Tutorial {

// The screen every tutorial hint is drawn on: it places, shows and animates its bubbles and decides
// nothing; the tutorial that opened it closes it. It is a part of the screen below, which keeps
// drawing and takes every touch: nothing on the overlay catches one.
class TutorialOverlayPopup final : public AbstractSubLayer {
public:
    enum class PopColorType : std::int32_t { Black = 0, White = 1 };
    ENGINE_ENUM_IN_CLASS(PopColorType, Black, White)
    enum class FixedPopPosType : std::int32_t { Top = 0, Center = 1 };
    ENGINE_ENUM_IN_CLASS(FixedPopPosType, Top, Center)
    using IconType = TutorialSpriteHolder::IconType;

    // Set by the template. The fixed objects are used in place; the tail pops are copied from
    // their templates under the overlay.
    Engine::ObjectRef<TutorialPopObject> centerPop;
    Engine::ObjectRef<TutorialPopObject> topPop;
    Engine::Template<TutorialPopObject> tailCenterBlackPop;
    Engine::Template<TutorialPopObject> tailCenterWhitePop;
    Engine::Template<TutorialPopObject> tailLeftPop;
    Engine::Template<TutorialPopObject> tailTopPopBlack;
    Engine::Template<TutorialPopObject> tailTopPopWhite;
    Engine::ObjectRef<BaseTutorialObject> shopPopObject;
    Engine::ObjectRef<Engine::GameObject> coordDescriptionPop;
    Engine::ObjectRef<Engine::GameObject> multiCoordDescriptionPop;
    Engine::ObjectRef<TutorialToastObject> toastPop;
    std::shared_ptr<const TutorialSpriteHolder> spriteHolder;

    // The top or the centre bubble with the text and the icon (none hides it), shown; a second call
    // for the same place replaces both.
    void SetupFixedPop(const std::string& text, IconType iconType, FixedPopPosType posType);
    // A new bubble whose tail, in the middle of its lower edge, points at the anchor's pivot moved
    // by tailOffset; the body is moved by popOffset from there. Null when the template is missing.
    TutorialPopObject* SetupTailCenterMessagePop(const std::string& message, Engine::RectTransform* anchor, bool follow,
                                                 PopColorType color, Engine::Vector2 tailOffset,
                                                 Engine::Vector2 popOffset);
    // The same with the icon of the type on the bubble.
    TutorialPopObject* SetupTailCenterIconMessagePop(const std::string& message, IconType iconType,
                                                     Engine::RectTransform* anchor, bool follow, PopColorType color,
                                                     Engine::Vector2 tailOffset, Engine::Vector2 popOffset);
    // A bubble with its tail on the left (one colour).
    TutorialPopObject* SetupTailLeftMessagePop(const std::string& message, Engine::RectTransform* anchor, bool follow,
                                               Engine::Vector2 tailOffset, Engine::Vector2 popOffset);
    // A bubble with its tail on top, below the anchor.
    TutorialPopObject* SetupTailTopMessagePop(const std::string& message, Engine::RectTransform* anchor, bool follow,
                                              PopColorType color, Engine::Vector2 tailOffset,
                                              Engine::Vector2 popOffset);
    // The shop panel 60 units below the anchor's pivot, following it and shown while it is.
    void SetupShopTutorialPop(Engine::RectTransform* anchor);
    void SetupCoordDescriptionPop();
    void SetupMultiCoordDescriptionPop();
    // The toast with the text, shown; a second call replaces the text.
    void SetupToastPop(const std::string& text);

    static constexpr Engine::Vector2 ShopPopOffset{0, -60};

    static void RegisterTemplate();

protected:
    // Hides every fixed object first: the overlay shows only what its opener sets up.
    Engine::Task<void> OnOpen() override;

private:
    TutorialPopObject* CopyTailPop(const Engine::Template<TutorialPopObject>& source, const std::string& message,
                                   Engine::RectTransform* anchor, bool follow, Engine::Vector2 tailOffset,
                                   Engine::Vector2 popOffset);
};

}  // namespace Tamsine::UI::Tutorial
