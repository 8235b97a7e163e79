#pragma once

// tradeprobe: the probe's state and commands. The commands of each screen live in their own
// file: the search tab and its filter screen (SearchCommands.cpp), listing and the own listings
// (ListingCommands.cpp), trading (TradingCommands.cpp), the history and its detail
// (HistoryCommands.cpp); the set-up, the frames and the printing in Probe.cpp.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config/ApplicationConfiguration.h"
#include "app/trade/TradeCommonInfo.h"
#include "app/trade/TradeDefine.h"
#include "app/trade/TradeHistoryModel.h"
#include "app/trade/TradeListingModel.h"
#include "app/trade/TradeTopHistoryModel.h"
#include "app/trade/TradeTopHistoryViewModel.h"
#include "app/trade/TradeTopListingModel.h"
#include "app/trade/TradeTopSearchModel.h"
#include "app/trade/TradeTopSearchViewModel.h"
#include "app/trade/TradeTradingModel.h"
#include "app/ui/trade/TradeFilterView.h"
#include "app/ui/trade/TradeHistoryView.h"
#include "app/ui/trade/TradeListingView.h"
#include "app/ui/trade/TradeTopHistoryListItem.h"
#include "app/ui/trade/TradeTopHistoryView.h"
#include "app/ui/trade/TradeTopListingView.h"
#include "app/ui/trade/TradeTopSearchListItem.h"
#include "app/ui/trade/TradeTopSearchTabBinder.h"
#include "app/ui/trade/TradeTopSearchView.h"
#include "app/ui/trade/TradeTradingView.h"
#include "app/ui/trade/TradeWishItemContent.h"
#include "app/user/UserItemData.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "proto/trade.pb.h"
#include "tools/LoopbackFrames.h"
#include "tools/ProbeCalls.h"
#include "tools/ProbeScreens.h"
#include "tools/SeededProbe.h"
#include "tools/UnaryCallCounter.h"

namespace Brivel::Net {
class IGrpcClient;
}
namespace Tamsine {
class ApplicationOperator;
namespace UI {
class ExButton;
}
}  // namespace Tamsine

namespace TradeProbe {

using Tamsine::Trade::TradeDefine;
using Tamsine::Trade::TradeFilterType;
using Tamsine::Trade::TradeTopSearchModel;
using Tamsine::UI::TradeFilterView;
using SearchRow = Tamsine::UI::TradeTopSearchListItem::Data;
using HistoryRow = Tamsine::UI::TradeTopHistoryListItem::Data;
using Tamsine::UI::TradeHistoryView;
using Tamsine::UI::TradeListingView;
using Tamsine::UI::TradeTradingView;

// A bad line of the script: printed on stderr, exit 2.
struct UsageError {
    std::string message;
};

struct Arguments : Tools::SeededProbeArguments {
    // The trade presenter over the trade bundle instead of the screens on their own models.
    bool ui = false;
};

class UiHarness;

// A text on one line: each line break becomes a backslash and an n.
using Tools::OneLine;
const char* TextOfBool(bool value);
// The text without its rich-text tags ("<color=#RRGGBB>…</color>").
std::string WithoutTags(const std::string& text);
// The label of the trade text table KIND for CODE (a number or its name).
std::string LabelOf(const std::string& kind, const std::string& code);
// A tap on the button as the event system delivers it; the probe is no user mashing buttons, so
// the app's guard against a second tap within 300 ms is lifted first.
void Tap(Tamsine::UI::ExButton* button, const char* what);
// The calls whose requests the probe prints: the trade service's.
bool IsTradeCall(const std::string& method);
// The line of `listing print` and of `trading print` for a flow and its screen (null when none).
std::string ListingLine(const Tamsine::Trade::TradeListingModel& listing, TradeListingView* screen);
std::string TradingLine(const Tamsine::Trade::TradeTradingModel& trading, TradeTradingView* screen);

class Probe {
public:
    explicit Probe(const Arguments& arguments);
    ~Probe();
    void Run(const std::vector<std::string>& words);

private:
    void SignIn(const std::string& uid);
    std::shared_ptr<Brivel::Net::IGrpcClient> Client() const;
    // The trade information as the trade screens read it when they open.
    std::unique_ptr<Tamsine::Trade::TradeCommonInfo> LoadInfo();
    void PrintInfo(const Tamsine::Trade::IReadOnlyTradeCommonInfo& info);
    void BuildModel();
    void BuildScreens();
    void Start(Engine::Task<void> task);
    bool TradeCallsPending();
    // Quiet for two frames running: the tab asks for its next page the frame after a page is in.
    void Wait();
    static std::int64_t ParseTradeId(const std::string& text);
    // The account age in days from which trading opens, as the settings' record holds it; 0
    // without a record (the settings' own default is for gifts).
    int RestrictDay() const;
    static std::string ChangesText(const std::vector<Tamsine::UserItemChange>& changes);
    void Print(const std::string& line);
    // The trade calls the server received since the last line, each once its request has come.
    void CatchUp();
    void AfterFrame();

    // ---- the search tab and the filter screen
    void RunFilter(const std::vector<std::string>& words);
    void OpenFilter();
    void CloseFilter();
    // Frames until a close started has ended (a tap on the disabled search button starts none).
    void RunUntilClosed();
    void PrintState();
    // The list's cell that shows the row at the index, if it is made.
    Tamsine::UI::TradeTopSearchListItem* CellAt(int index) const;
    void PrintRow(const SearchRow& row, const Tamsine::UI::TradeTopSearchListItem* cell);
    // ID:MARKS per wanted item, as a row of small tiles shows them.
    std::string WantedMarks(const Tamsine::Trade::TradeTopSearchViewModel& listing);

    // ---- listing an own item and the own listings
    void RunListing(const std::vector<std::string>& words);
    void StartListing();
    // The screen goes once the flow has left its steps: backed out of, or the item listed.
    void CloseListingIfEnded();
    void PrintListing();
    void RunMyList(const std::vector<std::string>& words);
    void PrintMyList();
    static Engine::Task<void> ReportReturned(Probe* self, Engine::Task<std::vector<Tamsine::UserItemChange>> cancelling);

    // ---- taking another user's listing
    void RunTrading(const std::vector<std::string>& words);
    void StartTrading(std::int64_t tradeId);
    static Engine::Task<void> ReportGot(Probe* self, Engine::Task<std::vector<Tamsine::UserItemChange>> trading);
    // The screen goes once the flow has left its steps: backed out of, or the trade made.
    void CloseTradingIfEnded();
    void RunUntilTradingClosed();
    void PrintTrading();

    // ---- the history tab and an entry's detail
    void RunHistory(const std::vector<std::string>& words);
    static std::string MidOf(const Tamsine::Trade::TradeTopHistoryViewModel::UserCard& card);
    void PrintHistoryRow(const HistoryRow& row);
    // The entry of that trade: a history row's, else the last trade's.
    std::shared_ptr<const Tamsine::Trade::TradeTopHistoryViewModel> EntryOf(std::int64_t tradeId) const;
    void OpenDetail(std::int64_t tradeId);
    static Engine::Task<void> ReportReceived(Probe* self, Engine::Task<std::vector<Tamsine::UserItemChange>> receiving);
    void PrintDetail();

    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    std::shared_ptr<LocalServer::ManualServerClock> serverClock;
    std::unique_ptr<LocalServer::Server> server;
    Tools::UnaryCallCounter unaryCalls;
    // The harness's screen lines before the trade calls they caused.
    Tools::LoopbackFrames pump{clock, unaryCalls, serverClock, [this] { AfterFrame(); }};
    Tamsine::ApplicationConfiguration configuration;
    Engine::ObjectRef<Engine::GameObject> root;
    std::unique_ptr<Tamsine::ApplicationOperator> app;
    Engine::CancellationTokenSource lifetime;
    std::unique_ptr<Tamsine::Trade::TradeCommonInfo> commonInfo;
    std::unique_ptr<TradeTopSearchModel> model;
    std::vector<Engine::Task<void>> running;
    Engine::ObjectRef<TradeFilterView> filterScreen;
    Engine::CompositeDisposable filterStreams;
    bool closing = false;
    std::unique_ptr<Tamsine::Trade::TradeTopListingModel> myListModel;
    std::unique_ptr<Tamsine::Trade::TradeListingModel> listingModel;
    Engine::ObjectRef<TradeListingView> listingScreen;
    Engine::CompositeDisposable listingStreams;
    std::unique_ptr<Tamsine::Trade::TradeTradingModel> tradingModel;
    Engine::ObjectRef<TradeTradingView> tradingScreen;
    Engine::CompositeDisposable tradingStreams;
    bool tradingClosing = false;
    std::optional<pb::TradeHistoryInfo> lastTradeHistory;
    std::unique_ptr<Tamsine::Trade::TradeTopHistoryModel> historyModel;
    std::unique_ptr<Tamsine::Trade::TradeHistoryModel> receiptModel;
    Engine::ObjectRef<TradeHistoryView> detailScreen;
    Engine::CompositeDisposable detailStreams;
    Engine::CompositeDisposable modelStreams;
    Engine::ObjectRef<Tamsine::UI::TradeWishItemContent> wantedBlock;
    Engine::ObjectRef<Tamsine::UI::TradeTopSearchView> searchView;
    Engine::ObjectRef<Tamsine::UI::TradeTopListingView> myListView;
    Engine::ObjectRef<Tamsine::UI::TradeTopHistoryView> historyView;
    std::unique_ptr<Tamsine::UI::TradeTopSearchTabBinder> searchBinder;
    std::size_t callsSeen = 0;
    bool scriptStarted = false;
    Tools::SentCallCursor requestWait;
    std::unique_ptr<UiHarness> ui;
};

}  // namespace TradeProbe
