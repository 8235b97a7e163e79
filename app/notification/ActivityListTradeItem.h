#pragma once

#include <cstdint>
#include <memory>
#include <string>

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

// The activity list's trade notice: an offer made to the user, a completed or an expired trade. A
// tap on an offer opens the trade search, on the others the trade history.
class ActivityListTradeItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    enum class ActivityType : std::int32_t { ForMe = 0, Completed = 1, Expired = 2 };

    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, ActivityType activityType) : AsyncListItemData(id), activityType(activityType) {}
        const ActivityType activityType;
    };

    static constexpr const char* ForMeText = "あなたへのトレードが届いています";
    static constexpr const char* CompletedText = "トレードが成立しました";
    static constexpr const char* ExpiredText = "トレードの出品期限が切れました";

    // Set by the template.
    Engine::ObjectRef<ExButton> openTradeButton;
    Engine::ObjectRef<ExTmpText> titleText;

    // A tap on an offer made to the user.
    Engine::Rx::Observable<Engine::Rx::Unit> OpenTradeSearchObs() const { return openTradeSearchSubject; }
    // A tap on a completed or expired trade.
    Engine::Rx::Observable<Engine::Rx::Unit> OpenTradeHistoryObs() const { return openTradeHistorySubject; }

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override {}
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The row shown; null while none is.
    const std::shared_ptr<Data>& CurrentData() const { return currentData; }
    // The title of that kind of notice; empty for a kind it does not know.
    static std::string TitleOf(ActivityType type);

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Data> currentData;
    // The button's one listener, for the shown row's kind.
    Engine::SerialDisposable tapListener;
    Engine::Rx::Subject<Engine::Rx::Unit> openTradeSearchSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openTradeHistorySubject;
};

}  // namespace Tamsine::UI::Notification
