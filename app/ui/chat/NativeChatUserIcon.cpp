/*
 * Shows a thumbnail from a changing address and falls back to a default picture. The property
 * overload passes each address to the string overload, which starts the load and checks the
 * texture once the load reports. Address and load each sit in a serial subscription, so a newer
 * one replaces the older.
 */
#include "app/ui/chat/NativeChatUserIcon.h"

#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/platform/Browser.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Chat {

void NativeChatUserIcon::Set(const Engine::Rx::ReadOnlyReactiveProperty<std::string>& urlRp) {
    // Ends the old address source first, so it cannot set a picture while the new one is being
    // subscribed.
    urlSubscription.SetDisposable(Engine::Disposable());
    Engine::ObjectRef<NativeChatUserIcon> self(this);
    urlSubscription.SetDisposable(urlRp.Subscribe([self](const std::string& url) {
        if (self) self->Set(url);
    }));
}

void NativeChatUserIcon::Set(const std::string& url) {
    ExRawImage* image = userIcon.Get();
    if (!image) return;
    // Detaches the former load's callback, which could otherwise put the default picture over the
    // new one.
    loadSubscription.SetDisposable(Engine::Disposable());
    // Only web addresses reach the loader; anything else is no thumbnail.
    if (url.empty() || !Engine::Platform::Browser::IsWebAddress(url)) {
        // Ends a load still running, so its late picture cannot replace the default one.
        image->SetUrlObservable(std::string(), false).Subscribe();
        ShowDefaultThumb();
        return;
    }
    Engine::ObjectRef<NativeChatUserIcon> self(this);
    loadSubscription.SetDisposable(image->SetUrlObservable(url, false).Subscribe([self](const Engine::Rx::Unit&) {
        if (!self || !self->userIcon) return;
        // A report that comes while still loading, or without a texture, counts as no picture.
        if (self->userIcon->IsLoadingTexture() || !self->userIcon->texture()) self->ShowDefaultThumb();
    }));
}

// Compares texture objects, not their contents.
bool NativeChatUserIcon::ShowsDefaultThumb() const {
    const ExRawImage* image = userIcon.Get();
    return image && defaultThumb && image->texture() == defaultThumb.get();
}

void NativeChatUserIcon::ShowDefaultThumb() {
    ExRawImage* image = userIcon.Get();
    if (!image || !defaultThumb) return;
    if (ExImage* loading = image->LoadingChild()) loading->gameObject()->SetActive(false);
    image->SetTexture(defaultThumb);
    image->SetEnabled(true);
    image->SetDefaultSize(1);
}

void NativeChatUserIcon::OnDestroy() {
    urlSubscription.Dispose();
    loadSubscription.Dispose();
}

}  // namespace Tamsine::UI::Chat
