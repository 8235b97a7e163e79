#pragma once

#include "app/coord/view/ICoordItemSetting.h"
#include "engine/core/Object.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Tamsine::UI {

class ExTmpText;
class ExToggle;

// One switch row of the item reset settings panel: the category's name (face options indented),
// its switch, the note under some switched-on rows and the separator line.
class CoordItemSettingListItem final : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<ExTmpText> label;
    Engine::ObjectRef<ExToggle> toggle;
    Engine::ObjectRef<Engine::GameObject> noticeLabel;
    Engine::ObjectRef<Engine::RectTransform> line;

    // How much narrower a face option's separator is.
    static constexpr float FaceOptionLineInset = 54.0f;

    // Each change of the switch, by the user or by SetToggle, goes out on `onChangeSetting`.
    void Setup(pb::ItemCategory category, bool toggleOn, Engine::Rx::Subject<ICoordItemSetting::Setting>* onChangeSetting);
    // Sets the switch and tells the stream, as a tap would.
    void SetToggle(bool isOn);
    // The note shows under a switched-on row of any category but accessories, Top, Bottom and face
    // options.
    void SetNoticeLabel(bool isOn);
    pb::ItemCategory Category() const { return category; }

    // For tests and the probe.
    bool IsOn() const;
    bool IsIndented() const;
    bool IsNoticeShown() const;
    // A tap on the switch as a finger makes it.
    void PressToggle();

private:
    pb::ItemCategory category = pb::ITEM_CATEGORY_NONE;
    // A second set-up must not shorten the line again.
    bool lineShortened = false;
    Engine::Rx::Subject<ICoordItemSetting::Setting>* onChangeSetting = nullptr;
};

}  // namespace Tamsine::UI
