#pragma once

#include "app/coord/view/ICoordPost.h"
#include "app/ui/coord/CoordViewBase.h"
#include "app/coord/PublishOption.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The switch and mix settings ("UI/Coord/CoordPostSetting", CoordPostSetting 54).
class CoordPostSetting final : public CoordViewBase, public ICoordPostSetting {
public:
    Engine::Rx::Subject<PostSettingData> okSubject;
    void Setup(const PostSettingData& setting, bool isTwin) override { Record("Setup", isTwin); }
    Engine::Rx::Observable<PostSettingData> OkObservable() override { return okSubject; }

    // A finger on the screen's controls (tests and the probe).
    void PressSwitch(Coord::PublishOption option) { (void)option; }
    void PressPair(Coord::PublishOption option) { (void)option; }
    void SetSwitchWithFan(bool on) { (void)on; }
    void SetPairWithFan(bool on) { (void)on; }
    void SetSave(bool on) { (void)on; }
    void PressOk() { okSubject.OnNext({}); }
    void PressBack() { Close(false); }
    // What the screen shows.
    Coord::PublishOption SwitchOption() const { return {}; }
    Coord::PublishOption PairOption() const { return {}; }
    bool IsSwitchLimitShown() const { return false; }
};

}  // namespace Tamsine::UI
