#pragma once

#include <memory>
#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Engine {
class Camera;
class Image;
class InputField;
class RenderTexture;
class Slider;
class Sprite;
class Text;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExRawImage;
class ExTmpText;

// A developer screen: an avatar drawn by a camera into a render target the screen shows, with
// backgrounds and buttons to change items and options. It only reports what was pressed; the
// screen that drives it does the rest.
class EditAvatarLayer : public AbstractSubLayer {
public:
    static constexpr Engine::Color WhiteBackground{1, 1, 1, 1};
    static constexpr Engine::Color GrayBackground{206.0f / 255, 206.0f / 255, 206.0f / 255, 1};
    static constexpr Engine::Color BlackBackground{0, 0, 0, 1};
    static constexpr int RenderDepthBits = 32;

    // Set by the template.
    Engine::ObjectRef<ExRawImage> rawAvatarRender;
    Engine::ObjectRef<Engine::Image> background;
    Engine::ObjectRef<Engine::Image> bottomBack;
    Engine::ObjectRef<Engine::Image> bottomFront;
    Engine::ObjectRef<Engine::Image> topBack;
    Engine::ObjectRef<Engine::Image> topFront;
    Engine::ObjectRef<ExButton> nakedBtn;
    Engine::ObjectRef<ExButton> initializeBtn;
    Engine::ObjectRef<ExButton> closeBtn;
    Engine::ObjectRef<ExButton> whiteBtn;
    Engine::ObjectRef<ExButton> grayBtn;
    Engine::ObjectRef<ExButton> blackBtn;
    Engine::ObjectRef<Engine::InputField> itemId;
    Engine::ObjectRef<ExButton> itemSetBtn;
    Engine::ObjectRef<ExButton> hairBtn;
    Engine::ObjectRef<Engine::Text> hairBtnLabel;
    Engine::ObjectRef<ExButton> eyebrowBtn;
    Engine::ObjectRef<ExButton> reverseBtn;
    Engine::ObjectRef<ExButton> eyebrowOnHairBtn;
    Engine::ObjectRef<Engine::Slider> headRotateSlider;
    Engine::ObjectRef<ExTmpText> headRotateLabel;

    EditAvatarLayer();
    ~EditAvatarLayer() override;

    // Registers "UI/Develop/EditAvatar" unless something registered it before.
    static void RegisterTemplate();

    // The item id text, on each press of the set button after Setup.
    Engine::Rx::Observable<std::string> ItemObservable() const { return itemSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> NakedObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> EyebrowObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> HairObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> ReverseObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> EyebrowOnHairObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> InitializeObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> CloseObservable() const;
    // The slider's value on each change.
    Engine::Rx::Observable<float> HeadRotateObservable() const;

    // Lets the camera draw into a new render target of the raw image's size (the old one is
    // released first), clears the room and arms the item set button.
    void Setup(Engine::Camera* camera);
    // White background shown; the bottom and top images hidden.
    void ClearRoom();
    // Each image shows its sprite and is shown exactly when it has one.
    void SetBackground(std::shared_ptr<Engine::Sprite> sprite);
    void SetBottom(std::shared_ptr<Engine::Sprite> back, std::shared_ptr<Engine::Sprite> front);
    void SetTop(std::shared_ptr<Engine::Sprite> back, std::shared_ptr<Engine::Sprite> front);
    void SetHairButtonLabel(const std::string& label);
    // The raw image shows nothing, the camera draws to the screen again and the target goes back
    // to the pool. Nothing without a target.
    void ReleaseRenderTexture();

    const std::shared_ptr<Engine::RenderTexture>& RenderTexture() const { return renderTexture; }

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    void SetBackgroundColor(Engine::Color color);

    Engine::Rx::Subject<std::string> itemSubject;
    Engine::ObjectRef<Engine::Camera> avatarCamera;
    std::shared_ptr<Engine::RenderTexture> renderTexture;
    Engine::CompositeDisposable disposables;
    Engine::Disposable itemSetSubscription;
};

}  // namespace Tamsine::UI
