/*
 * Wires a copied picture object to three things: a thumbnail stream, a tap callback and a
 * selection stream. Each part is looked up in the copy and is skipped when absent, so a copy
 * without a button or marker still shows its picture. Callbacks hold object references and ask
 * them again on every call, because a stream can outlive the copy.
 */
#include "app/ui/shop/ModelThumbCopy.h"

#include <utility>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/post/PostThumbInfo.h"
#include "app/ui/control/ClickObservable.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"

namespace Tamsine::UI {

void BindModelThumbCopy(Engine::GameObject& copy, const std::shared_ptr<Post::PostThumbInfo>& info, std::int32_t index,
                        const Engine::Rx::Observable<std::int32_t>& selected, const char* markerName,
                        std::function<void(std::int32_t)> select, bool hideWithoutThumb,
                        Engine::CompositeDisposable& pictureBindings, Engine::CompositeDisposable& tapBindings) {
    if (auto* raw = copy.GetComponentInChildren<Engine::RawImage>(true)) {
        const Engine::ObjectRef<Engine::RawImage> image(raw);
        // The shown thumbnail stays in use until the copy goes or another replaces it.
        auto inUse = std::make_shared<Engine::SerialDisposable>();
        // Handles both cases, a thumbnail and none. A null thumbnail, or an image that is gone,
        // ends the current hold; a live image then also loses its texture.
        auto show = [image, inUse, hideWithoutThumb](const std::shared_ptr<ThumbData>& thumb) {
            Engine::RawImage* alive = image.Get();
            if (!thumb || !alive) {
                inUse->SetDisposable({});
                if (alive) {
                    alive->SetTexture(nullptr);
                    if (hideWithoutThumb) alive->SetEnabled(false);
                }
                return;
            }
            inUse->SetDisposable(thumb->Scope());
            alive->SetTexture(thumb->texture());
            // Needed after an earlier null thumbnail switched the image off; the texture alone
            // would not bring it back.
            if (hideWithoutThumb) alive->SetEnabled(true);
        };
        if (info) {
            info->thumbTex.Subscribe(show).AddTo(pictureBindings);
        } else {
            // Run once by hand, since no stream will call it: the copy may still carry the texture
            // of the object it was copied from.
            show(nullptr);
        }
        // The hold belongs to no subscription, so it is ended here together with the picture's
        // other bindings.
        pictureBindings.Add(Engine::Disposable::Create([inUse] { inUse->Dispose(); }));
    }
    if (auto* button = copy.GetComponentInChildren<Engine::Button>(true)) {
        OnClickAsObservable(button)
            .Subscribe([select = std::move(select), index](Engine::Rx::Unit) {
                if (select) select(index);
            })
            .AddTo(tapBindings);
    }
    if (Engine::Transform* marker = copy.transform()->Find(markerName)) {
        const Engine::ObjectRef<Engine::GameObject> mark(marker->gameObject());
        selected
            .Subscribe([mark, index](std::int32_t current) {
                if (Engine::GameObject* alive = mark.Get()) alive->SetActive(current == index);
            })
            .AddTo(tapBindings);
    }
}

}  // namespace Tamsine::UI
