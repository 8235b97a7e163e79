#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "app/challenge/ChallengeTab.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI {
class ExButton;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Notification {

// The activity list's notice of a cleared or renewed challenge; a tap opens the challenge screen on its tab.
class ActivityListChallengeItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::string description, Tamsine::Challenge::ChallengeTab openChallengeTabType)
            : AsyncListItemData(id), description(std::move(description)), openChallengeTabType(openChallengeTabType) {}

        const std::string description;
        const Tamsine::Challenge::ChallengeTab openChallengeTabType;
    };

    // Set by the template.
    Engine::ObjectRef<ExButton> openChallengeButton;
    Engine::ObjectRef<ExTmpText> descriptionText;

    // The shown row's tab, on a tap; nothing while the cell holds no row.
    Engine::Rx::Observable<Tamsine::Challenge::ChallengeTab> OpenChallengeObs() const { return openChallengeSubject; }

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The row shown; null while none is.
    const std::shared_ptr<Data>& CurrentData() const { return currentData; }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Data> currentData;
    Engine::CompositeDisposable buttons;
    bool created = false;
    Engine::Rx::Subject<Tamsine::Challenge::ChallengeTab> openChallengeSubject;
};

}  // namespace Tamsine::UI::Notification
