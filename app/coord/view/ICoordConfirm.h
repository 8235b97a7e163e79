#pragma once

#include <functional>
#include <string>

#include "app/coord/UiEvent.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"

namespace Tamsine::Post {
class PostCameraManager;
}

namespace Tamsine::UI {

// The finish screen: decorations, the avatar movers, the mode panel and the post button.
class ICoordConfirm {
public:
    using Action = std::function<void()>;

    virtual ~ICoordConfirm() = default;

    // The post button, or OK for a post of several pictures, both disabled for the first second;
    // the rental badge; in a mash-up the filter, preset and add-avatar buttons hide and the
    // replace-avatar button shows; the restore button only in a mix; the clear button disabled.
    virtual void Setup(bool isMix, bool isMashup, bool isRental, bool isMulti, Post::PostCameraManager* camera,
                       Action onClose) = 0;
    virtual void SetupDefaultMode(bool isCustom, bool isDecoTab) = 0;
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
    virtual Engine::Rect PostButtonPos() const = 0;
    // Hides the screen's controls and the movers' frames and blocks their input until disposed.
    virtual Engine::Disposable UiHideScope() = 0;
    // The header, the decoration buttons and the mode panel.
    virtual void EnableUI(bool enable) = 0;
    virtual void CloseModeWindow() = 0;
    // The picture's size and the avatar mover frame's size at scale 1.
    virtual Engine::Vector2 RenderSize() const = 0;
    virtual Engine::Vector2 FrameSize() const = 0;

    virtual Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() = 0;
    // Two order indexes.
    virtual Engine::Rx::Observable<std::pair<std::int32_t, std::int32_t>> ChangeAvatarSiblingIndexObs() = 0;
    virtual Engine::Rx::Observable<Engine::Rect> TutorialDecoListSubject() = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> LayerModeBtnObservable() = 0;
    virtual Engine::Rx::Observable<bool> LayerModeChangeObservable() = 0;
    virtual Engine::Rx::Observable<bool> SelectDecoAvatarTabObservable() = 0;
};

}  // namespace Tamsine::UI
