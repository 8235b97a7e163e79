#pragma once

#include <cstdint>
#include <vector>

#include "app/coord/view/ICoordAI.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/core/Object.h"
#include "engine/rx/Subjects.h"

namespace Engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExRawImage;

// The random outfit suggestion panel ("UI/Coord/CoordAI", CoordAI 38): four suggestion slots
// with their pictures and loading marks, the select frame, reload, customise and decorate. The
// back key sends the close button's code.
class CoordAI final : public CoordViewBase, public ICoordAI {
public:
    static constexpr std::int32_t SlotCount = 4;

    // Set by the template, one per slot, in slot order.
    std::vector<Engine::ObjectRef<ExButton>> aiCoordButtons;
    std::vector<Engine::ObjectRef<ExRawImage>> aiCoordThumbs;
    std::vector<Engine::ObjectRef<Engine::GameObject>> aiLoadings;
    Engine::ObjectRef<Engine::Transform> selectFrame;
    Engine::ObjectRef<ExButton> reloadBtn;
    Engine::ObjectRef<ExButton> customBtn;
    Engine::ObjectRef<ExButton> decoBtn;
    Engine::ObjectRef<Engine::RectTransform> customButtonPos;

    // Raised by the decorate and customise buttons with the selected slot.
    Engine::Rx::Subject<std::int32_t> selectSubject;
    Engine::Rx::Subject<std::int32_t> customSubject;

    CoordAI();
    ~CoordAI() override;

    void Setup(bool isMulti, SelectCallback onSelect, OnReload onReload) override;
    // Fewer suggestions than slots hide the spare slots.
    void Reload(const std::vector<std::shared_ptr<Coord::AIData>>& aiData) override;
    void ShowLoading() override;
    void OnSelect(std::int32_t index) override;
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
    // The slot the frame stands on; -1 before any selection.
    std::int32_t FrameSlot() const;

protected:
    Engine::Task<void> OnOpen() override;

private:
    SelectCallback onSelect;
    OnReload onReload;
    std::int32_t selectIndex = 0;
};

}  // namespace Tamsine::UI
