#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/coord/view/ICoordItemSetting.h"
#include "app/ui/coord/CoordItemSettingListItem.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"

namespace Engine {
class GameObject;
class ScrollRect;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;

// The item reset settings panel ("UI/Coord/CoordItemSetting", CoordItemSetting 47): the avatar
// title, one switch row per avatar category and face option, then (solo posts only) the room
// title and the room rows; the clear button puts every switch back to its default, reporting each
// change; the reset and back buttons only report, and the back key does what the back button does.
class CoordItemSetting final : public CoordViewBase, public ICoordItemSetting {
public:
    // Set by the template. `itemPrefab` is the hidden sample row; `itemSource` makes the rows.
    Engine::ObjectRef<Engine::GameObject> avatarTitle;
    Engine::ObjectRef<Engine::GameObject> sceneTitle;
    Engine::ObjectRef<Engine::Transform> itemParent;
    Engine::ObjectRef<CoordItemSettingListItem> itemPrefab;
    Engine::Template<CoordItemSettingListItem> itemSource;
    Engine::ObjectRef<ExButton> clearButton;
    Engine::ObjectRef<ExButton> resetButton;
    Engine::ObjectRef<ExButton> backButton;
    // The scroll view the rows move in.
    Engine::ObjectRef<Engine::ScrollRect> scrollRect;

    CoordItemSetting();
    ~CoordItemSetting() override;

    // The built-in template at "UI/Coord/CoordItemSetting", unless one is registered there already.
    static void RegisterTemplate();

    void Setup(const std::vector<Setting>& settings, bool isSolo) override;
    Engine::Rx::Observable<Setting> ChangeObservable() override { return changeSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> ResetObs() override { return resetSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> BackObs() override { return backSubject; }

    // Fingers for tests and the probe: each drives the real button or switch.
    void PressClear();
    void PressReset();
    void PressBack();
    // The row's switch turned to isOn by a tap when it is not so already; false without a row.
    bool PressSwitch(pb::ItemCategory category, bool isOn);
    // The scroll view's vertical position, 1 the top and 0 the end.
    void ScrollTo(float normalizedY);

    // The rows in the order shown.
    const std::vector<Engine::ObjectRef<CoordItemSettingListItem>>& Rows() const { return settingItemList; }
    bool IsSceneTitleShown() const;
    // The row of that category, or null.
    CoordItemSettingListItem* RowOf(pb::ItemCategory category) const;

protected:
    Engine::Task<void> OnOpen() override;
    void OnBack(BackReason reason) override;
    void OnDestroy() override;

private:
    void Clear();

    Engine::Rx::Subject<Setting> changeSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> resetSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
    std::vector<Engine::ObjectRef<CoordItemSettingListItem>> settingItemList;
    // The buttons' listeners, removed when the panel goes.
    Engine::CompositeDisposable wiring;
};

}  // namespace Tamsine::UI
