#include "app/ui/coord/CoordAvatar.h"

#include "app/post/Define.h"
#include "app/post/PostCameraManager.h"
#include "engine/core/Color.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace Tamsine::UI {

CoordAvatar::CoordAvatar() = default;
CoordAvatar::~CoordAvatar() = default;

void CoordAvatar::Setup(Post::PostCameraManager* cameraManager, Engine::Vector2 canvasSize, float listHeight) {
    camera = Engine::ObjectRef<Post::PostCameraManager>(cameraManager);
    Record("Setup", cameraManager != nullptr, canvasSize.x, canvasSize.y, listHeight);
    ShowCameraTexture();
}

void CoordAvatar::SetBackgroundColor(bool white) {
    isWhite = white;
    Record("SetBackgroundColor", white);
    if (Engine::Image* image = background.Get()) image->SetColor(white ? Engine::Color::white() : Engine::Color::black());
}

void CoordAvatar::SetTargetTexture() {
    Record("SetTargetTexture");
    if (Post::PostCameraManager* rig = camera.Get()) rig->ChangeRenderTexture(&Post::Define::CreatePostRenderTexture);
    ShowCameraTexture();
}

void CoordAvatar::SetAvatarMoverEnable(bool enable) {
    avatarMoverEnable = enable;
    Record("SetAvatarMoverEnable", enable);
}

void CoordAvatar::SetCategory(pb::ItemCategory category, bool isFaceOption) {
    Record("SetCategory", category, isFaceOption);
}

void CoordAvatar::StretchRenderTexture(float size, bool isStretchX) {
    stretch = size;
    Record("StretchRenderTexture", size, isStretchX);
}

void CoordAvatar::ResetStretch() {
    stretch = 0;
    Record("ResetStretch");
}

void CoordAvatar::ShowCameraTexture() {
    Engine::RawImage* image = picture.Get();
    Post::PostCameraManager* rig = camera.Get();
    if (image && rig) image->SetTexture(rig->MainRenderTexture());
}

}  // namespace Tamsine::UI
