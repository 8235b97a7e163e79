/*
 * Shows one texture at a time in a raw image, either handed in or loaded from an address. Each
 * path also settles the load before it: a new address replaces that load's subscription, while an
 * empty address or a given texture goes through CancelLoad before anything is shown.
 */
#include "app/ui/widget/AvatarThumb.h"

#include <utility>

#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

AvatarThumb::AvatarThumb() = default;
AvatarThumb::~AvatarThumb() = default;

void AvatarThumb::SetThumbnail(const std::string& url) {
    ExRawImage* image = thumbImage_.Get();
    if (!image) return;
    if (url.empty()) {
        CancelLoad(*image);
        ShowDefault(*image);
        return;
    }
    Engine::ObjectRef<AvatarThumb> self(this);
    loadSubscription_.SetDisposable(image->SetUrlObservable(url, false).Subscribe([self](Engine::Rx::Unit) {
        AvatarThumb* thumb = self.Get();
        if (!thumb) return;
        ExRawImage* shown = thumb->thumbImage_.Get();
        // A notification while the image still counts as loading means that no picture came, so
        // the default takes its place.
        if (shown && shown->IsLoadingTexture()) thumb->ShowDefault(*shown);
    }));
}

void AvatarThumb::SetThumbnail(std::shared_ptr<Engine::Texture> texture) {
    ExRawImage* image = thumbImage_.Get();
    if (!image) return;
    CancelLoad(*image);
    ShowTexture(*image, std::move(texture));
}

void AvatarThumb::CancelLoad(ExRawImage& image) {
    // Let go of first, so that the callback cannot answer the empty address set next and put the
    // default over the caller's texture.
    loadSubscription_.SetDisposable({});
    // An empty address ends the raw image's load and leaves it without a texture.
    image.SetUrlObservable(std::string(), false).Subscribe();
}

void AvatarThumb::ShowDefault(ExRawImage& image) {
    ShowTexture(image, defaultThumb_);
    image.SetDefaultSize(1);
}

void AvatarThumb::ShowTexture(ExRawImage& image, std::shared_ptr<Engine::Texture> texture) {
    image.SetTexture(std::move(texture));
    image.SetEnabled(true);
    if (ExImage* loading = image.LoadingChild()) loading->gameObject()->SetActive(false);
}

void AvatarThumb::OnDestroy() { loadSubscription_.Dispose(); }

}  // namespace Tamsine::UI
