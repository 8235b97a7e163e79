// tradeprobe: the trading screen over a search row's listing.

#include "tools/tradeprobe/Probe.h"

#include "app/application/ApplicationOperator.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/ui/control/ExButton.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "app/ui/parts/CommonHeader.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "tools/ToolSupport.h"

namespace TradeProbe {

// The actions start and print come before the check for an open screen: start is what opens it,
// and print also works after the screen has closed, as long as the model still has a flow.
void Probe::RunTrading(const std::vector<std::string>& words) {
    if (words.size() < 2) throw UsageError{"trading takes start, select, next, back or print"};
    const std::string& what = words[1];
    const auto argumentsAre = [&](std::size_t count) {
        if (words.size() != count + 2) throw UsageError{Tools::ArgumentCountMessage("trading " + what, count)};
    };
    if (what == "start") {
        argumentsAre(1);
        StartTrading(ParseTradeId(words[2]));
        return;
    }
    if (what == "print") {
        argumentsAre(0);
        PrintTrading();
        return;
    }
    TradeTradingView* screen = tradingScreen.Get();
    if (!screen || screen->Closed()) throw UsageError{"the trading screen is not open (trading start TRADEID)"};
    if (what == "select") {
        argumentsAre(1);
        // As the item detail's choice of a wanted item.
        tradingModel->SelectItem(words[2]);
    } else if (what == "next") {
        argumentsAre(0);
        Tamsine::UI::ExButton* next = screen->nextButton.Get();
        // The confirm button stands in when the next button is missing or inactive. If neither can
        // be tapped, Tap throws the usage error.
        if (!next || !next->gameObject()->activeInHierarchy()) next = screen->confirmButton.Get();
        Tap(next, "next button");
    } else if (what == "back") {
        argumentsAre(0);
        Tamsine::UI::ExButton* back = screen->backButton.Get();
        // The header's back button is the fallback when the screen's own is missing or inactive.
        if ((!back || !back->gameObject()->activeInHierarchy()) && screen->header) back = screen->header->backButton.Get();
        Tap(back, "back button");
        RunUntilTradingClosed();
    } else {
        throw UsageError{"trading takes start, select, next, back or print: " + what};
    }
}

void Probe::StartTrading(std::int64_t tradeId) {
    // A flow whose screen is open ignores another row until it closes.
    if (TradeTradingView* open = tradingScreen.Get(); open && !open->Closed()) return;
    // The first row with the trade ID wins. The pointer leads into the model's list, so it is used
    // up by InitViewModel before any frame runs, since a load ending in a frame could change the
    // rows.
    const SearchRow* found = nullptr;
    for (int i = 0; i < model->DataList().Count() && !found; ++i) {
        const auto* row = dynamic_cast<const SearchRow*>(model->DataList()[i].get());
        if (row && row->viewModel && row->viewModel->tradeId == tradeId) found = row;
    }
    if (!found) throw UsageError{"no search row of trade " + std::to_string(tradeId) + " (search init, wait)"};
    tradingModel->InitViewModel(*found->viewModel, commonInfo->TradeFee());
    Engine::Task<TradeTradingView*> opening = app->Layer()->AddFirstAsync<TradeTradingView>(
        Tamsine::LayerType::Middle, Tamsine::SubLayerType::TradeTradingView);
    pump.Until([&] { return opening.IsCompleted(); }, "the trading screen did not open");
    TradeTradingView* screen = opening.Result();
    if (!screen) throw Engine::InvalidOperationException("the trading screen did not open");
    tradingScreen = screen;
    tradingStreams.Clear();
    // This view model comes from the InitViewModel call above, so the flow has to be set up before
    // the screen is bound to it.
    screen->SetViewModel(tradingModel->TradingViewModel(), !commonInfo->IsTradeRestricted(), RestrictDay());
    Tamsine::Trade::TradeTradingModel* trading = tradingModel.get();
    screen->UnselectItemObservable()
        .Subscribe([trading](const std::string& itemId) { trading->SelectItem(itemId); })
        .AddTo(tradingStreams);
    // The step may need a server call, so its task is wrapped in ReportGot and given to Start; the
    // tap returns without waiting for the outcome.
    screen->OnNextObservable()
        .Subscribe([this](Engine::Rx::Unit) { Start(ReportGot(this, tradingModel->IncreaseTradeStepAsync(lifetime.Token()))); })
        .AddTo(tradingStreams);
    screen->OnBackObservable()
        .Subscribe([this](Engine::Rx::Unit) {
            // The model steps back first, because CloseTradingIfEnded judges by the step then
            // reached.
            tradingModel->DecreaseTradeStep();
            CloseTradingIfEnded();
        })
        .AddTo(tradingStreams);
}

// The task is taken by value so that it lives in the coroutine for as long as it is awaited; the
// probe behind self must outlive it. An empty result means no items changed, as after a mere step
// forward, so nothing is printed and the screen stays.
Engine::Task<void> Probe::ReportGot(Probe* self, Engine::Task<std::vector<Tamsine::UserItemChange>> trading) {
    const std::vector<Tamsine::UserItemChange> changes = co_await trading;
    if (changes.empty()) co_return;
    self->Print("trading got " + ChangesText(changes));
    self->CloseTradingIfEnded();
}

// The screen goes once the flow has left its steps: backed out of, or the trade made.
void Probe::CloseTradingIfEnded() {
    // A missing flow counts as ended. The close is only started here, since this also runs inside
    // the back handler, whose subscription must not be cleared under it; RunUntilTradingClosed
    // finishes the job.
    const auto flow = tradingModel->TradingViewModel();
    if (flow && tradingModel->IsProgressing()) return;
    if (TradeTradingView* screen = tradingScreen.Get(); screen && !screen->Closed()) {
        tradingClosing = true;
        screen->Close(false);
    }
}

void Probe::RunUntilTradingClosed() {
    // A back that stays within the steps starts no close, and then there is nothing to wait for.
    if (!tradingClosing) return;
    pump.Until([this] {
        TradeTradingView* screen = tradingScreen.Get();
        return !screen || screen->Closed();
    }, "the trading screen did not close");
    // The flag, the subscriptions and the reference are reset only after the screen has closed, so
    // its handlers stay connected until then.
    tradingClosing = false;
    tradingStreams.Clear();
    tradingScreen = nullptr;
}

void Probe::PrintTrading() {
    if (!tradingModel->TradingViewModel()) throw UsageError{"no trading flow (trading start TRADEID)"};
    Print(TradingLine(*tradingModel, tradingScreen.Get()));
}

// Takes a null or closed screen as well: the step and the selection come from the model, and next
// is then disabled. It is enabled only while the flow is in progress and at least one of the two
// buttons is both active and interactable. With nothing selected, the line has "selected=-".
std::string TradingLine(const Tamsine::Trade::TradeTradingModel& trading, TradeTradingView* screen) {
    const auto flow = trading.TradingViewModel();
    if (!flow) return "trading step=None";
    const bool open = screen && !screen->Closed();
    bool enabled = false;
    if (open && trading.IsProgressing())
        for (Tamsine::UI::ExButton* button : {screen->nextButton.Get(), screen->confirmButton.Get()})
            if (button && button->gameObject()->activeInHierarchy() && button->IsInteractable()) enabled = true;
    const std::string& selected = flow->SelectedItemId().Value();
    return "trading step=" + Engine::Enums::ToString(flow->TradeStep().Value()) +
           " selected=" + (selected.empty() ? std::string("-") : selected) + " next=" + (enabled ? "enabled" : "disabled");
}

}  // namespace TradeProbe
