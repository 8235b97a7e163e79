/*
 * Shows a looping video on the title layer by having a player draw into a render texture that a
 * raw image displays. Control runs from registering the player in the component getter, through
 * setting its address and preparing it, to a completion callback that sizes the picture, connects
 * the texture, starts the fade and plays. The later steps find their parts in the getter by name
 * and return early when one is absent.
 */
#include "app/scenes/title/TitleLayer.h"

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Debug.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/ExpansionDirection.h"

namespace Tamsine::UI {

// The name pushed here is the key PlayVideo looks the player up by, so the two strings must stay
// equal.
void TitleLayer::AddVideoPlayer(ComponentGetter* getter) {
    Engine::GameObject* go = Engine::GameObject::Create("VideoPlayer");
    go->transform()->SetParent(getter->transform(), false);
    auto* player = go->AddComponent<Engine::VideoPlayer>();
    player->SetLooping(true);
    getter->components.push_back({"VideoPlayer", go});
}

void TitleLayer::PlayVideo() {
    ComponentGetter* parts = getter.Get();
    Engine::VideoPlayer* player = parts ? parts->Get<Engine::VideoPlayer>("VideoPlayer") : nullptr;
    if (!player) return;
    const std::string path = VideoPath();
    if (path.empty()) {
        Engine::Debug::LogWarning("The setting ImageHost is not set; the title plays no video.");
        return;
    }
    player->SetUrl(path);
    Engine::ObjectRef<TitleLayer> self(this);
    // Subscribed before Prepare so that the completion cannot be missed.
    Engine::TakeUntilDestroy(player->PrepareCompleted(), *this).Subscribe([self](Engine::VideoPlayer* prepared) {
        if (TitleLayer* layer = self.Get()) layer->OnPrepareComplete(prepared);
    });
    player->Prepare();
}

void TitleLayer::OnPrepareComplete(Engine::VideoPlayer* player) {
    ComponentGetter* parts = getter.Get();
    auto* image = parts ? parts->Get<Engine::RawImage>("VideoImage") : nullptr;
    if (!image || !player) return;
    auto* rect = static_cast<Engine::RectTransform*>(image->transform());
    Brivel::RectTransformExtension::Stretch(rect);
    SafeAreaExpansion(rect, Brivel::UI::ExpansionDirection::All);
    // Transparent until a texture is attached; the fade below starts from this alpha of 0.
    image->SetColor({1, 1, 1, 0});

    const float w = rect->rect().width();
    const float h = rect->rect().height();
    Engine::Vector2 delta = rect->sizeDelta();
    // Adds only the difference to the measured width: measured 1000 and fitted 1200 raise
    // sizeDelta.x by 200.
    delta.x += FittedWidth(h, player->Width(), player->Height()) - w;
    rect->SetSizeDelta(delta);

    const Engine::Vector2Int size = TextureSize(rect->rect().width(), rect->rect().height());
    // With an empty size the image stays transparent and playback is not started.
    if (size.x <= 0 || size.y <= 0) return;
    std::shared_ptr<Engine::RenderTexture> texture = Engine::RenderTexture::GetTemporary(size.x, size.y, 0);
    player->SetTargetTexture(texture.get());
    image->SetTexture(texture);

    Engine::ObjectRef<Engine::RawImage> imageRef(image);
    Engine::Tween fade = Engine::Tweens::To<Engine::Color>(
        [imageRef] { return imageRef ? imageRef->color() : Engine::Color{1, 1, 1, 1}; },
        [imageRef](Engine::Color c) {
            if (Engine::RawImage* shown = imageRef.Get()) shown->SetColor(c);
        },
        Engine::Color{1, 1, 1, 1}, FadeSeconds);
    fade.SetLink(gameObject());

    Engine::ObjectRef<Engine::VideoPlayer> playerRef(player);
    // The capture keeps the texture alive for the player, which got only a raw pointer. Both users
    // are detached before the release, because a released temporary texture may be handed out
    // again.
    OnDestroyAsObservable().Subscribe([imageRef, playerRef, texture, fade](Engine::Rx::Unit) mutable {
        if (Engine::RawImage* shown = imageRef.Get()) shown->SetTexture(nullptr);
        if (Engine::VideoPlayer* video = playerRef.Get()) video->SetTargetTexture(nullptr);
        Engine::RenderTexture::ReleaseTemporary(texture);
        fade.Kill();
    });
    player->Play();
}

}  // namespace Tamsine::UI
