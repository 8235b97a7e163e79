#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/DecoItem.h"
#include "app/coord/DecoMode.h"
#include "app/ui/coord/CoordConfirmModeItems.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "app/utility/graphics/PaletteColorProperty.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Texture2D;
class Transform;
}  // namespace Engine

namespace Tamsine {
class Dragger;
class SwiperScrollRect;
}  // namespace Tamsine

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// The finish screen's mode panel: the edit target (everything, avatars or decorations), simple or
// layer operation, and in layer operation a window listing the decorations and the avatars, one
// row each, to select, lock and reorder. It changes no model data but a decoration's lock flag.
// Main thread.
class CoordConfirmMode final : public Engine::MonoBehaviour {
public:
    static constexpr const char* SimpleLabel = "シンプル操作";
    static constexpr const char* LayerLabel = "レイヤー操作";

    // Set by the template.
    Engine::ObjectRef<ExButton> selectCanceller, layerModeBtn;
    Engine::ObjectRef<Engine::GameObject> layerModeRoot, layerModeFrame;
    Engine::ObjectRef<ExTmpText> layerModeLabel;
    Engine::ObjectRef<ExButton> layerDefaultModeBtn, layerCustomModeBtn;
    Engine::ObjectRef<Engine::GameObject> layerDefaultModeCheck, layerCustomModeCheck;
    Engine::ObjectRef<Engine::GameObject> editSelectRoot;
    Engine::ObjectRef<Engine::Image> editSelectIcon;
    // By DecoMode value.
    std::vector<std::shared_ptr<Engine::Sprite>> editSelectIconList;
    Engine::ObjectRef<ExButton> editSelectBtn, editAllBtn, editAvatarBtn, editDecoBtn;
    Engine::ObjectRef<Engine::GameObject> editSelectFrame;
    Engine::ObjectRef<Engine::RectTransform> layerCustomRoot;
    Engine::ObjectRef<Engine::GameObject> layerCustomWindow, layerCustomDecoList, layerCustomAvatarList;
    Engine::ObjectRef<Engine::GameObject> layerCustomDecoOnlyCategory, layerCustomDecoAvatarCategory;
    Engine::ObjectRef<ExButton> layerCustomCategoryDeco, layerCustomCategoryAvatar;
    Engine::ObjectRef<Engine::Transform> layerCustomCategorySelector;
    Engine::ObjectRef<SwiperScrollRect> decoSwiperScroll, avatarSwiperScroll;
    PaletteColorProperty activeColor, inactiveColor;
    Engine::ObjectRef<ExButton> layerCustomOpenBtn, layerCustomCloseBtn;
    Engine::ObjectRef<Engine::Transform> decoListParent;
    Engine::Template<CoordConfirmDecoItem> decoListItem;
    Engine::ObjectRef<Engine::Transform> avatarItemParent;
    Engine::Template<CoordConfirmAvatarItem> avatarItemPrefab;
    Engine::ObjectRef<Engine::GameObject> decoListNone;

    CoordConfirmMode();
    ~CoordConfirmMode() override;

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
    // A row showing `deco` as it stands; its taps and its lock find the record by id through
    // `lookup` each time and do nothing once it is gone. The callbacks get the id.
    void RegisterDeco(const Coord::DecoItem& deco, CoordConfirmDecoItem::RecordLookup lookup,
                      std::function<void(const std::string&)> onTap, std::function<void(const std::string&)> onLock);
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

    // The rows as they stand, for the finish screen and tests.
    CoordConfirmAvatarItem* AvatarItem(std::int64_t avatarId) const;
    const std::vector<Engine::ObjectRef<CoordConfirmDecoItem>>& DecoItems() const { return decoItemList; }
    CoordConfirmDecoItem* FindDecoItem(const std::string& id) const;
    bool IsMashup() const { return isMashup; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Wire(ExButton* button, std::function<void(CoordConfirmMode&)> action);
    void ShowDecoNoneIfEmpty();

    Engine::Rx::Subject<Coord::DecoMode> selectModeSubject;
    Engine::Rx::ReactiveProperty<bool> layerMode{false};
    Engine::Rx::ReactiveProperty<bool> selectDecoAvatarTab{true};
    Engine::Rx::Subject<Engine::Rx::Unit> layerModeBtnSubject;
    std::map<std::int64_t, Engine::ObjectRef<CoordConfirmAvatarItem>> avatarItemDic;
    std::vector<Engine::ObjectRef<CoordConfirmDecoItem>> decoItemList;
    std::function<void(bool)> onSelectCancel;
    bool isMashup = false;
    bool isCancellerLocked = false;
    Coord::DecoMode decoMode = Coord::DecoMode::AvatarAndDeco;
    Engine::Tween selectorSlide;
    Engine::CompositeDisposable lifetime;
};

// The mode panel's template under `parent` (the finish screen's root), 750 wide over the lower
// screen, with its two reorderable lists given back for the screen.
CoordConfirmMode* BuildCoordConfirmMode(Engine::Transform* parent, SwiperScrollRect*& avatarSwiper,
                                        SwiperScrollRect*& decoSwiper);

}  // namespace Tamsine::UI
