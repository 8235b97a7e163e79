#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/DecoItem.h"
#include "app/coord/DecoMode.h"
#include "app/coord/TextSize.h"
#include "app/coord/UiEvent.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "framework/input/NativeEditText.h"

namespace Engine {
class GameObject;
class Texture2D;
class Transform;
}  // namespace Engine

namespace Tamsine {
class Dragger;
}

namespace Tamsine::Post {
class PostCameraManager;
}

namespace Tamsine::UI {

// One avatar frame of the finish screen.
struct AvatarDraggerInfo {
    std::int64_t AvatarId = 0;
    // False for the source post's avatar of a mix.
    bool IsMyAvatar = true;
    Engine::ObjectRef<Tamsine::Dragger> Mover;
    // Null once the frame is gone, however it went.
    Tamsine::Dragger* Dragger() const { return Mover.Get(); }
};

// What the finish screen reports to its presenter. Any of them may be empty.
struct CoordConfirmCallbacks {
    std::function<void(const Coord::DecoItem&)> onAddDeco;
    std::function<void(Dragger*)> onDragStart;
    std::function<void(Dragger*)> onTapDeco;
    // Id, value, text stamp type (-1 without a text stamp), text colour, background colour.
    std::function<void(const std::string&, const std::string&, std::int32_t, Engine::Color, Engine::Color)> onRemove;
    std::function<void(Dragger*)> onDecoUpdate;
    std::function<void(std::int32_t, std::int32_t)> onDecoReorder;
    // Dragger, text stamp type, value, text colour, background colour, size, alignment, flip.
    std::function<void(Dragger*, std::int32_t, const std::string&, Engine::Color, Engine::Color, Coord::TextSize,
                       Brivel::Input::NativeEditText::HAlign, bool)>
        onTextChange;
    // The record of a decoration id, or null.
    std::function<Coord::DecoItem*(const std::string&)> getDecoItem;
    std::function<void()> onClose;
};

// The finish screen: the picture with the avatar frames and decorations, the mode panel and the
// post button. A passive view: it reads and writes no model.
class ICoordConfirm {
public:
    using Action = std::function<void()>;
    using HAlign = Brivel::Input::NativeEditText::HAlign;

    virtual ~ICoordConfirm() = default;

    // The post button, or OK for a post of several pictures, both inert for the first second;
    // the rental badge; in a mash-up the filter, preset and add-avatar buttons hide and the
    // replace-avatar button shows; the restore button only in a mix; the clear button disabled.
    virtual void Setup(bool isMix, bool isMashup, bool isRental, bool isMulti, Post::PostCameraManager* camera,
                       CoordConfirmCallbacks callbacks) = 0;
    virtual void SetupDefaultMode(bool isCustom, bool isDecoTab) = 0;
    virtual void SetCustomModeTab(std::function<void(bool)> onSelectCancel) = 0;
    virtual void HideMenuButton() = 0;
    virtual void EnablePostFilterBadge(bool enable) = 0;
    virtual void ShowTagCampaignBadge(bool show) = 0;
    virtual void EnableAddAvatarButton(bool enable) = 0;
    virtual void EnableDecoPrevButton(bool enable) = 0;
    virtual void EnableDecoClearBtn(bool enable) = 0;
    // For taps on the disabled post button.
    virtual void DisablePostButtonAddClickAction(Action action) = 0;
    // The post button, or in its place the disabled tutorial post button.
    virtual void SetActiveTutorialPostBtn(bool active) = 0;
    // Shows or hides the post button (the preset list hides it while it is open).
    virtual void ShowPostButton(bool show) = 0;
    // Hides the screen's controls and the movers' frames and blocks their input until disposed.
    virtual Engine::Disposable UiHideScope() = 0;
    // The header, the decoration buttons and the mode panel.
    virtual void EnableUI(bool enable) = 0;
    virtual void CloseModeWindow() = 0;
    // The picture's size and the avatar mover frame's size at scale 1.
    virtual Engine::Vector2 RenderSize() const = 0;
    virtual Engine::Vector2 FrameSize() const = 0;

    // ---- Avatar frames ----
    // A new frame under the avatar parent, its id the avatar id in decimal, enabled.
    virtual Dragger* AddAvatarDragger(bool isMyAvatar, std::int64_t avatarId) = 0;
    // The avatar's row in the mode panel; a tap on it calls EnableAvatarDragger.
    virtual void AddAvatarItem(std::int64_t avatarId, bool isMyAvatar, Dragger* dragger) = 0;
    virtual void SetAvatarIcon(std::int64_t avatarId, std::shared_ptr<Engine::Texture2D> icon) = 0;
    virtual void OnSelectAvatar(std::int64_t avatarId) = 0;
    virtual void ChangeAvatarSibling(std::int64_t avatarId, std::int32_t index) = 0;
    virtual bool IsAvatarLocked(std::int64_t avatarId) const = 0;
    virtual void SetCancelLock(bool flag) = 0;
    // Places the frame at `avatarPos` (picture-local), scaled, turned about its feet by the
    // avatar's z angle (negated for a forward-facing avatar).
    virtual void SetAvatarFrame(std::int64_t avatarId, Engine::Vector3 avatarPos, Engine::Vector3 avatarRotate,
                                float avatarScale) = 0;
    virtual Dragger* GetDragger(std::int64_t avatarId) const = 0;
    virtual void RemoveAvatarDragger(std::int64_t avatarId) = 0;
    // The frame and its mode panel row go.
    virtual void OnRemoveAvatar(std::int64_t avatarId) = 0;
    // Only this avatar's frame stays touchable (not when locked or in a mash-up).
    virtual void EnableAvatarDragger(std::int64_t avatarId) = 0;
    virtual void SetAvatarEnable(Dragger* frame, bool enable) = 0;
    // True when the avatar's frame no longer overlaps the picture; false without a frame.
    virtual bool IsOutsideScreen(std::int64_t avatarId) const = 0;
    virtual void ShowAvatarRemover(bool enable) = 0;
    virtual const std::vector<AvatarDraggerInfo>& AvatarDraggerInfoList() const = 0;

    // ---- Decorations ----
    virtual void OnLayerModeChange(bool isCustom) = 0;
    // Null for an empty text (and "#" for a hashtag).
    virtual Dragger* AddText(std::int32_t type, const std::string& text, Engine::Color textColor,
                             Engine::Color textBgColor, float x, float y, float scale, float rotate, bool isIgnore,
                             bool isInit, bool isFix) = 0;
    virtual Dragger* AddHashTag(std::int32_t type, const std::string& text, Engine::Color textColor,
                                Engine::Color textBgColor, float x, float y, float scale, float rotate, bool isIgnore,
                                bool isInit, bool isFix) = 0;
    virtual Dragger* AddSticker(const std::string& url, float x, float y, float scale, float rotate, bool isIgnore,
                                bool isInit, bool isFix) = 0;
    // Null for a balloon key the sprite table does not hold.
    virtual Dragger* AddBalloon(std::function<void(const std::string&)> onTapTextField, const std::string& balloonKey,
                                const std::string& text, Engine::Color textColor, Coord::TextSize textSize,
                                HAlign textAlign, float x, float y, float scale, float rotate, bool isFlip,
                                bool isIgnore, bool isInit, bool isFix) = 0;
    // The record the next add call re-edits (null: none).
    virtual void SetModifiedDecoItem(const Coord::DecoItem* decoItem) = 0;
    virtual void OnRemoveDeco(const std::string& id) = 0;

    // ---- Streams ----
    virtual Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() = 0;
    // (from, to) rows of the mode panel's avatar list.
    virtual Engine::Rx::Observable<std::pair<std::int32_t, std::int32_t>> ChangeAvatarSiblingIndexObs() = 0;
    // The tutorial anchor of the decoration list, or none.
    virtual Engine::Rx::Observable<std::optional<Engine::Rect>> TutorialDecoListSubject() = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> LayerModeBtnObservable() = 0;
    virtual Engine::Rx::Observable<bool> LayerModeChangeObservable() = 0;
    virtual Engine::Rx::Observable<bool> SelectDecoAvatarTabObservable() = 0;

    // ---- Tutorial anchors ----
    virtual Engine::Rect StampButtonPos() const = 0;
    virtual Engine::Rect DecoTextButtonPos() const = 0;
    virtual Engine::Rect HashTagButtonPos() const = 0;
    virtual Engine::Rect LayerModeChangeButtonPos() const = 0;
    virtual Engine::Rect PostButtonPos() const = 0;
    virtual Engine::Rect AddAvatarTutorialPos() const = 0;
    virtual Engine::Rect DisablePostButtonPos() const = 0;
};

}  // namespace Tamsine::UI
