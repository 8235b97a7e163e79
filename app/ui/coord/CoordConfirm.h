#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/view/ICoordConfirm.h"
#include "app/ui/coord/CoordConfirmMode.h"
#include "app/ui/coord/CoordViewBase.h"
#include "app/ui/deco/Dragger.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"

namespace Engine {
class RawImage;
class RectTransform;
class RenderTexture;
}  // namespace Engine

namespace Tamsine {
class BalloonSpriteHolder;
class SwiperScrollRect;
}  // namespace Tamsine

namespace Tamsine::UI {

class ExButton;

// The finish screen ("UI/Coord/CoordConfirm", CoordConfirm 41): the picture the post camera rig
// draws, a frame over each avatar, the decorations in a fixed and an editable layer, the mode panel
// and the post button. The back key sends MenuCustomAvatar and leaves the screen open; buttons
// under inactive objects are wired too, and their own listeners stay. Main thread.
class CoordConfirm final : public CoordViewBase, public ICoordConfirm {
public:
    static constexpr float PictureWidth = 750;
    static constexpr float PictureHeight = 1084;
    // The post and OK buttons ignore taps this long after Setup.
    static constexpr double PostButtonDelay = 1.0;

    // Set by the template.
    Engine::ObjectRef<Engine::RawImage> rawAvatarRender;
    Engine::ObjectRef<Engine::RectTransform> avatarParent;
    Engine::ObjectRef<Engine::RectTransform> fixStickerParent;
    Engine::ObjectRef<Engine::RectTransform> stickerParent;
    Engine::Template<Dragger> stickerPrefab;
    Engine::Template<Dragger> textPrefab;
    Engine::Template<Dragger> balloonPrefab;
    std::shared_ptr<const BalloonSpriteHolder> spriteHolder;
    Engine::Template<Dragger> myAvatarMoverPrefab;
    Engine::Template<Dragger> otherAvatarMoverPrefab;
    // The size of the my-avatar frame template.
    Engine::Vector2 frameSize{300, 600};
    Engine::ObjectRef<Engine::GameObject> menuButton;
    Engine::ObjectRef<ExButton> postButton;
    Engine::ObjectRef<ExButton> okButton;
    Engine::ObjectRef<ExButton> disablePostButton;
    Engine::ObjectRef<CoordConfirmMode> coordConfirmMode;
    Engine::ObjectRef<SwiperScrollRect> avatarSwiperScroll;
    Engine::ObjectRef<SwiperScrollRect> decoSwiperScroll;
    Engine::ObjectRef<Engine::GameObject> decoButtonGroup;
    Engine::ObjectRef<ExButton> decoPrevBtn;
    Engine::ObjectRef<ExButton> decoRestoreBtn;
    Engine::ObjectRef<ExButton> decoClearBtn;
    Engine::ObjectRef<Engine::GameObject> header;
    Engine::ObjectRef<Engine::GameObject> mashupCaution;
    Engine::ObjectRef<Engine::GameObject> remover;
    Engine::ObjectRef<Engine::GameObject> avatarRemover;
    PaletteColorProperty onColor;
    PaletteColorProperty offColor;
    Engine::ObjectRef<Engine::GameObject> rentalBadge;
    Engine::ObjectRef<ExButton> addAvatarBtn;
    Engine::ObjectRef<Engine::GameObject> replaceAvatarBtn;
    Engine::ObjectRef<Engine::GameObject> filterBtn;
    Engine::ObjectRef<Engine::GameObject> filterEnabledBadge;
    Engine::ObjectRef<Engine::GameObject> presetBtn;
    Engine::ObjectRef<Engine::GameObject> tagCampaignBadge;
    Engine::ObjectRef<Engine::RectTransform> stampButtonPos;
    Engine::ObjectRef<Engine::RectTransform> decoTextButtonPos;
    Engine::ObjectRef<Engine::RectTransform> hashTagButtonPos;
    Engine::ObjectRef<Engine::RectTransform> layerModeChangeButtonPos;
    Engine::ObjectRef<Engine::RectTransform> decoListTutorialPos;
    Engine::ObjectRef<Engine::RectTransform> postButtonPos;
    Engine::ObjectRef<Engine::RectTransform> addAvatarTutorialPos;
    Engine::ObjectRef<Engine::RectTransform> disablePostButtonPos;

    CoordConfirm();
    ~CoordConfirm() override;

    // Registers the template at "UI/Coord/CoordConfirm" (once).
    static void RegisterTemplate();

    void Setup(bool isMix, bool isMashup, bool isRental, bool isMulti, Post::PostCameraManager* camera,
               CoordConfirmCallbacks callbacks) override;
    void SetupDefaultMode(bool isCustom, bool isDecoTab) override;
    void SetCustomModeTab(std::function<void(bool)> onSelectCancel) override;
    void HideMenuButton() override;
    void EnablePostFilterBadge(bool enable) override;
    void ShowTagCampaignBadge(bool show) override;
    void EnableAddAvatarButton(bool enable) override;
    void EnableDecoPrevButton(bool enable) override;
    void EnableDecoClearBtn(bool enable) override;
    void DisablePostButtonAddClickAction(Action action) override;
    void SetActiveTutorialPostBtn(bool active) override;
    void ShowPostButton(bool show) override;
    Engine::Disposable UiHideScope() override;
    void EnableUI(bool enable) override;
    void CloseModeWindow() override;
    Engine::Vector2 RenderSize() const override;
    Engine::Vector2 FrameSize() const override { return frameSize; }

    Dragger* AddAvatarDragger(bool isMyAvatar, std::int64_t avatarId) override;
    void AddAvatarItem(std::int64_t avatarId, bool isMyAvatar, Dragger* dragger) override;
    void SetAvatarIcon(std::int64_t avatarId, std::shared_ptr<Engine::Texture2D> icon) override;
    void OnSelectAvatar(std::int64_t avatarId) override;
    void ChangeAvatarSibling(std::int64_t avatarId, std::int32_t index) override;
    bool IsAvatarLocked(std::int64_t avatarId) const override;
    void SetCancelLock(bool flag) override;
    void SetAvatarFrame(std::int64_t avatarId, Engine::Vector3 avatarPos, Engine::Vector3 avatarRotate,
                        float avatarScale) override;
    Dragger* GetDragger(std::int64_t avatarId) const override;
    void RemoveAvatarDragger(std::int64_t avatarId) override;
    void OnRemoveAvatar(std::int64_t avatarId) override;
    void EnableAvatarDragger(std::int64_t avatarId) override;
    void SetAvatarEnable(Dragger* frame, bool enable) override;
    bool IsOutsideScreen(std::int64_t avatarId) const override;
    void ShowAvatarRemover(bool enable) override;
    const std::vector<AvatarDraggerInfo>& AvatarDraggerInfoList() const override { return avatarDraggerInfoList; }

    void OnLayerModeChange(bool isCustom) override;
    Dragger* AddText(std::int32_t type, const std::string& text, Engine::Color textColor, Engine::Color textBgColor,
                     float x, float y, float scale, float rotate, bool isIgnore, bool isInit, bool isFix) override;
    Dragger* AddHashTag(std::int32_t type, const std::string& text, Engine::Color textColor,
                        Engine::Color textBgColor, float x, float y, float scale, float rotate, bool isIgnore,
                        bool isInit, bool isFix) override;
    Dragger* AddSticker(const std::string& url, float x, float y, float scale, float rotate, bool isIgnore,
                        bool isInit, bool isFix) override;
    Dragger* AddBalloon(std::function<void(const std::string&)> onTapTextField, const std::string& balloonKey,
                        const std::string& text, Engine::Color textColor, Coord::TextSize textSize,
                        HAlign textAlign, float x, float y, float scale, float rotate, bool isFlip, bool isIgnore,
                        bool isInit, bool isFix) override;
    void SetModifiedDecoItem(const Coord::DecoItem* decoItem) override;
    void OnRemoveDeco(const std::string& id) override;

    Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() override { return uiEventSubject; }
    Engine::Rx::Observable<std::pair<std::int32_t, std::int32_t>> ChangeAvatarSiblingIndexObs() override {
        return changeAvatarSiblingIndexSubject;
    }
    Engine::Rx::Observable<std::optional<Engine::Rect>> TutorialDecoListSubject() override {
        return tutorialDecoListSubject;
    }
    Engine::Rx::Observable<Engine::Rx::Unit> LayerModeBtnObservable() override { return layerModeBtnSubject; }
    Engine::Rx::Observable<bool> LayerModeChangeObservable() override;
    Engine::Rx::Observable<bool> SelectDecoAvatarTabObservable() override;

    Engine::Rect StampButtonPos() const override;
    Engine::Rect DecoTextButtonPos() const override;
    Engine::Rect HashTagButtonPos() const override;
    Engine::Rect LayerModeChangeButtonPos() const override;
    Engine::Rect PostButtonPos() const override;
    Engine::Rect AddAvatarTutorialPos() const override;
    Engine::Rect DisablePostButtonPos() const override;

    // A (from, to) move of the mode panel's decoration list (rows topmost first): the layer's
    // children follow and onDecoReorder hears it.
    void OnDecoListMove(std::int32_t from, std::int32_t to);
    // A (from, to) move of the avatar list: the frames' stacking follows.
    void OnAvatarListMove(std::int32_t from, std::int32_t to);
    // Pointer ids of decoration drags in progress.
    std::int32_t DraggingCount() const { return static_cast<std::int32_t>(dragStatusDic.size()); }
    bool IsMix() const { return isMix; }
    bool IsMashup() const { return isMashup; }

    // Runs the close action given to Setup, once.
    void RunCloseAction();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    struct DecoSetup;

    CoordConfirmMode* Mode() const { return coordConfirmMode.Get(); }
    Engine::RectTransform* PictureRect() const;
    std::shared_ptr<Engine::RenderTexture> CreateRenderTexture() const;
    void ApplyMoveMode(bool onAvatar, bool onDeco);
    void ApplyTab(bool isDeco);
    void UpdateTutorialAnchor(bool fromAddDeco);
    void SetDecoTouch(Engine::GameObject* deco, bool enable);
    // The re-edited record's dragger, or a new object from the template.
    Dragger* TargetOfDeco(const Engine::Template<Dragger>& prefab, bool isFix);
    Dragger* AddStamp(Coord::DecoType decoType, std::int32_t type, const std::string& text, Engine::Color textColor,
                      Engine::Color textBgColor, float x, float y, float scale, float rotate, bool isIgnore,
                      bool isInit, bool isFix);
    Dragger* SetupDragger(Dragger* dragger, const DecoSetup& setup);
    void OnDecoDragStart(std::int32_t pointerId, Dragger* dragger);
    void OnDecoDragEnd(std::int32_t pointerId, Dragger* dragger);
    // Back to the layer's centre when off the picture, then the model copies the place.
    void FinishDecoDrag(Dragger* dragger);
    void OnDraggerTap(Dragger* dragger);
    // A mode panel row's taps, by decoration id; the record is looked up afresh.
    void OnRecordTap(const std::string& id);
    void OnLockToggle(const std::string& id);
    void OnDecoRemove(const std::string& id, const DecoSetup& setup);
    void RegisterRow(const Coord::DecoItem& record);
    Coord::DecoItem* RecordOf(const std::string& id) const;
    void EnableWithPalette(ExButton* button, bool enable);
    static void ReorderChildren(Engine::Transform* parent, std::int32_t from, std::int32_t to);
    static Engine::Rect ScreenRectOf(const Engine::ObjectRef<Engine::RectTransform>& rect);

    Engine::Rx::Subject<std::pair<std::int32_t, std::int32_t>> changeAvatarSiblingIndexSubject;
    Engine::Rx::Subject<std::optional<Engine::Rect>> tutorialDecoListSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> layerModeBtnSubject;
    // Stand in for the mode panel's values when the template has no panel.
    Engine::Rx::Subject<bool> layerModeChangeSubject;
    Engine::Rx::Subject<bool> selectDecoAvatarTabSubject;

    bool isMix = false;
    bool isMashup = false;
    bool isMulti = false;
    CoordConfirmCallbacks callbacks;
    Action onClose;
    std::vector<AvatarDraggerInfo> avatarDraggerInfoList;
    // Pointer id -> the decoration it drags.
    std::map<std::int32_t, Engine::ObjectRef<Dragger>> dragStatusDic;
    // A copy: the record itself may go while the text editor is open.
    std::optional<Coord::DecoItem> modifiedDecoItem;
    Engine::ObjectRef<Post::PostCameraManager> cameraManager;
    // Tied to the view: the mode panel's streams, the post button's wait, one-frame waits.
    Engine::CompositeDisposable viewSubscriptions;
    Engine::SerialDisposable postButtonWait;
    Engine::SerialDisposable cancellerUnlock;
};

}  // namespace Tamsine::UI
