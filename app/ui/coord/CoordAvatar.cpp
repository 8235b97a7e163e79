/*
 * Shows the camera rig's texture in a UI picture and fits that picture to the space above the
 * list. Setup must run first: it takes the rig, hands it a factory for textures of the picture's
 * size and records the unstretched position and size. Stretching, resetting and the resize in
 * LateUpdate all start from those records. A texture takes the size the picture has when the
 * factory runs; resizing the picture afterwards only scales what is shown. Drags and framing are
 * passed on to the mover on the picture object, and closing or destroying the view returns the rig
 * to its standard factory.
 */
#include "app/ui/coord/CoordAvatar.h"

#include <algorithm>
#include <cmath>

#include "app/post/Define.h"
#include "app/post/PostCameraManager.h"
#include "app/ui/coord/CoordAvatarMover.h"
#include "engine/core/Color.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

Engine::RectTransform* RectOfCoordAvatar(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

// A palette without the entry keeps the backdrop's plain colour rather than turning it white.
Engine::Color PaletteOrOfCoordAvatar(const PaletteColorProperty& entry, Engine::Color fallback) {
    return Engine::ColorPaletteStore::GetColor(entry.Id()).value_or(fallback);
}

// A pixel count from a layout size: whole pixels, at least one, never past the engine's limit.
int PixelsOfCoordAvatar(float size) {
    // The finite test comes first because converting NaN or a huge float to int is undefined. 0.4
    // and NaN give 1, 920.7 gives 920 and 9000 gives 8192.
    if (!std::isfinite(size) || size < 1) return 1;
    return static_cast<int>(std::min(size, 8192.0f));
}

}  // namespace

// The backdrop is created before the picture's parent, so it is drawn behind the picture.
CoordAvatar* CoordAvatar::BuildTemplate(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("CoordAvatar", parent);
    Brivel::RectTransformExtension::Stretch(RectOfCoordAvatar(root));
    auto* view = root->AddComponent<CoordAvatar>();

    // The backdrop spans the canvas; the list covers its lower part.
    Engine::GameObject* backdrop = Engine::GameObject::CreateUI("background", root->transform());
    Brivel::RectTransformExtension::Stretch(RectOfCoordAvatar(backdrop));
    auto* image = backdrop->AddComponent<Engine::Image>();
    // White agrees with the initial value of isWhite.
    image->SetColor(Engine::Color::white());
    image->SetRaycastTarget(false);
    view->background = Engine::ObjectRef<Engine::Image>(image);

    // The parent sits at the picture's centre below the top edge, so a stretch that moves it down
    // by half the growth keeps the picture's top in place.
    Engine::GameObject* parentObject = Engine::GameObject::CreateUI("avatarRenderParent", root->transform());
    Engine::RectTransform* parentRect = RectOfCoordAvatar(parentObject);
    parentRect->SetAnchorMin({0.5f, 1});
    parentRect->SetAnchorMax({0.5f, 1});
    // The parent has no size of its own: it carries the position, while the picture below it
    // carries the size. Stretching relies on changing the two separately.
    parentRect->SetSizeDelta({0, 0});
    // With a height of 920 this is -460, so the upper edge of the picture meets the top of the
    // view.
    parentRect->SetAnchoredPosition({0, -PictureHeight / 2});
    view->avatarRenderParent = Engine::ObjectRef<Engine::RectTransform>(parentRect);

    Engine::GameObject* picture = Engine::GameObject::CreateUI("rawAvatarRender", parentObject->transform());
    RectOfCoordAvatar(picture)->SetSizeDelta({PictureWidth, PictureHeight});
    auto* raw = picture->AddComponent<Engine::RawImage>();
    // The picture is the mover's drag area.
    raw->SetRaycastTarget(true);
    view->rawAvatarRender = Engine::ObjectRef<Engine::RawImage>(raw);
    // The mover sits on the same object as the RawImage, because that is the object the drag
    // events are sent to.
    view->coordAvatarMover = Engine::ObjectRef<CoordAvatarMover>(picture->AddComponent<CoordAvatarMover>());
    return view;
}

CoordAvatar::CoordAvatar() = default;

CoordAvatar::~CoordAvatar() = default;

// Null once the picture is gone, so callers test the result before use.
Engine::RectTransform* CoordAvatar::PictureRect() const {
    const Engine::RawImage* image = rawAvatarRender.Get();
    return image ? RectOfCoordAvatar(image->gameObject()) : nullptr;
}

std::shared_ptr<Engine::RenderTexture> CoordAvatar::CreateRenderTexture() const {
    const Engine::RectTransform* rect = PictureRect();
    // This reads the size in force now, including any stretch; without a picture the template size
    // stands in.
    const Engine::Vector2 size = rect ? rect->sizeDelta() : Engine::Vector2{PictureWidth, PictureHeight};
    return Engine::RenderTexture::GetTemporary(PixelsOfCoordAvatar(size.x), PixelsOfCoordAvatar(size.y), 32);
}

// Takes the rig and records the base that the later calls build on. The factory must exist before
// SetTargetTexture passes it to the rig.
void CoordAvatar::Setup(Post::PostCameraManager* manager, Engine::Vector2 canvasSize, float listHeight) {
    Record("Setup", manager != nullptr, canvasSize.x, canvasSize.y, listHeight);
    cameraManager = Engine::ObjectRef<Post::PostCameraManager>(manager);
    // The rig may outlive the view: once the view is gone its factory gives the standard texture.
    createRenderTextureFunc = [self = Engine::ObjectRef<CoordAvatar>(this)] {
        if (const CoordAvatar* view = self.Get()) return view->CreateRenderTexture();
        return Post::Define::CreatePostRenderTexture();
    };
    if (CoordAvatarMover* mover = coordAvatarMover.Get()) mover->Setup(manager);
    // ResetStretch moves the parent back to this point, so it has to be read while no vertical
    // stretch is in force.
    if (const Engine::RectTransform* parent = avatarRenderParent.Get()) defaultPosition = parent->localPosition();
    SetTargetTexture();
    // Kept for LateUpdate, which has no other source for the list's height when the canvas
    // changes.
    listSize = listHeight;
    CalcTextureSize(PictureRect(), canvasSize, listHeight);
    // The view's own rectangle is stored rather than canvasSize, because LateUpdate compares
    // against that rectangle; another measure could set off a resize in the next frame.
    sizedCanvas = RectOfCoordAvatar(gameObject())->rect().size();
    isSetUp = true;
    // Lets a view that is set up again after closing give the factory back once more.
    factoryGivenBack = false;
}

void CoordAvatar::CalcTextureSize(Engine::RectTransform* rect, Engine::Vector2 canvasSize, float listHeight) {
    if (!rect) return;
    // On a 750 by 1334 canvas with no top inset and a list of 414 this is 920, a ratio of 1, and
    // the picture stays as it is. On 750 by 1500 it is 1086, a ratio of about 1.18, and the
    // picture becomes about 885 by 1086.
    const float available = canvasSize.y - SafeAreaSize().Top - listHeight;
    const Engine::Vector2 current = rect->sizeDelta();
    // A picture without height gives 0, which counts as no growth and avoids the division.
    const float ratio = current.y > 0 ? available / current.y : 0;
    if (std::isfinite(ratio) && ratio > 1) rect->SetSizeDelta({canvasSize.x * ratio, available});
    // Recorded even when nothing grew, since StretchRenderTexture and ResetStretch work from it.
    defaultSize = rect->sizeDelta();
}

void CoordAvatar::LateUpdate() {
    if (!isSetUp) return;
    const Engine::Vector2 canvas = RectOfCoordAvatar(gameObject())->rect().size();
    if (canvas.x == sizedCanvas.x && canvas.y == sizedCanvas.y) return;
    sizedCanvas = canvas;
    // Sized again from the template size, so a smaller canvas gives a smaller picture; the
    // camera's framing is the rig's and stays.
    Engine::RectTransform* rect = PictureRect();
    if (!rect) return;
    // Saved here because ResetStretch clears both fields.
    const float lastStretch = stretch;
    const bool lastStretchX = stretchX;
    // Undoes the parent's shift as well; without it the stretch below would move the picture down
    // a second time.
    ResetStretch();
    rect->SetSizeDelta({PictureWidth, PictureHeight});
    CalcTextureSize(rect, canvas, listSize);
    if (lastStretch != 0) StretchRenderTexture(lastStretch, lastStretchX);
    // Comes last, so the rig is asked for a texture when the picture has its final size.
    SetTargetTexture();
}

void CoordAvatar::SetBackgroundColor(bool white) {
    isWhite = white;
    Record("SetBackgroundColor", white);
    if (Engine::Image* image = background.Get())
        image->SetColor(white ? PaletteOrOfCoordAvatar(whitePalette, Engine::Color::white())
                              : PaletteOrOfCoordAvatar(blackPalette, Engine::Color::black()));
}

void CoordAvatar::SetTargetTexture() {
    Record("SetTargetTexture");
    // The rig changes its texture before the picture fetches it; in the other order the picture
    // would go on showing the previous one. Without a rig, as before Setup, neither step does
    // anything.
    if (Post::PostCameraManager* rig = cameraManager.Get()) rig->ChangeRenderTexture(createRenderTextureFunc);
    ShowCameraTexture();
}

void CoordAvatar::SetAvatarMoverEnable(bool enable) {
    Record("SetAvatarMoverEnable", enable);
    if (CoordAvatarMover* mover = coordAvatarMover.Get()) mover->SetEnable(enable);
}

Post::PostCameraManager* CoordAvatar::CameraManager() const { return cameraManager.Get(); }

bool CoordAvatar::AvatarMoverEnabled() const {
    const CoordAvatarMover* mover = coordAvatarMover.Get();
    return mover && mover->IsEnable();
}

void CoordAvatar::SetCategory(pb::ItemCategory category, bool isFaceOption) {
    Record("SetCategory", category, isFaceOption);
    if (CoordAvatarMover* mover = coordAvatarMover.Get()) mover->SetCategory(category, isFaceOption);
}

void CoordAvatar::StretchRenderTexture(float size, bool isStretchX) {
    Record("StretchRenderTexture", size, isStretchX);
    Engine::RectTransform* rect = PictureRect();
    const float w = defaultSize.x;
    const float h = defaultSize.y;
    // Leaves everything as it was, the remembered stretch included, when there is no usable base
    // size to scale from.
    if (!rect || !std::isfinite(size) || w <= 0 || h <= 0) return;
    stretch = size;
    stretchX = isStretchX;
    if (isStretchX) {
        // From 750 by 920 a size of 75 gives 825 by 1012. The parent stays, so the picture grows
        // evenly around its centre.
        rect->SetSizeDelta({w + size, h * (w + size) / w});
        return;
    }
    if (Engine::RectTransform* parent = avatarRenderParent.Get()) {
        Engine::Vector3 position = parent->localPosition();
        // From 920 a size of 92 gives a height of 1012 and moves the centre from -460 to -506, so
        // the top stays at 0. The shift adds to the current position while the size starts from
        // defaultSize, so ResetStretch goes before a repeated vertical stretch, as in LateUpdate.
        position.y -= size / 2;
        parent->SetLocalPosition(position);
    }
    rect->SetSizeDelta({w * (h + size) / h, h + size});
}

void CoordAvatar::ResetStretch() {
    Record("ResetStretch");
    stretch = 0;
    stretchX = false;
    if (Engine::RectTransform* parent = avatarRenderParent.Get()) parent->SetLocalPosition(defaultPosition);
    // defaultSize is filled in during Setup; before that there is no recorded size to return to.
    if (Engine::RectTransform* rect = PictureRect(); rect && isSetUp) rect->SetSizeDelta(defaultSize);
}

void CoordAvatar::ShowCameraTexture() {
    Engine::RawImage* image = rawAvatarRender.Get();
    Post::PostCameraManager* rig = cameraManager.Get();
    if (image && rig) image->SetTexture(rig->MainRenderTexture());
}

void CoordAvatar::GiveFactoryBack() {
    // OnClose and OnDestroy can both come here. A second pass could replace a factory the rig had
    // received from elsewhere in the meantime.
    if (factoryGivenBack) return;
    factoryGivenBack = true;
    if (Post::PostCameraManager* rig = cameraManager.Get()) rig->ChangeRenderTexture(&Post::Define::CreatePostRenderTexture);
}

Engine::Task<void> CoordAvatar::OnClose(bool force) {
    GiveFactoryBack();
    return CoordViewBase::OnClose(force);
}

void CoordAvatar::OnDestroy() {
    // A view destroyed without closing (its scene unloading) must not leave the rig its factory.
    if (isSetUp) GiveFactoryBack();
    CoordViewBase::OnDestroy();
}

}  // namespace Tamsine::UI
