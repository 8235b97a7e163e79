/*
 * Shows one post picture by joining two optional reactive sources in a single raw image, under a
 * decoration canvas. Setup ends the old binding, stores and subscribes to the new sources, then
 * starts the decoration load without waiting for it. Each source's callback reads the other's
 * current value from the stored members, so SetTexture gets both candidates whichever one changed.
 * BuildTemplate creates the hierarchy and fills the references that the other methods test before
 * use.
 */
#include "app/post/cell/PostRenderItem.h"

#include <utility>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/post/PostDecoCanvas.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/core/Exceptions.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {
namespace {

std::shared_ptr<Engine::Texture> TextureOf(const std::shared_ptr<ThumbData>& thumb) {
    if (!thumb) return nullptr;
    return thumb->texture();
}

}  // namespace

void PostRenderItem::Setup(std::optional<AvatarTex> avatarTex, std::optional<ThumbTex> thumbTex,
                           std::optional<std::vector<Coord::ClientEquippedItem>> decoItems) {
    // Must come before the members are replaced: the old callbacks read avatarTex_ and thumbTex_
    // and could otherwise pair an old source with a new one.
    disposable_.Clear();
    // An empty value releases the held count but leaves the serial usable; Dispose would end it
    // for good.
    thumbScope_.SetDisposable({});
    avatarTex_ = std::move(avatarTex);
    thumbTex_ = std::move(thumbTex);
    if (avatarTex_) {
        disposable_.Add(avatarTex_->Subscribe([this](const std::shared_ptr<Engine::RenderTexture>& live) {
            SetTexture(live, thumbTex_ ? TextureOf(thumbTex_->Value()) : nullptr);
        }));
    }
    if (thumbTex_) {
        disposable_.Add(thumbTex_->Subscribe([this](const std::shared_ptr<ThumbData>& thumb) { OnThumb(thumb); }));
    }
    // A reactive property emits its current value on subscription, so one source is enough to
    // refresh the image. With neither, this call clears the last picture.
    if (!avatarTex_ && !thumbTex_) SetTexture(nullptr, nullptr);
    SetupDecoAsync(decoItems ? std::move(*decoItems) : std::vector<Coord::ClientEquippedItem>()).Forget();
}

void PostRenderItem::OnThumb(const std::shared_ptr<ThumbData>& thumb) {
    std::shared_ptr<Engine::Texture> live;
    if (avatarTex_) live = avatarTex_->Value();
    SetTexture(std::move(live), TextureOf(thumb));
    // The new scope is taken before the old one is released. If the same thumbnail is emitted
    // again, the count held here goes 1, 2, 1 and never touches zero.
    thumbScope_.SetDisposable(thumb ? thumb->Scope() : Engine::Disposable());
}

Engine::Task<void> PostRenderItem::SetupDecoAsync(std::vector<Coord::ClientEquippedItem> decoItems) {
    PostDecoCanvas* canvas = DecoCanvas();
    if (!canvas) co_return;
    try {
        co_await canvas->SetupAsync(std::move(decoItems), GetCancellationTokenOnDestroy());
    } catch (const Engine::OperationCanceledException&) {
        // The cell went away while the decorations loaded.
    }
}

void PostRenderItem::SetTexture(std::shared_ptr<Engine::Texture> avatarTex, std::shared_ptr<Engine::Texture> thumbTex) {
    if (loadingObj) loadingObj->SetActive(!avatarTex && !thumbTex);
    // Only the chosen pointer is moved, and the loading test above must run first, as a moved-from
    // pointer reads as null.
    if (avatarImg) avatarImg->SetTexture(avatarTex ? std::move(avatarTex) : std::move(thumbTex));
}

PostDecoCanvas* PostRenderItem::DecoCanvas() const { return decoCanvas.Get(); }

Engine::Rx::Observable<std::string> PostRenderItem::OnTapHashTagObservable() const {
    if (PostDecoCanvas* canvas = DecoCanvas()) return canvas->OnTapHashTagObservable();
    // Without a canvas the caller still gets a stream it can subscribe to; it completes with no
    // tags.
    return Engine::Rx::Empty<std::string>();
}

void PostRenderItem::OnDestroy() {
    disposable_.Dispose();
    thumbScope_.Dispose();
}

Engine::GameObject* PostRenderItem::BuildTemplate(Engine::Transform* parent) {
    auto* root = Engine::GameObject::CreateUI("PostRenderItem", parent);
    Brivel::RectTransformExtension::Stretch(static_cast<Engine::RectTransform*>(root->transform()));
    auto* item = root->AddComponent<PostRenderItem>();

    // Later siblings draw on top: picture, then decorations, then loading mark.
    auto* image = Engine::GameObject::CreateUI("AvatarImg", root->transform());
    Brivel::RectTransformExtension::Stretch(static_cast<Engine::RectTransform*>(image->transform()));
    item->avatarImg = image->AddComponent<ExRawImage>();
    item->avatarImg->SetRaycastTarget(false);

    // The canvas template has to be registered before Load looks it up by path.
    PostDecoCanvas::RegisterTemplate();
    PostDecoCanvas* canvas =
        Engine::Template<PostDecoCanvas>::Load(std::string(PostDecoCanvas::TemplatePath)).Instantiate(root->transform());
    Brivel::RectTransformExtension::Stretch(canvas->rectTransform());
    item->decoCanvas = canvas;

    auto* loading = Engine::GameObject::CreateUI("Loading", root->transform());
    auto* loadingRect = static_cast<Engine::RectTransform*>(loading->transform());
    loadingRect->SetSizeDelta({80, 80});
    auto* mark = loading->AddComponent<ExImage>();
    mark->SetColor(Engine::Color(1, 1, 1, 0.6f));
    mark->SetRaycastTarget(false);
    item->loadingObj = loading;
    return root;
}

void PostRenderItem::RegisterTemplate() {
    if (!Engine::Templates::IsRegistered(TemplatePath)) Engine::Templates::Register(TemplatePath, &BuildTemplate);
}

}  // namespace Tamsine::UI
