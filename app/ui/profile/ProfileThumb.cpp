/*
 * Chooses between a loaded picture, a load by address and the default picture. A loaded picture
 * wins over the address, and both immediate cases first drop the load held in `load`, so the last
 * call decides what is shown.
 */
#include "app/ui/profile/ProfileThumb.h"

#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/core/Object.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Profile {

namespace {

void ShowDefaultThumb(ExRawImage& image, const std::shared_ptr<Engine::Texture>& defaultThumb) {
    image.SetTexture(defaultThumb);
    image.SetEnabled(true);
    image.SetDefaultSize(1);
    if (ExImage* loading = image.LoadingChild()) loading->gameObject()->SetActive(false);
}

}  // namespace

void ShowProfileThumb(ExRawImage& image, Engine::SerialDisposable& load, const ProfileThumbValue& thumb,
                      const std::shared_ptr<Engine::Texture>& defaultThumb) {
    if (thumb.second || thumb.first.empty()) {
        // A load still running must not replace what is shown now.
        load.SetDisposable({});
        image.SetUrlObservable(std::string(), false).Subscribe();
        if (thumb.second) {
            image.SetTexture(thumb.second);
            image.SetEnabled(true);
            if (ExImage* loading = image.LoadingChild()) loading->gameObject()->SetActive(false);
        } else {
            ShowDefaultThumb(image, defaultThumb);
        }
        return;
    }
    // The load may end after the image is gone, so the callback looks it up again instead of
    // keeping a bare pointer. The default goes in only if the image has no texture by then.
    const Engine::ObjectRef<ExRawImage> ref(&image);
    load.SetDisposable(image.SetUrlObservable(thumb.first, false).Subscribe([ref, defaultThumb](Engine::Rx::Unit) {
        ExRawImage* shown = ref.Get();
        if (shown && !shown->texture()) ShowDefaultThumb(*shown, defaultThumb);
    }));
}

}  // namespace Tamsine::UI::Profile
