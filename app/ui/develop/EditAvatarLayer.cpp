/*
 * Shows an avatar camera's picture between room sprites and exposes the buttons and head slider as
 * observables for its owner to act on. Setup borrows a temporary render texture that links the
 * camera to the raw image, and ReleaseRenderTexture undoes that link on the next Setup, on close
 * and on destruction. The layer itself handles just the background colour buttons, the rotation
 * label and the item button, which sends the typed id through itemSubject.
 */
#include "app/ui/develop/EditAvatarLayer.h"

#include <utility>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Format.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

Engine::Rx::Observable<float> ValueChangesOfEditAvatar(Engine::Slider* slider) {
    Engine::ObjectRef<Engine::Slider> source(slider);
    // The slider is looked up when someone subscribes, and each subscription adds its own
    // listener. If the slider is gone by then, the observable emits nothing; if it goes later,
    // disposal skips the removal.
    return Engine::Rx::Create<float>([source](const Engine::Rx::Observer<float>& observer) {
        Engine::Slider* target = source.Get();
        if (!target) return Engine::Disposable();
        const auto id = target->onValueChanged().AddListener([observer](float value) { observer.OnNext(value); });
        return Engine::Disposable::Create([source, id] {
            if (Engine::Slider* still = source.Get()) still->onValueChanged().RemoveListener(id);
        });
    });
}

void ShowSpriteOfEditAvatar(Engine::Image* image, std::shared_ptr<Engine::Sprite> sprite) {
    if (!image) return;
    // Read before the move below, which leaves the pointer null and would make every image look
    // hidden.
    const bool shown = sprite != nullptr;
    image->SetSprite(std::move(sprite));
    image->gameObject()->SetActive(shown);
}

void HideOfEditAvatar(Engine::Image* image) {
    if (image) image->gameObject()->SetActive(false);
}

}  // namespace

EditAvatarLayer::EditAvatarLayer() = default;
EditAvatarLayer::~EditAvatarLayer() = default;

Engine::Rx::Observable<Engine::Rx::Unit> EditAvatarLayer::NakedObservable() const { return OnClickAsObservable(nakedBtn.Get()); }
Engine::Rx::Observable<Engine::Rx::Unit> EditAvatarLayer::EyebrowObservable() const {
    return OnClickAsObservable(eyebrowBtn.Get());
}
Engine::Rx::Observable<Engine::Rx::Unit> EditAvatarLayer::HairObservable() const { return OnClickAsObservable(hairBtn.Get()); }
Engine::Rx::Observable<Engine::Rx::Unit> EditAvatarLayer::ReverseObservable() const {
    return OnClickAsObservable(reverseBtn.Get());
}
Engine::Rx::Observable<Engine::Rx::Unit> EditAvatarLayer::EyebrowOnHairObservable() const {
    return OnClickAsObservable(eyebrowOnHairBtn.Get());
}
Engine::Rx::Observable<Engine::Rx::Unit> EditAvatarLayer::InitializeObservable() const {
    return OnClickAsObservable(initializeBtn.Get());
}
Engine::Rx::Observable<Engine::Rx::Unit> EditAvatarLayer::CloseObservable() const { return OnClickAsObservable(closeBtn.Get()); }
Engine::Rx::Observable<float> EditAvatarLayer::HeadRotateObservable() const {
    return ValueChangesOfEditAvatar(headRotateSlider.Get());
}

void EditAvatarLayer::SetBackgroundColor(Engine::Color color) {
    if (auto* image = background.Get()) image->SetColor(color);
}

Engine::Task<void> EditAvatarLayer::OnOpen() {
    const std::pair<ExButton*, Engine::Color> colours[] = {
        {whiteBtn.Get(), WhiteBackground}, {grayBtn.Get(), GrayBackground}, {blackBtn.Get(), BlackBackground}};
    for (const auto& [button, color] : colours) {
        // The pair lives in an array local to this call, so the handler needs its own copy of the
        // colour to use after OnOpen returns.
        const Engine::Color chosen = color;
        disposables.Add(OnClickAsObservable(button).Subscribe([this, chosen](const Engine::Rx::Unit&) {
            SetBackgroundColor(chosen);
        }));
    }
    // The label is written when the slider changes, not on opening; a value of 45 reads "45°".
    disposables.Add(HeadRotateObservable().Subscribe([this](float value) {
        if (auto* label = headRotateLabel.Get()) label->SetText(Engine::Format("{0}°", value));
    }));
    return AbstractSubLayer::OnOpen();
}

void EditAvatarLayer::Setup(Engine::Camera* camera) {
    // The earlier camera lets go of its target before that goes back to the pool.
    ReleaseRenderTexture();
    // Replaced only after the release above, which uses the stored camera to detach the old
    // texture. With the new one stored first, the earlier camera would go on drawing into a
    // texture already handed back.
    avatarCamera = camera;
    ExRawImage* image = rawAvatarRender.Get();
    if (image) {
        const Engine::Rect size = static_cast<Engine::RectTransform*>(image->transform())->rect();
        // Fractions are dropped, so 300.7 becomes 300. The image must already have its size here:
        // with a width or height below 1, no texture is made and the camera gets no target.
        const int width = static_cast<int>(size.width());
        const int height = static_cast<int>(size.height());
        if (width > 0 && height > 0) {
            renderTexture = Engine::RenderTexture::GetTemporary(width, height, RenderDepthBits);
            image->SetTexture(renderTexture);
            if (camera) camera->SetTargetTexture(renderTexture);
        }
    }
    ClearRoom();
    // Made once, however often Setup runs; a second subscription would send the item id twice for
    // each tap. The field is read at the tap, so the text sent is the one typed by then.
    if (itemSetSubscription.IsEmpty())
        itemSetSubscription = OnClickAsObservable(itemSetBtn.Get()).Subscribe([this](const Engine::Rx::Unit&) {
            auto* field = itemId.Get();
            itemSubject.OnNext(field ? field->text() : std::string());
        });
}

void EditAvatarLayer::ClearRoom() {
    SetBackgroundColor(WhiteBackground);
    // SetBackground with a null sprite hides this image, so it must be switched on again for the
    // plain colour to show.
    if (auto* image = background.Get()) image->gameObject()->SetActive(true);
    HideOfEditAvatar(bottomBack.Get());
    HideOfEditAvatar(bottomFront.Get());
    HideOfEditAvatar(topBack.Get());
    HideOfEditAvatar(topFront.Get());
}

void EditAvatarLayer::SetBackground(std::shared_ptr<Engine::Sprite> sprite) { ShowSpriteOfEditAvatar(background.Get(), std::move(sprite)); }

// Back and front are independent: a null sprite hides its own image and leaves the other as given.
void EditAvatarLayer::SetBottom(std::shared_ptr<Engine::Sprite> back, std::shared_ptr<Engine::Sprite> front) {
    ShowSpriteOfEditAvatar(bottomBack.Get(), std::move(back));
    ShowSpriteOfEditAvatar(bottomFront.Get(), std::move(front));
}

void EditAvatarLayer::SetTop(std::shared_ptr<Engine::Sprite> back, std::shared_ptr<Engine::Sprite> front) {
    ShowSpriteOfEditAvatar(topBack.Get(), std::move(back));
    ShowSpriteOfEditAvatar(topFront.Get(), std::move(front));
}

void EditAvatarLayer::SetHairButtonLabel(const std::string& label) {
    if (auto* text = hairBtnLabel.Get()) text->SetText(label);
}

void EditAvatarLayer::ReleaseRenderTexture() {
    // Makes repeated calls harmless, as when OnDestroy follows OnClose.
    if (!renderTexture) return;
    // Image and camera let go before the texture returns to the pool, where another user may
    // receive it; otherwise they would show or overwrite that user's picture.
    if (auto* image = rawAvatarRender.Get()) image->SetTexture(nullptr);
    if (auto* camera = avatarCamera.Get()) camera->SetTargetTexture(nullptr);
    Engine::RenderTexture::ReleaseTemporary(renderTexture);
    renderTexture.reset();
}

Engine::Task<void> EditAvatarLayer::OnClose(bool force) {
    ReleaseRenderTexture();
    return AbstractSubLayer::OnClose(force);
}

void EditAvatarLayer::OnDestroy() {
    // The button subscription is disposed before the subject completes, so no tap can send an id
    // after completion. The texture is released here too, for a layer destroyed without being
    // closed.
    ReleaseRenderTexture();
    disposables.Dispose();
    itemSetSubscription.Dispose();
    itemSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
