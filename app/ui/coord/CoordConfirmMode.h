#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/DecoItem.h"
#include "app/coord/DecoMode.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
class Texture2D;
class Transform;
}  // namespace Engine

namespace Tamsine {
class Dragger;
class SwiperScrollRect;
}  // namespace Tamsine

namespace Tamsine::UI {

class CoordConfirmAvatarItem;
class CoordConfirmDecoItem;

// The finish screen's mode panel: the edit target (everything, avatars or decorations), simple or
// layer operation, and in layer operation a window listing the decorations and the avatars, one
// row each, to select, lock and reorder. It changes no model data but a decoration's lock flag.
// Main thread.
class CoordConfirmMode final : public Engine::MonoBehaviour {
public:
    // The edit-target choices, also the ones set by code.
    Engine::Rx::Observable<Coord::DecoMode> SelectModeObservable() const;
    // Layer operation on; the current value first, then every change.
    Engine::Rx::Observable<bool> LayerModeChangeObservable() const;
    // The decoration tab chosen (false: the avatar tab); the current value first.
    Engine::Rx::Observable<bool> SelectDecoAvatarTabObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> LayerModeBtnObservable() const;
    bool IsLayerMode() const;
    bool IsDecoTab() const;

    std::int32_t DecoListCount() const;
    // The custom-order window shows and its decoration list is the visible one.
    bool IsCustomDecoList() const;
    Coord::DecoMode DecoMode() const;
    // Does not notify.
    void SetDecoMode(Coord::DecoMode mode);

    void Setup(bool isMashup, std::function<void(bool)> onSelectCancel);
    void AddAvatarItem(std::int64_t avatarId, bool isMyAvatar, std::function<void(std::int64_t)> onTapAvatar,
                       Dragger* dragger);
    // A null texture keeps the old icon.
    void SetAvatarIcon(std::int64_t avatarId, std::shared_ptr<Engine::Texture2D> avatarIcon);
    void OnSelectAvatar(std::int64_t selectAvatarId);
    void OnRemoveAvatar(std::int64_t avatarId);
    void ChangeAvatarSibling(std::int64_t avatarId, std::int32_t index);
    bool IsAvatarLocked(std::int64_t avatarId) const;

    void ClearDeco();
    // `deco` must outlive its row; the row is destroyed when the decoration goes.
    void RegisterDeco(Coord::DecoItem* deco, std::function<void(Coord::DecoItem*)> onTap,
                      std::function<void(Coord::DecoItem*)> onLock);
    void RemoveDeco(const std::string& id);
    void OnSelectDeco(const std::string& id);
    void UpdateDecoText(const std::string& id, const std::string& value);

    void SetCancellerLock(bool flag);
    bool IsCancellerLocked() const;
    void OnLayerModeChange(bool isLayerEditMode);
    void CloseModeWindow();
    void EnableUI(bool enable);
    void OnSelectMode(Coord::DecoMode decoMode);
    void OnCustomModeChange(bool isDeco);
    void OnCustomWindowChangeView();
    // A tap on the background.
    void OnCancelSelection();

    // The avatar rows' and decoration rows' lists, for the finish screen.
    SwiperScrollRect* AvatarSwiperScroll() const;
    SwiperScrollRect* DecoSwiperScroll() const;
};

}  // namespace Tamsine::UI
