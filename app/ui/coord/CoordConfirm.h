#pragma once

#include "app/coord/view/ICoordConfirm.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The finish screen ("UI/Coord/CoordConfirm", CoordConfirm 41). The back key sends
// MenuCustomAvatar; buttons under inactive objects are wired too, and their own listeners stay.
class CoordConfirm final : public CoordViewBase, public ICoordConfirm {
public:
    Engine::Rx::Subject<std::pair<std::int32_t, std::int32_t>> changeAvatarSiblingIndexSubject;
    Engine::Rx::Subject<Engine::Rect> tutorialDecoListSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> layerModeBtnSubject;
    Engine::Rx::Subject<bool> layerModeChangeSubject;
    Engine::Rx::Subject<bool> selectDecoAvatarTabSubject;

    CoordConfirm();
    ~CoordConfirm() override;

    void Setup(bool isMix, bool isMashup, bool isRental, bool isMulti, Post::PostCameraManager* camera,
               Action onClose) override;
    void SetupDefaultMode(bool isCustom, bool isDecoTab) override { Record("SetupDefaultMode", isCustom, isDecoTab); }
    void HideMenuButton() override { Record("HideMenuButton"); }
    void EnablePostFilterBadge(bool enable) override { Record("EnablePostFilterBadge", enable); }
    void ShowTagCampaignBadge(bool show) override { Record("ShowTagCampaignBadge", show); }
    void EnableAddAvatarButton(bool enable) override { Record("EnableAddAvatarButton", enable); }
    void EnableDecoPrevButton(bool enable) override { Record("EnableDecoPrevButton", enable); }
    void EnableDecoClearBtn(bool enable) override { Record("EnableDecoClearBtn", enable); }
    void DisablePostButtonAddClickAction(Action action) override;
    void SetActiveTutorialPostBtn(bool active) override { Record("SetActiveTutorialPostBtn", active); }
    Engine::Rect PostButtonPos() const override { return Engine::Rect(0, 0, 0, 0); }
    Engine::Disposable UiHideScope() override;
    void EnableUI(bool enable) override { Record("EnableUI", enable); }
    void CloseModeWindow() override { Record("CloseModeWindow"); }
    Engine::Vector2 RenderSize() const override { return {750, 1084}; }
    Engine::Vector2 FrameSize() const override { return {200, 600}; }

    Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() override { return uiEventSubject; }
    Engine::Rx::Observable<std::pair<std::int32_t, std::int32_t>> ChangeAvatarSiblingIndexObs() override {
        return changeAvatarSiblingIndexSubject;
    }
    Engine::Rx::Observable<Engine::Rect> TutorialDecoListSubject() override { return tutorialDecoListSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> LayerModeBtnObservable() override { return layerModeBtnSubject; }
    Engine::Rx::Observable<bool> LayerModeChangeObservable() override { return layerModeChangeSubject; }
    Engine::Rx::Observable<bool> SelectDecoAvatarTabObservable() override { return selectDecoAvatarTabSubject; }

    // Runs the close action given to Setup, once.
    void RunCloseAction();

protected:
    void OnDestroy() override;

private:
    Action onClose;
    Action disabledPostAction;
};

}  // namespace Tamsine::UI
