/*
 * Connects one switch to one item category. Setup stores the category, sets the switch silently
 * and installs a listener; from then on a change of the switch, by tap or by SetToggle, updates
 * the note and is then sent with the category to the subject. The subject belongs to the caller
 * and is held by plain pointer.
 */
#include "app/ui/coord/CoordItemSettingListItem.h"

#include <string>
#include <string_view>

#include "app/coord/Define.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine::UI {

namespace {

// Two full-width spaces set a face option under its part.
constexpr std::string_view FaceOptionIndent = "\u3000\u3000";

}  // namespace

void CoordItemSettingListItem::Setup(pb::ItemCategory category, bool toggleOn,
                                     Engine::Rx::Subject<ICoordItemSetting::Setting>* onChangeSetting) {
    this->category = category;
    this->onChangeSetting = onChangeSetting;
    const bool faceOption = ItemTypeExtension::IsSubCategory(category);
    // In the built-in template the line goes from 670 to 616 wide. It hangs on its right end, so
    // the left end moves in by 54.
    if (Engine::RectTransform* separator = line.Get(); separator && faceOption && !lineShortened) {
        const Engine::Vector2 size = separator->sizeDelta();
        separator->SetSizeDelta({size.x - FaceOptionLineInset, size.y});
        lineShortened = true;
    }

    ExToggle* target = toggle.Get();
    // Silent, so that filling the panel is not reported as a change by the user. The listener does
    // not run either, hence the direct call for the note, which reads the category stored above.
    if (target) target->SetIsOnWithoutNotify(toggleOn);
    SetNoticeLabel(toggleOn);

    if (ExTmpText* text = label.Get()) {
        // A category without a name gives an empty text.
        const std::string name(Coord::Define::FindCategoryName(category).value_or(std::string_view()));
        text->SetText(faceOption ? std::string(FaceOptionIndent) + name : name);
    }

    if (!target) return;
    // Without this, a second Setup would leave the earlier listener in place and a change would be
    // sent twice.
    target->onValueChanged().RemoveAllListeners();
    target->onValueChanged().AddListener([this](bool isOn) {
        // The note first: a listener may read the row back.
        SetNoticeLabel(isOn);
        if (this->onChangeSetting) this->onChangeSetting->OnNext({this->category, isOn});
    });
}

void CoordItemSettingListItem::SetToggle(bool isOn) {
    if (ExToggle* target = toggle.Get()) target->SetIsOn(isOn);
}

void CoordItemSettingListItem::SetNoticeLabel(bool isOn) {
    Engine::GameObject* note = noticeLabel.Get();
    if (!note) return;
    const bool quiet = ItemTypeExtension::IsAccessoryType(category) || category == pb::TOP || category == pb::BOTTOM ||
                       ItemTypeExtension::IsSubCategory(category);
    note->SetActive(isOn && !quiet);
}

bool CoordItemSettingListItem::IsOn() const {
    const ExToggle* target = toggle.Get();
    return target && target->isOn();
}

bool CoordItemSettingListItem::IsIndented() const {
    const ExTmpText* text = label.Get();
    // Judges by the text really shown, not by the category.
    return text && std::string_view(text->text()).starts_with(FaceOptionIndent);
}

bool CoordItemSettingListItem::IsNoticeShown() const {
    const Engine::GameObject* note = noticeLabel.Get();
    return note && note->activeSelf();
}

void CoordItemSettingListItem::PressToggle() {
    ExToggle* target = toggle.Get();
    if (!target || !target->gameObject()->activeInHierarchy()) return;
    // Goes through the switch's own click handling, so its checks apply as they do to a finger.
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    target->OnPointerClick(data);
}

}  // namespace Tamsine::UI
