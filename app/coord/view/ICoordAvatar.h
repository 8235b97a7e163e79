#pragma once

#include "engine/core/Vector2.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::Post {
class PostCameraManager;
}

namespace Tamsine::UI {

// The live picture of the outfit editor: the camera rig's texture and the avatar mover.
class ICoordAvatar {
public:
    virtual ~ICoordAvatar() = default;

    // Binds the rig's texture and the avatar mover; the rig is borrowed for the view's life.
    virtual void Setup(Post::PostCameraManager* cameraManager, Engine::Vector2 canvasSize, float listHeight) = 0;
    // White or black background.
    virtual void SetBackgroundColor(bool isWhite) = 0;
    // Makes the post camera render into a new texture and shows it.
    virtual void SetTargetTexture() = 0;
    virtual void SetAvatarMoverEnable(bool enable) = 0;
    // Tells the avatar mover what its gestures adjust.
    virtual void SetCategory(pb::ItemCategory category, bool isFaceOption) = 0;
    // Enlarges the picture keeping its aspect.
    virtual void StretchRenderTexture(float size, bool isStretchX) = 0;
    virtual void ResetStretch() = 0;
};

}  // namespace Tamsine::UI
