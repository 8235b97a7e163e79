/*
 * One selectable audience: Setup stores the value and labels it, a tap is passed on through a
 * subject, and the toggle changes through SetIsOn, not by the tap itself.
 */
#include "app/ui/trade/TradeTargetSelectorItem.h"

#include "app/trade/TradeDefine.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/widget/ExTmpText.h"

namespace Tamsine::UI {

void TradeTargetSelectorItem::Awake() {
    if (!button) return;
    auto subject = selectSubject;
    OnClickAsObservable(button.Get())
        .Subscribe([subject](Engine::Rx::Unit) { subject.OnNext(Engine::Rx::Unit{}); })
        .AddTo(lifetime);
}

void TradeTargetSelectorItem::OnDestroy() {
    lifetime.Clear();
    selectSubject.OnCompleted();
}

void TradeTargetSelectorItem::Setup(pb::TradeOpenType::Enum value) {
    targetType = value;
    if (label) label->SetText(Trade::TradeDefine::ToLabel(value));
}

void TradeTargetSelectorItem::SetIsOn(bool isOn) {
    if (toggle) toggle->SetIsOnWithoutNotify(isOn);
}

// Without a toggle this reports false, even after SetIsOn(true).
bool TradeTargetSelectorItem::IsOn() const { return toggle && toggle->isOn(); }

}  // namespace Tamsine::UI
