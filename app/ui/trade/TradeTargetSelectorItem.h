#pragma once

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/trade.pb.h"

namespace Tamsine::UI {

class ExButton;
class ExTmpText;
class ExToggle;

// One audience choice of the listing: its label, a toggle that only shows the state, and the tap.
class TradeTargetSelectorItem : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<ExToggle> toggle;
    Engine::ObjectRef<ExTmpText> label;

    pb::TradeOpenType::Enum TargetType() const { return targetType; }
    // The label becomes the audience's.
    void Setup(pb::TradeOpenType::Enum targetType);
    // Taps on the choice.
    Engine::Rx::Observable<Engine::Rx::Unit> OnSelectObservable() const { return selectSubject; }
    // Without the toggle's own change event.
    void SetIsOn(bool isOn);
    bool IsOn() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    pb::TradeOpenType::Enum targetType = pb::TradeOpenType::NONE;
    Engine::Rx::Subject<Engine::Rx::Unit> selectSubject;
    Engine::CompositeDisposable lifetime;
};

}  // namespace Tamsine::UI
