/*
 * Holds the icons and the sprite loader that all image widgets share. SetLoadMethod replaces all
 * three together, and until it runs the getters return null.
 */
#include "app/ui/ExImage.h"

#include "engine/render/Sprite.h"

namespace Tamsine::UI {
namespace {

struct ExImageStatics {
    std::shared_ptr<Engine::Sprite> noneIcon;
    std::shared_ptr<Engine::Sprite> loadIcon;
    // A plain pointer that is not owned here, so the loader must outlive its use by the widgets.
    ISpriteLoader* spriteLoader = nullptr;
};

ExImageStatics& ImageStatics() {
    static ExImageStatics statics;
    return statics;
}

}  // namespace

void ExImage::SetLoadMethod(std::shared_ptr<Engine::Sprite> noneIcon, std::shared_ptr<Engine::Sprite> loadIcon,
                            ISpriteLoader* spriteLoader) {
    auto& statics = ImageStatics();
    statics.noneIcon = std::move(noneIcon);
    statics.loadIcon = std::move(loadIcon);
    statics.spriteLoader = spriteLoader;
}

// The icon getters return references into the shared state, so a kept reference shows a later
// SetLoadMethod's icon.
const std::shared_ptr<Engine::Sprite>& ExImage::NoneIcon() { return ImageStatics().noneIcon; }
const std::shared_ptr<Engine::Sprite>& ExImage::LoadIcon() { return ImageStatics().loadIcon; }
ISpriteLoader* ExImage::SpriteLoader() { return ImageStatics().spriteLoader; }

}  // namespace Tamsine::UI
