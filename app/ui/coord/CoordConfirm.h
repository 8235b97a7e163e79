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
    Engine::Rx::Subject<std::optional<Engine::Rect>> tutorialDecoListSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> layerModeBtnSubject;
    Engine::Rx::Subject<bool> layerModeChangeSubject;
    Engine::Rx::Subject<bool> selectDecoAvatarTabSubject;

    CoordConfirm();
    ~CoordConfirm() override;

    void Setup(bool isMix, bool isMashup, bool isRental, bool isMulti, Post::PostCameraManager* camera,
               CoordConfirmCallbacks callbacks) override;
    void SetCustomModeTab(std::function<void(bool)>) override { Record("SetCustomModeTab"); }
    void ShowPostButton(bool show) override { Record("ShowPostButton", show); }
    Dragger* AddAvatarDragger(bool, std::int64_t) override { return nullptr; }
    void AddAvatarItem(std::int64_t, bool, Dragger*) override {}
    void SetAvatarIcon(std::int64_t, std::shared_ptr<Engine::Texture2D>) override {}
    void OnSelectAvatar(std::int64_t) override {}
    void ChangeAvatarSibling(std::int64_t, std::int32_t) override {}
    bool IsAvatarLocked(std::int64_t) const override { return false; }
    void SetCancelLock(bool) override {}
    void SetAvatarFrame(std::int64_t, Engine::Vector3, Engine::Vector3, float) override {}
    Dragger* GetDragger(std::int64_t) const override { return nullptr; }
    void RemoveAvatarDragger(std::int64_t) override {}
    void OnRemoveAvatar(std::int64_t) override {}
    void EnableAvatarDragger(std::int64_t) override {}
    void SetAvatarEnable(Dragger*, bool) override {}
    bool IsOutsideScreen(std::int64_t) const override { return false; }
    void ShowAvatarRemover(bool) override {}
    const std::vector<AvatarDraggerInfo>& AvatarDraggerInfoList() const override { return avatarDraggerInfoList; }
    void OnLayerModeChange(bool) override {}
    Dragger* AddText(std::int32_t, const std::string&, Engine::Color, Engine::Color, float, float, float, float, bool,
                     bool, bool) override {
        return nullptr;
    }
    Dragger* AddHashTag(std::int32_t, const std::string&, Engine::Color, Engine::Color, float, float, float, float,
                        bool, bool, bool) override {
        return nullptr;
    }
    Dragger* AddSticker(const std::string&, float, float, float, float, bool, bool, bool) override { return nullptr; }
    Dragger* AddBalloon(std::function<void(const std::string&)>, const std::string&, const std::string&, Engine::Color,
                        Coord::TextSize, HAlign, float, float, float, float, bool, bool, bool, bool) override {
        return nullptr;
    }
    void SetModifiedDecoItem(const Coord::DecoItem*) override {}
    void OnRemoveDeco(const std::string&) override {}
    Engine::Rect StampButtonPos() const override { return {}; }
    Engine::Rect DecoTextButtonPos() const override { return {}; }
    Engine::Rect HashTagButtonPos() const override { return {}; }
    Engine::Rect LayerModeChangeButtonPos() const override { return {}; }
    Engine::Rect AddAvatarTutorialPos() const override { return {}; }
    Engine::Rect DisablePostButtonPos() const override { return {}; }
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
    Engine::Rx::Observable<std::optional<Engine::Rect>> TutorialDecoListSubject() override {
        return tutorialDecoListSubject;
    }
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
    std::vector<AvatarDraggerInfo> avatarDraggerInfoList;
};

}  // namespace Tamsine::UI
