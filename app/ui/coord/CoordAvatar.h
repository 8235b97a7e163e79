#pragma once

#include <functional>
#include <memory>

#include "app/coord/view/ICoordAvatar.h"
#include "app/ui/coord/CoordViewBase.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Vector3.h"

namespace Engine {
class Image;
class RawImage;
class RectTransform;
class RenderTexture;
}  // namespace Engine

namespace Tamsine::UI {

class CoordAvatarMover;

// The live picture of the outfit editor ("UI/Coord/CoordAvatar", CoordAvatar 39): the camera
// rig's texture over a white or black backdrop, with the mover that pans and zooms the camera.
class CoordAvatar final : public CoordViewBase, public ICoordAvatar {
public:
    // The picture rectangle of the template at the reference canvas, and the list below it.
    static constexpr float PictureWidth = 750;
    static constexpr float PictureHeight = 920;
    static constexpr float ReferenceListHeight = 414;

    // Set by the template.
    Engine::ObjectRef<CoordAvatarMover> coordAvatarMover;
    Engine::ObjectRef<Engine::RectTransform> avatarRenderParent;
    Engine::ObjectRef<Engine::RawImage> rawAvatarRender;
    Engine::ObjectRef<Engine::Image> background;
    PaletteColorProperty whitePalette{"White"};
    PaletteColorProperty blackPalette{"Black"};

    // Builds the template under `parent`.
    static CoordAvatar* BuildTemplate(Engine::Transform* parent);

    CoordAvatar();
    ~CoordAvatar() override;

    void Setup(Post::PostCameraManager* cameraManager, Engine::Vector2 canvasSize, float listHeight) override;
    void SetBackgroundColor(bool isWhite) override;
    void SetTargetTexture() override;
    void SetAvatarMoverEnable(bool enable) override;
    void SetCategory(pb::ItemCategory category, bool isFaceOption) override;
    void StretchRenderTexture(float size, bool isStretchX) override;
    void ResetStretch() override;
    // Grows the picture (never shrinks it) to the height left between the safe area's top and the
    // list, keeping its aspect to the canvas width.
    void CalcTextureSize(Engine::RectTransform* rect, Engine::Vector2 canvasSize, float listSize);

    bool IsWhite() const { return isWhite; }
    bool AvatarMoverEnabled() const;
    // How far the picture is stretched now; 0 at its normal size.
    float Stretch() const { return stretch; }
    Engine::Vector2 DefaultSize() const { return defaultSize; }
    // The rig from Setup, or null once it is gone.
    Post::PostCameraManager* CameraManager() const;
    Engine::Vector3 DefaultPosition() const { return defaultPosition; }
    // The rig's texture factory of this view: textures of the picture's size.
    std::shared_ptr<Engine::RenderTexture> CreateRenderTexture() const;

protected:
    void LateUpdate() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    Engine::RectTransform* PictureRect() const;
    void ShowCameraTexture();
    // The rig gets the standard post texture factory back, once.
    void GiveFactoryBack();

    Engine::ObjectRef<Post::PostCameraManager> cameraManager;
    std::function<std::shared_ptr<Engine::RenderTexture>()> createRenderTextureFunc;
    Engine::Vector3 defaultPosition;
    Engine::Vector2 defaultSize;
    // The canvas the picture was sized for; a new size (rotation, window resize) sizes it again.
    Engine::Vector2 sizedCanvas;
    float listSize = 0;
    bool isWhite = true;
    bool isSetUp = false;
    bool factoryGivenBack = false;
    float stretch = 0;
    bool stretchX = false;
};

}  // namespace Tamsine::UI
