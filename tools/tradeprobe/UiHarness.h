#pragma once

// tradeprobe --ui: the trade presenter over the trade bundle and the app's layer facade, with the
// reward and item-get layers, as the home scene runs it. A recorder stands in for the home scene's
// handling of the presenter's five streams: it prints each request and keeps the last of each, so
// that the script answers them (pick, chooseuser, detailfooter). Screens, dialogs, toasts and
// layers are printed as they open and close.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/trade/TradePresenter.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class AbstractSubLayer;
class ApplicationOperator;
namespace Trade {
class TradeModel;
}
namespace UI {
class ExButton;
}
}  // namespace Tamsine

namespace TradeProbe {

class UiHarness {
public:
    using Print = std::function<void(const std::string&)>;
    using Frame = std::function<void()>;

    // `print` writes a line as it is; `frame` runs one frame.
    UiHarness(Tamsine::ApplicationOperator& app, Print print, Frame frame);
    ~UiHarness();
    UiHarness(const UiHarness&) = delete;
    UiHarness& operator=(const UiHarness&) = delete;

    // Runs a command of the harness; false when it is none of them.
    bool Run(const std::vector<std::string>& words);
    // The screens, dialogs, toasts and layers that opened or closed since the last frame.
    void AfterFrame();
    // A job the harness started is still running, a trade model loads, or a reward or item-get
    // layer plays.
    bool Busy();

    static const char* Commands();

private:
    using TabType = Tamsine::Trade::TradePresenter::TabType;

    static TabType TabOf(const std::string& name);
    static const char* NameOf(TabType tab);
    void Start(Engine::Task<void> task);
    void Press(const std::string& what);
    void AnswerDialog(const std::string& answer);
    void TapSearchRow(int index);
    void TapHistoryRow(int index);
    void TapCardCancel(std::int64_t tradeId);
    void TapWanted(const std::string& itemId);
    void TapTarget(const std::string& type);
    void Pick(const std::string& itemId);
    void ChooseUser(const std::string& mid);
    void PressDetailFooter();
    void PrintState();
    // The trade screen on top (the last opened of the top, filter, listing, trading and history
    // screens still open), or null.
    Tamsine::AbstractSubLayer* TopTradeScreen();
    void WatchScreens();
    void WatchLayer(Tamsine::AbstractSubLayer& screen);

    Tamsine::ApplicationOperator& app;
    Print print;
    Frame frame;
    std::unique_ptr<Tamsine::Trade::TradeModel> model;
    std::unique_ptr<Tamsine::Trade::TradePresenter> presenter;
    std::vector<Engine::Task<void>> running;
    Engine::CompositeDisposable streams;
    // The last request of each stream the script answers.
    std::optional<Tamsine::Trade::TradePresenter::OpenInventoryData> lastInventory;
    std::optional<Tamsine::Trade::TradePresenter::OpenItemDetailData> lastItemDetail;
    Tamsine::Trade::TradePresenter::OnSelectUser lastUserList;
    // The screens seen open at the last frame, by object id, with their kind names.
    std::map<int, std::string> shownScreens;
    // Item-get layers whose item was printed, by object id.
    std::map<int, bool> itemGetPrinted;
    Engine::CompositeDisposable layerStreams;
};

}  // namespace TradeProbe
