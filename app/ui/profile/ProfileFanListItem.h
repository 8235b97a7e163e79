/*
 * Declares the fan-club list cell, which is bound to a ProfileFanListItemData row and shows one of
 * three parts for its join status. The parts are filled in when the template is built, and binding
 * only toggles them.
 */
#pragma once

#include <memory>

#include "app/ui/profile/ProfileRows.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::Profile {

// The fan-club row: the join button, or the requested or joined mark.
class ProfileFanListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = ProfileFanListItemData;

    static constexpr const char* TemplatePath = "UI/Profile/ListItem/ProfileFanListItem";
    // Used both when the template is built and at each binding, so the two must stay in agreement;
    // the parts inside are placed for this height.
    static constexpr float RowHeight = 100;
    static constexpr const char* JoinText = "ファンクラブに参加";
    static constexpr const char* RequestedText = "参加申請中";
    static constexpr const char* JoinedText = "ファンクラブ参加中";

    // Set by the template.
    Engine::ObjectRef<ExButton> joinButton;
    Engine::ObjectRef<Engine::GameObject> requested;
    Engine::ObjectRef<Engine::GameObject> joined;

    ProfileFanListItem();
    ~ProfileFanListItem() override;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    Engine::Rx::Observable<Engine::Rx::Unit> OnJoinObs() const;

    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    void Show(pb::FanclubJoinStatus::Enum status);

    // The row bound last; null before the first binding, after data of another type and after
    // destruction.
    std::shared_ptr<Data> currentData;
    // Holds the status subscription of the current row only; emptied at each binding.
    Engine::CompositeDisposable bindDisposables;
    // Belongs to the cell, not the row: it is handed to SetRowHeight at every binding and is not
    // reset in between.
    bool laidOut = false;
};

}  // namespace Tamsine::UI::Profile
