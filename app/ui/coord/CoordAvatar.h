#pragma once

#include "app/coord/view/ICoordAvatar.h"
#include "app/ui/coord/CoordViewBase.h"

namespace Engine {
class Image;
class RawImage;
}  // namespace Engine

namespace Tamsine::UI {

// The live picture of the outfit editor ("UI/Coord/CoordAvatar", CoordAvatar 39): the camera
// rig's texture over a white or black background.
class CoordAvatar final : public CoordViewBase, public ICoordAvatar {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::RawImage> picture;
    Engine::ObjectRef<Engine::Image> background;

    CoordAvatar();
    ~CoordAvatar() override;

    void Setup(Post::PostCameraManager* cameraManager, Engine::Vector2 canvasSize, float listHeight) override;
    void SetBackgroundColor(bool isWhite) override;
    void SetTargetTexture() override;
    void SetAvatarMoverEnable(bool enable) override;
    void SetCategory(pb::ItemCategory category, bool isFaceOption) override;
    void StretchRenderTexture(float size, bool isStretchX) override;
    void ResetStretch() override;

    bool IsWhite() const { return isWhite; }
    bool AvatarMoverEnabled() const { return avatarMoverEnable; }
    // How far the picture is stretched now; 0 at its normal size.
    float Stretch() const { return stretch; }

private:
    void ShowCameraTexture();

    Engine::ObjectRef<Post::PostCameraManager> camera;
    bool isWhite = true;
    bool avatarMoverEnable = true;
    float stretch = 0;
};

}  // namespace Tamsine::UI
