// tradeprobe: the history tab and the history detail with its receipt.

#include "tools/tradeprobe/Probe.h"

#include "app/application/ApplicationOperator.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/ui/control/ExButton.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "app/ui/trade/TradeTargetContent.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Exceptions.h"
#include "tools/ToolSupport.h"

namespace TradeProbe {

// Carries out the history commands and prints history rows and the detail screen as single lines.
// RunHistory starts a load, taps a filter button or prints the rows that historyModel holds.
// OpenDetail looks up an entry with EntryOf, hands it to receiptModel, and opens the screen or
// reuses the open one; PrintDetail needs that screen open. Loads and receipts go to Start with
// lifetime's token, while opening the screen is waited for on the spot. Wrong words and missing
// entries are thrown as UsageError.
void Probe::RunHistory(const std::vector<std::string>& words) {
    if (words.size() < 2) throw UsageError{"history takes init, more, filter or print"};
    const std::string& what = words[1];
    const auto argumentsAre = [&](std::size_t count) {
        // `count` leaves out "history" and the subcommand: filter asks for 1, so three words are
        // expected.
        if (words.size() != count + 2) throw UsageError{Tools::ArgumentCountMessage("history " + what, count)};
    };
    if (what == "init" || what == "more") {
        argumentsAre(0);
        Start(historyModel->LoadTradeHistoryAsync(what == "init", lifetime.Token()));
    } else if (what == "filter") {
        argumentsAre(1);
        pb::GetTradeHistoryListRequest::FilterType type{};
        if (!pb::GetTradeHistoryListRequest::FilterType_Parse(words[2], &type))
            throw UsageError{"history filter takes ALL, LISTING, TRADE or NOT_RECEIVED: " + words[2]};
        // A name can be a valid enum value and still have no button in the view; the pointer then
        // stays null and the same error is given.
        Tamsine::UI::ExButton* button = nullptr;
        for (const auto& item : historyView->filterItems)
            if (item.filterType == type) button = item.button.Get();
        if (!button) throw UsageError{"history filter takes ALL, LISTING, TRADE or NOT_RECEIVED: " + words[2]};
        Tap(button, "filter button");
    } else if (what == "print") {
        argumentsAre(0);
        for (int i = 0; i < historyModel->DataList().Count(); ++i) {
            // Rows of another type and rows without a view model are skipped.
            const auto* row = dynamic_cast<const HistoryRow*>(historyModel->DataList()[i].get());
            if (row && row->viewModel) PrintHistoryRow(*row);
        }
    } else {
        throw UsageError{"history takes init, more, filter or print: " + what};
    }
}

// A null card and an empty mid both give "-", so the printed field is not left blank.
std::string Probe::MidOf(const Tamsine::Trade::TradeTopHistoryViewModel::UserCard& card) {
    return card && !card->Basic().Mid().empty() ? card->Basic().Mid() : std::string("-");
}

// Two numbers lead the line: the row's id, then the trade id, which is the one OpenDetail looks
// up.
void Probe::PrintHistoryRow(const HistoryRow& row) {
    const auto& entry = *row.viewModel;
    const auto& item = entry.ListShowItemMasterData();
    Print("hrow " + std::to_string(row.id) + " " + std::to_string(entry.tradeId) +
          " status=" + pb::TradeHistoryStatus::Enum_Name(entry.tradeStatus) +
          " receive=" + TextOfBool(entry.canReceive) +
          " item=" + (item && !item->ItemId().empty() ? item->ItemId() : std::string("-")) +
          " user=" + MidOf(entry.TradedUserProfileSummary()));
}

// The entry of that trade: a history row's, else the last trade's.
std::shared_ptr<const Tamsine::Trade::TradeTopHistoryViewModel> Probe::EntryOf(std::int64_t tradeId) const {
    for (int i = 0; i < historyModel->DataList().Count(); ++i) {
        const auto* row = dynamic_cast<const HistoryRow*>(historyModel->DataList()[i].get());
        if (row && row->viewModel && row->viewModel->tradeId == tradeId) return row->viewModel;
    }
    // The last trade may not be among the loaded rows. Its view model is converted anew on each
    // call, whereas a row's is shared.
    if (lastTradeHistory && lastTradeHistory->trade_id() == tradeId) return historyModel->ConvertViewModel(*lastTradeHistory);
    return nullptr;
}

void Probe::OpenDetail(std::int64_t tradeId) {
    const auto entry = EntryOf(tradeId);
    if (!entry) throw UsageError{"no history entry of trade " + std::to_string(tradeId) + " (history init, wait)"};
    // Comes before the screen is touched, because both SetViewModel below and a later receipt work
    // from receiptModel's current entry.
    receiptModel->InitViewModel(*entry);
    TradeHistoryView* screen = detailScreen.Get();
    if (!screen || screen->Closed()) {
        Engine::Task<TradeHistoryView*> opening = app->Layer()->AddFirstAsync<TradeHistoryView>(
            Tamsine::LayerType::Middle, Tamsine::SubLayerType::TradeHistoryView);
        // Frames are pumped until the task completes. The lambda's reference to `opening` holds
        // because the wait ends within this scope.
        pump.Until([&] { return opening.IsCompleted(); }, "the history detail did not open");
        screen = opening.Result();
        if (!screen) throw Engine::InvalidOperationException("the history detail did not open");
        detailScreen = screen;
        // Drops the subscription to a former, closed screen. Subscribing happens only for a newly
        // opened screen, so reusing one does not start two receipts for one press.
        detailStreams.Clear();
        screen->OnReceiveObservable()
            .Subscribe([this](Engine::Rx::Unit) { Start(ReportReceived(this, receiptModel->ReceiveAsync(lifetime.Token()))); })
            .AddTo(detailStreams);
    }
    // An open detail shows the new entry in place of the former.
    screen->SetViewModel(receiptModel->HistoryViewModel());
}

// The probe and the task are parameters, so the coroutine keeps its own copies of them across the
// await, after the subscribing lambda has returned. An empty result prints nothing.
Engine::Task<void> Probe::ReportReceived(Probe* self, Engine::Task<std::vector<Tamsine::UserItemChange>> receiving) {
    const std::vector<Tamsine::UserItemChange> changes = co_await receiving;
    if (!changes.empty()) self->Print("received " + ChangesText(changes));
}

void Probe::PrintDetail() {
    TradeHistoryView* screen = detailScreen.Get();
    if (!screen || screen->Closed()) throw UsageError{"the history detail is not open (detail TRADEID)"};
    // A label that is missing, hidden through itself or a parent, or empty prints as "-".
    const auto shownText = [](const Tamsine::UI::ExTmpText* label) {
        return label && label->gameObject()->activeInHierarchy() && !label->text().empty() ? OneLine(label->text())
                                                                                             : std::string("-");
    };
    const auto entry = receiptModel->HistoryViewModel();
    const auto* target = screen->targetContent.Get();
    // The user's visibility is read from the screen, but the mid printed below comes from the
    // model's entry, and only while the user block is shown.
    const bool userShown = target && target->userInfoRoot && target->userInfoRoot->activeInHierarchy();
    const bool receiveShown = screen->receiveButton && screen->receiveButton->gameObject()->activeInHierarchy();
    Print("detail title=" + shownText(screen->titleLabel.Get()) + " subtitle=" + shownText(screen->subTitleLabel.Get()) +
          " receive=" + (receiveShown ? "shown" : "hidden") +
          " user=" + (userShown && entry ? MidOf(entry->TradedUserProfile()) : std::string("-")) +
          " end=" + shownText(screen->endTimeLabel.Get()));
}

}  // namespace TradeProbe
