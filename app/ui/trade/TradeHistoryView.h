#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/trade/IReadOnlyTradeHistoryViewModel.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine::UI {

class CommonHeader;
class ExButton;
class ExTmpText;
class TradeListedItemContent;
class TradeTargetContent;
class TradeWishItemContent;

// One history entry: how the trade ended, the items, the counterpart, and the button that
// receives what waits. It shows an entry and emits the user's taps; the history model receives.
class TradeHistoryView final : public AbstractSubLayer {
public:
    static constexpr const char* HeaderText = "トレード履歴";
    static constexpr const char* CompletedText = "トレード成立";
    static constexpr const char* CanceledText = "出品キャンセル";
    static constexpr const char* ExpiredText = "出品期限切れ";
    static constexpr const char* ReturnText = "アイテムとダイヤを返却します";
    static constexpr const char* TradedUserTitle = "トレードしたユーザー";
    static constexpr const char* ListedItemTitle = "出品アイテム";
    static constexpr const char* WantedItemsTitle = "ほしいアイテム";
    static constexpr const char* GivenItemTitle = "送るアイテム";

    // Set by the template.
    Engine::ObjectRef<CommonHeader> header;
    Engine::ObjectRef<ExTmpText> titleLabel;
    Engine::ObjectRef<ExTmpText> subTitleLabel;
    Engine::ObjectRef<ExTmpText> endTimeLabel;
    PaletteColorProperty successColor;
    PaletteColorProperty failureColor;
    PaletteColorProperty failureSubTitleColor;
    Engine::ObjectRef<TradeListedItemContent> listedItemContent;
    Engine::ObjectRef<TradeWishItemContent> wishItemContent;
    Engine::ObjectRef<TradeTargetContent> targetContent;
    Engine::ObjectRef<ExButton> receiveButton;

    TradeHistoryView();
    ~TradeHistoryView() override;

    Engine::Rx::Observable<Engine::Rx::Unit> OnReceiveObservable() const { return receiveSubject; }
    // The id of a tapped tile: the listed item or a wanted one.
    Engine::Rx::Observable<std::string> OpenItemDetailObservable() const { return itemDetailSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenProfileObservable() const { return profileSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenDmObservable() const { return dmSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnBackObservable() const { return backSubject; }

    // Shows the entry until the next call or the close.
    void SetViewModel(std::shared_ptr<const Trade::IReadOnlyTradeHistoryViewModel> viewModel);

    static std::string StatusText(pb::TradeHistoryStatus::Enum status);
    // Server milliseconds as local "yyyy/M/d HH:mm".
    static std::string EndTimeText(std::int64_t tradeEndTime);

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnBack(BackReason reason) override;
    void OnDestroy() override;

private:
    std::shared_ptr<const Trade::IReadOnlyTradeHistoryViewModel> viewModel;
    Engine::CompositeDisposable bindings;
    Engine::CompositeDisposable lifetime;
    Engine::Rx::Subject<Engine::Rx::Unit> receiveSubject;
    Engine::Rx::Subject<std::string> itemDetailSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> profileSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> dmSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
};

}  // namespace Tamsine::UI
