#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ui/challenge/RewardItemStatus.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::Challenge {
class ChallengeRewardInfo;
}

namespace Tamsine::UI::Challenge {

// What every challenge content and reaction group shares: the two tap streams and the rows'
// subscriptions, which end when the rows are cleared or the content goes.
class RewardContentBase : public Engine::MonoBehaviour {
public:
    using RewardInfo = std::shared_ptr<Tamsine::Challenge::ChallengeRewardInfo>;
    using RewardInfos = std::vector<RewardInfo>;

    // The reward id of a tapped receive button.
    Engine::Rx::Observable<std::string> OnReceiveRewardObs() const { return onReceiveRewardSubject; }
    // The item id of a tapped reward tile.
    Engine::Rx::Observable<std::string> OnOpenItemDetailObs() const { return onOpenItemDetailSubject; }

protected:
    void OnDestroy() override;

    // Keeps `row` in step with the step's status and sends its taps on as the step's ids.
    template <class Row>
    void BindRow(Row* row, const RewardInfo& info, Engine::Rx::Observable<Engine::Rx::Unit> receiveClick,
                 Engine::Rx::Observable<Engine::Rx::Unit> iconClick);
    void BindTaps(const RewardInfo& info, Engine::Rx::Observable<Engine::Rx::Unit> receiveClick,
                  Engine::Rx::Observable<Engine::Rx::Unit> iconClick);
    // Destroys the rows and ends their subscriptions.
    void DestroyRows(std::vector<Engine::ObjectRef<Engine::GameObject>>& rows);

    Engine::Rx::Subject<std::string> onReceiveRewardSubject;
    Engine::Rx::Subject<std::string> onOpenItemDetailSubject;
    Engine::CompositeDisposable rowDisposables;
};

}  // namespace Tamsine::UI::Challenge

#include "app/challenge/ChallengeDisplayModels.h"

namespace Tamsine::UI::Challenge {

template <class Row>
void RewardContentBase::BindRow(Row* row, const RewardInfo& info, Engine::Rx::Observable<Engine::Rx::Unit> receiveClick,
                                Engine::Rx::Observable<Engine::Rx::Unit> iconClick) {
    const Engine::ObjectRef<Row> ref(row);
    rowDisposables.Add(info->Status().Subscribe([ref](const RewardStatus& status) {
        if (Row* shown = ref.Get()) shown->SetStatus(status);
    }));
    BindTaps(info, std::move(receiveClick), std::move(iconClick));
}

}  // namespace Tamsine::UI::Challenge
