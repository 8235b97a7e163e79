#pragma once

#include "app/coord/UiEvent.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "item_enum.pb.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

class ExButton;

// The buttons right of the picture: undo and redo of the outfit history, the show-room and
// show-avatar switches and the light or dark background switch. Each button reports its editor
// code on UiEventObservable.
class CoordListRightSideMenu : public Engine::MonoBehaviour {
public:
    static constexpr const char* TemplatePath = "UI/Coord/CoordListRightSideMenu";

    // Set by the template.
    Engine::ObjectRef<ExButton> prevBtn, nextBtn;
    Engine::ObjectRef<ExButton> showRoomOnBtn, showRoomOffBtn;
    Engine::ObjectRef<ExButton> showAvatarOnBtn, showAvatarOffBtn;
    PaletteColorProperty sideMenuEnablePalette, sideMenuDisablePalette;
    Engine::ObjectRef<Engine::GameObject> changeBgLightBtnBg, changeBgLightBtnIcon;
    PaletteColorProperty lightBtnBgAtLightPalette, lightBtnBgAtDarkPalette, lightBtnIconAtLightPalette,
        lightBtnIconAtDarkPalette;

    CoordListRightSideMenu();
    ~CoordListRightSideMenu() override;

    Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() const { return uiEventSubject; }

    // The presenter passes the show state after flipping it: the visible button switches back.
    void ChangeShowRoomIcon(bool isOn);
    void ChangeShowAvatarIcon(bool isOn);
    void SetHistoryButton(bool prev, bool next);
    void SetBgLight(bool isLight);
    // The switches that apply to the item type: show-room for Face and Avatar, show-avatar for Scene.
    void SetButtonEffect(pb::ItemType targetType);

    Engine::GameObject* ShowRoomGroup() const;
    Engine::GameObject* ShowAvatarGroup() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Rx::Subject<Coord::UiEvent> uiEventSubject;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
