#pragma once

#include <memory>

#include "app/coord/view/ICoordMenu.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/core/Vector3.h"
#include "app/ui/deco/Balloon.h"
#include "app/ui/deco/TextStamp.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/scene/Template.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace Tamsine {
class BalloonSpriteHolder;
}  // namespace Tamsine

namespace Tamsine::UI {

class CoordUIEvent;
class ExButton;
class ExRawImage;
class ExTmpText;

// The editor's top menu ("UI/Coord/CoordMenu", CoordMenu 50): a title, a small copy of the picture
// with its decorations redrawn over it, and the entries that start or restart an edit. The entries
// raise their codes; the back button and the back key close the menu without one.
class CoordMenu final : public CoordViewBase, public ICoordMenu {
public:
    // The scale of the preview image.
    static constexpr Engine::Vector3 PreviewSize{0.56f, 0.56f, 1};
    // The preview as drawn, and the picture size the decorations' positions are in.
    static constexpr float PreviewWidth = 300;
    static constexpr float PreviewHeight = 434;
    static constexpr const char* DraftFormat = "下書き({0})";

    // Set by the template.
    Engine::ObjectRef<ExRawImage> thumb;
    Engine::ObjectRef<Engine::RectTransform> decoParent;
    Engine::Template<AnimatedImage> giphyPrefab;
    Engine::Template<TextStamp> textPrefab;
    Engine::Template<Balloon> balloonPrefab;
    std::shared_ptr<const BalloonSpriteHolder> balloonSpriteHolder;
    Engine::ObjectRef<ExButton> backBtn;
    Engine::ObjectRef<ExButton> closeBtn;
    Engine::ObjectRef<CoordUIEvent> choiceBtn;
    Engine::ObjectRef<CoordUIEvent> logBtn;
    Engine::ObjectRef<CoordUIEvent> draftListBtn;
    Engine::ObjectRef<ExTmpText> draftBtnText;

    // Builds the template under `parent`.
    static CoordMenu* BuildTemplate(Engine::Transform* parent);

    CoordMenu();
    ~CoordMenu() override;

    void Setup(bool isCollab, bool isRental, bool isMulti, const std::string& title,
               std::shared_ptr<Engine::Texture> texture, const std::vector<Coord::DecoItem>& decorations,
               std::int32_t draftCount) override;
    Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() override { return uiEventSubject; }
    void SetCloseBackButton(bool isClose) override;

protected:
    Engine::Task<void> OnOpen() override;

private:
    void SetupDecorations(const std::vector<Coord::DecoItem>& decorations);
    Engine::GameObject* CreateDecoration(const Coord::DecoItem& item, Engine::Transform* parent);

    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
