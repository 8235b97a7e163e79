#pragma once

#include <array>
#include <optional>
#include <vector>

#include "app/coord/PublishOption.h"
#include "app/coord/view/ICoordPost.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

class CommonHeader;
class ExButton;
class ExToggle;

// The switch and mix settings ("UI/Coord/CoordPostSetting", CoordPostSetting 54).
class CoordPostSetting final : public CoordViewBase, public ICoordPostSetting {
public:
    static constexpr std::size_t OptionCount = 5;

    // Set by the template: one toggle per option, in the options' number order.
    Engine::ObjectRef<CommonHeader> header;
    std::array<Engine::ObjectRef<ExToggle>, OptionCount> switchToggles;
    Engine::ObjectRef<ExToggle> switchIncludeFanClub;
    std::array<Engine::ObjectRef<ExToggle>, OptionCount> pairToggles;
    Engine::ObjectRef<ExToggle> pairIncludeFanClub;
    Engine::ObjectRef<ExToggle> saveToggle;
    Engine::ObjectRef<ExButton> okButton;
    Engine::ObjectRef<Engine::GameObject> switchLimit;
    std::vector<Engine::ObjectRef<Engine::GameObject>> switchSettings;

    Engine::Rx::Subject<PostSettingData> okSubject;

    CoordPostSetting();
    ~CoordPostSetting() override;

    void Setup(const PostSettingData& setting, bool isTwin) override;
    Engine::Rx::Observable<PostSettingData> OkObservable() override { return okSubject; }

    // A finger on the screen's controls (tests and the probe).
    void PressSwitch(Coord::PublishOption option);
    void PressPair(Coord::PublishOption option);
    void SetSwitchWithFan(bool on);
    void SetPairWithFan(bool on);
    void SetSave(bool on);
    void PressOk();
    void PressBack();
    // What the screen holds: the options OK sends.
    Coord::PublishOption SwitchOption() const { return switchOption; }
    Coord::PublishOption PairOption() const { return pairOption; }
    bool IsSwitchLimitShown() const;
    // The option whose toggle is on, or none (tests).
    std::optional<Coord::PublishOption> SwitchToggleOn() const;
    std::optional<Coord::PublishOption> PairToggleOn() const;

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    // The record set up, whose other fields go out unchanged.
    PostSettingData base;
    Coord::PublishOption switchOption = Coord::PublishOption::All;
    Coord::PublishOption pairOption = Coord::PublishOption::All;
    bool switchWithFan = false;
    bool pairWithFan = false;
    Engine::CompositeDisposable openSubscriptions;
};

}  // namespace Tamsine::UI
