#pragma once

#include <cstdint>
#include <vector>

#include "app/coord/view/ICoordAI.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"

namespace Engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

class CoordUIEvent;
class ExButton;
class ExRawImage;

// The random outfit suggestion panel ("UI/Coord/CoordAI", CoordAI 38): four suggestion slots
// with their pictures and loading marks, the select frame, reload, customise and decorate. The
// back key sends the close button's code.
class CoordAI final : public CoordViewBase, public ICoordAI {
public:
    static constexpr std::int32_t SlotCount = 4;
    static constexpr const char* TitleLabel = "おまかせコーデ";
    static constexpr const char* ReloadLabel = "もう一度";
    static constexpr const char* CustomLabel = "カスタマイズ";
    static constexpr const char* DecoLabel = "デコる";
    static constexpr const char* CloseLabel = "閉じる";

    // Set by the template, one per slot, in slot order.
    std::vector<Engine::ObjectRef<ExButton>> aiCoordButtons;
    std::vector<Engine::ObjectRef<ExRawImage>> aiCoordThumbs;
    std::vector<Engine::ObjectRef<Engine::GameObject>> aiLoadings;
    Engine::ObjectRef<Engine::Transform> selectFrame;
    Engine::ObjectRef<ExButton> reloadBtn;
    Engine::ObjectRef<ExButton> customBtn;
    Engine::ObjectRef<ExButton> decoBtn;
    // Its code is set by Setup.
    Engine::ObjectRef<CoordUIEvent> closeButton;
    Engine::ObjectRef<Engine::RectTransform> customButtonPos;

    // Raised by the decorate and customise buttons with the selected slot.
    Engine::Rx::Subject<std::int32_t> selectSubject;
    Engine::Rx::Subject<std::int32_t> customSubject;

    // Registers "UI/Coord/CoordAI" unless one is registered.
    static void RegisterTemplate();

    CoordAI();
    ~CoordAI() override;

    void Setup(bool isMulti, SelectCallback onSelect, OnReload onReload) override;
    // Fewer suggestions than slots hide the spare slots; a suggestion without a picture keeps its
    // slot, empty and without its loading mark.
    void Reload(const std::vector<std::shared_ptr<Coord::AIData>>& aiData) override;
    void ShowLoading() override;
    void OnSelect(std::int32_t index) override;
    // In screen pixels, y from the top; empty without the anchor.
    Engine::Rect CustomButtonPos() const override;

    Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() override { return uiEventSubject; }
    Engine::Rx::Observable<std::int32_t> SelectObservable() override { return selectSubject; }
    Engine::Rx::Observable<std::int32_t> CustomObservable() override { return customSubject; }

    // Fingers for tests and the probe: each presses the real button.
    void PressSlot(std::int32_t index);
    void PressReload();
    void PressCustom();
    void PressDeco();
    void PressClose();

    std::int32_t SelectedIndex() const { return selectIndex; }
    bool IsLoadingShown(std::int32_t index) const;
    bool IsSlotShown(std::int32_t index) const;
    // Whether the customise and decorate buttons take taps: only while the chosen slot holds a
    // suggestion.
    bool IsChoiceEnabled() const;
    // The slot the frame stands on; -1 before any selection.
    std::int32_t FrameSlot() const;

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    // The slots the template has: the shortest of its three lists.
    std::int32_t TemplateSlots() const;
    bool HoldsSuggestion(std::int32_t index) const;
    void UpdateChoiceButtons();

    SelectCallback onSelect;
    OnReload onReload;
    std::int32_t selectIndex = 0;
    // Which slots hold a suggestion since the last Reload.
    std::vector<bool> filled;
    Engine::CompositeDisposable buttonClicks;
};

}  // namespace Tamsine::UI
