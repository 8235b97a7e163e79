// tradeprobe: the set-up over the seeded server, the commands' dispatch, the frames and the lines
// printed with the trade calls the server received.

#include <google/protobuf/empty.pb.h>
#include <google/protobuf/util/json_util.h>
#include <iostream>
#include <stdexcept>

#include "tools/tradeprobe/Probe.h"
#include "tools/tradeprobe/UiHarness.h"

#include "app/application/ApplicationOperator.h"
#include "app/define/LayerType.h"
#include "app/master/IItemMaster.h"
#include "app/master/MasterHandler.h"
#include "app/master/SettingRepository.h"
#include "app/network/INetwork.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeTopListingViewModel.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "app/user/UserModel.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/Template.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"
#include "localserver/SeedFile.h"
#include "localserver/TradeStore.h"
#include "tools/LoopbackApplication.h"
#include "tools/LoopbackConfiguration.h"
#include "tools/ToolSupport.h"
#include "tools/ToolTime.h"

namespace TradeProbe {

namespace {

// Wait's error text spells these limits out as "10 s" and "60 s", so a change here needs the same
// change there: 600 / 60 = 10 and 3600 / 60 = 60.
constexpr int WaitFrameLimit = 600;     // 10 s of 1/60 s frames
constexpr int UiWaitFrameLimit = 3600;  // 60 s

}  // namespace

// Both clocks start from the same nowMilliseconds, so the app and the server agree on the time.
// The steps build on each other: the app needs the server's configuration, sign-in needs the app,
// and the trade information needs a signed-in client. BuildScreens comes after BuildModel because
// its views are bound to the models.
Probe::Probe(const Arguments& arguments)
    : clock(Tools::WallTicksOfUnixMilliseconds(arguments.nowMilliseconds)),
      serverClock(std::make_shared<LocalServer::ManualServerClock>(arguments.nowMilliseconds)) {
    std::vector<std::string> uids;
    try {
        // The callback puts the trades of the data file into the server as part of its start. The
        // seeded accounts come back in uids.
        server = Tools::StartSeededServer(arguments, serverClock, [&](LocalServer::Server& started) {
            LocalServer::TradeStore::InstallFile(started.trades(), arguments.dataFile);
        }, uids);
    } catch (const std::runtime_error& error) {
        // A runtime_error from the start, such as one about a seed file, is turned into a
        // UsageError, so the caller handles it like a wrong command line.
        throw UsageError{error.what()};
    }

    configuration = Tools::LoopbackConfiguration(*server);
    app = Tools::StartApplication(root, configuration, unaryCalls);
    // The first of the seeded accounts is the one the commands act for.
    SignIn(uids.front());
    commonInfo = LoadInfo();
    // With the harness neither the models nor the screens are built, and their pointers stay null.
    // Run, TradeCallsPending and the destructor each allow for that.
    if (arguments.ui) {
        // The harness prints as things happen; the trade calls it causes follow its lines.
        ui = std::make_unique<UiHarness>(
            *app, [](const std::string& line) { std::cout << line << '\n'; }, [this] { pump.Frame(); });
    } else {
        BuildModel();
        BuildScreens();
    }
    pump.Settle();
    // The set-up's calls are not the script's.
    callsSeen = server->rpcScript().Calls().size();
    // CatchUp prints nothing until this is set. It comes after callsSeen has been moved past the
    // set-up's calls, since otherwise those calls would be printed as the script's.
    scriptStarted = true;
}

// Tears down from the outside in: screens, their streams, models, views, app and at last the
// server. The models hold pointers into the app's user and master data, so they are disposed while
// the app still exists.
Probe::~Probe() {
    // The presenter first: its screens close while the app still stands.
    ui.reset();
    // The tasks still running end quietly: the cancelled token drops their pages, and the
    // flows' streams are off first, so a call cut short reports nothing.
    modelStreams.Dispose();
    if (!lifetime.IsCancellationRequested()) lifetime.Cancel();
    // Screens may never have been opened or may be gone already, so each is fetched and tested
    // first. It is disposed before its streams and before the model those streams call into.
    if (TradeFilterView* screen = filterScreen.Get()) screen->Dispose();
    filterStreams.Dispose();
    if (TradeListingView* screen = listingScreen.Get()) screen->Dispose();
    listingStreams.Dispose();
    if (listingModel) listingModel->Dispose();
    if (myListModel) myListModel->Dispose();
    if (TradeTradingView* screen = tradingScreen.Get()) screen->Dispose();
    tradingStreams.Dispose();
    if (TradeHistoryView* screen = detailScreen.Get()) screen->Dispose();
    detailStreams.Dispose();
    modelStreams.Dispose();
    if (tradingModel) tradingModel->Dispose();
    if (historyModel) historyModel->Dispose();
    if (receiptModel) receiptModel->Dispose();
    if (wantedBlock) Engine::Object::Destroy(wantedBlock->gameObject());
    // The binder was given plain pointers to the search view and the model, so it has to go before
    // either of them.
    searchBinder.reset();
    if (searchView) Engine::Object::Destroy(searchView->gameObject());
    if (myListView) Engine::Object::Destroy(myListView->gameObject());
    if (historyView) Engine::Object::Destroy(historyView->gameObject());
    if (model) model->Dispose();
    app->Dispose();
    app.reset();
    model.reset();
    // The server outlives the app, so whatever the app still does while it is being disposed finds
    // its peer there.
    server->Shutdown();
}

// words must hold at least the command's name. Many commands only start a task or tap a button and
// return at once; a wait command then runs the frames that finish the work. The closing CatchUp
// prints the trade calls that are already in.
void Probe::Run(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    // The count leaves out the command itself: "search init" has two words and passes
    // argumentsAre(1).
    const auto argumentsAre = [&](std::size_t count) {
        if (words.size() != count + 1) throw UsageError{Tools::ArgumentCountMessage(command, count)};
    };
    // With --ui the harness takes every command but these; the Trade II screens are not built.
    if (ui && command != "wait" && command != "info" && command != "label" && command != "wallet" && command != "possess") {
        // Calls that came in before the command are printed first, so they don't appear to be
        // caused by it. The second CatchUp adds those that the harness set off.
        CatchUp();
        if (!ui->Run(words)) throw UsageError{"not a command with --ui: " + command + " (see --help)"};
        CatchUp();
        return;
    }
    if (command == "info") {
        argumentsAre(0);
        // Asks the server again and replaces the stored information. StartListing and the listings
        // tab read commonInfo when they need it, so the new values count from their next use.
        commonInfo = LoadInfo();
        PrintInfo(*commonInfo);
    } else if (command == "label") {
        argumentsAre(2);
        const std::string text = LabelOf(words[1], words[2]);
        Print("label " + (text.empty() ? std::string("-") : OneLine(text)));
    } else if (command == "search") {
        argumentsAre(1);
        if (words[1] != "init" && words[1] != "more") throw UsageError{"search takes init or more: " + words[1]};
        // The comparison is the first-page flag: init passes true, more passes false. The call
        // only queues the load, and the rows arrive while later frames run.
        Start(model->LoadSearchAsync(words[1] == "init", lifetime.Token()));
    } else if (command == "wait") {
        argumentsAre(0);
        Wait();
    } else if (command == "switch") {
        argumentsAre(0);
        // The tab's binder flips the switch and starts the reload, as the presenter does.
        Tap(searchView->onlyCanTradeButton.Get(), "only-can-trade switch");
    } else if (command == "filter") {
        RunFilter(words);
    } else if (command == "print") {
        argumentsAre(0);
        PrintState();
    } else if (command == "wallet") {
        argumentsAre(0);
        auto& wallet = app->UserModel()->WalletEntity;
        Print("wallet " + wallet.PaidPrimaryCoin().Value().ToString() + " " + wallet.FreePrimaryCoin().Value().ToString());
    } else if (command == "possess") {
        argumentsAre(1);
        Print("possess " + words[1] + " " + std::to_string(app->UserModel()->InventoryEntity.PossessCount(words[1])));
    } else if (command == "listing") {
        RunListing(words);
    } else if (command == "mylist") {
        RunMyList(words);
    } else if (command == "trading") {
        RunTrading(words);
    } else if (command == "history") {
        RunHistory(words);
    } else if (command == "detail") {
        argumentsAre(1);
        // "print" is tested before the word is read as a trade id, which ParseTradeId would
        // refuse.
        if (words[1] == "print")
            PrintDetail();
        else
            OpenDetail(ParseTradeId(words[1]));
    } else if (command == "receive") {
        argumentsAre(0);
        TradeHistoryView* screen = detailScreen.Get();
        if (!screen || screen->Closed()) throw UsageError{"the history detail is not open (detail TRADEID)"};
        Tap(screen->receiveButton.Get(), "receive button");
    } else {
        throw UsageError{"not a command: " + command + " (see --help)"};
    }
    CatchUp();
}

// The helper is handed a way to wait: each time it needs a condition to hold, the pump runs frames
// until it does.
void Probe::SignIn(const std::string& uid) {
    Tools::SignInSeededAccount(*app, uid, [this](const std::function<bool()>& done) { pump.Until(done); });
}

// Null while there is no app or no network, so callers have to test it. The models are given a
// function that calls this, not the client itself, and so ask for the client anew when they need
// it.
std::shared_ptr<Brivel::Net::IGrpcClient> Probe::Client() const {
    Tamsine::INetwork* network = app ? app->Network() : nullptr;
    return network ? network->Client() : nullptr;
}

// The trade information as the trade screens read it when they open.
std::unique_ptr<Tamsine::Trade::TradeCommonInfo> Probe::LoadInfo() {
    const auto client = Client();
    if (!client) throw Engine::InvalidOperationException("the app has no RPC client");
    Engine::Task<Brivel::Net::RpcResult<pb::GetTradeInfoResponse>> asking = client->TradeService().GetTradeInfoAsync(
        google::protobuf::Empty(), std::make_shared<const Brivel::Net::RequestArgs>(lifetime.Token()));
    // The reply needs frames to arrive, so this blocks by running the pump. It suits the set-up
    // and the info command, which use the result on the next line.
    pump.Until([&] { return asking.IsCompleted(); });
    const auto result = asking.Result();
    // An error and a missing reply both end here. The message carries the error's text if there is
    // one and "no reply" if not.
    if (result.HasError() || !result.Result)
        throw Engine::InvalidOperationException("the trade information did not come: " +
                                                (result.Error ? result.Error->Message() : std::string("no reply")));
    return std::make_unique<Tamsine::Trade::TradeCommonInfo>(*result.Result);
}

void Probe::PrintInfo(const Tamsine::Trade::IReadOnlyTradeCommonInfo& info) {
    Print("info listingfee=" + std::to_string(info.ListingFee()) + " tradefee=" + std::to_string(info.TradeFee()) +
          " range=" + std::to_string(info.TradeOkSearchRange()) + " restricted=" + TextOfBool(info.IsTradeRestricted()) +
          " history=" + std::to_string(info.HistoryExpireDays()) + " limit=" + std::to_string(info.ListingLimit()) +
          " term=" + std::to_string(info.ListingTermDay()) +
          " privateterm=" + std::to_string(info.PrivateListingTermDay()) +
          " notreceived=" + std::to_string(info.NotReceivedTradeCount().Value()) +
          " listing=" + std::to_string(info.ListingCount().Value()));
}

// All the models share the signed-in user's entities, so a change that one makes to the inventory,
// say, is there for the others. The subscriptions turn the models' events into printed lines. They
// are all kept in modelStreams, which the destructor disposes ahead of the models.
void Probe::BuildModel() {
    auto& user = *app->UserModel();
    // The user's own profile may be absent. The avatar pointer given to the models is then null.
    const auto* own = user.ProfileEntity.MyselfClientUserModel();
    model = std::make_unique<TradeTopSearchModel>([this] { return Client(); }, &app->Master()->Item(),
                                                  &user.InventoryEntity, &user.AccountEntity, &user.FollowEntity,
                                                  &user.WishEntity, &user.UserFanEntity,
                                                  own ? &own->Basic().Avatar() : nullptr);
    const auto getClient = [this] { return Client(); };
    listingModel = std::make_unique<Tamsine::Trade::TradeListingModel>(&app->Master()->Item(), getClient,
                                                                       &user.InventoryEntity, &user.WalletEntity,
                                                                       own ? &own->Basic().Avatar() : nullptr);
    myListModel = std::make_unique<Tamsine::Trade::TradeTopListingModel>(
        getClient, &app->Master()->Item(), &user.InventoryEntity, &user.WalletEntity, &user.AccountEntity,
        &user.FollowEntity, &user.UserFanEntity, own ? &own->Basic().Avatar() : nullptr);
    myListModel->CancelErrorObservable()
        .Subscribe([this](pb::CancelTradeResponse::ResultType code) {
            Print(std::string("mylist error ") + pb::CancelTradeResponse::ResultType_Name(code));
        })
        .AddTo(modelStreams);
    // historyModel prints a line of the same form further down, so "listingcount" alone does not
    // tell which model reported it. The same goes for "notreceived", which comes from historyModel
    // and receiptModel.
    myListModel->ListingCountObservable()
        .Subscribe([this](int count) { Print("listingcount " + std::to_string(count)); })
        .AddTo(modelStreams);
    listingModel->ListingErrorObservable()
        .Subscribe([this](pb::ListingResponse::ResultType code) {
            Print(std::string("listing error ") + pb::ListingResponse::ResultType_Name(code));
        })
        .AddTo(modelStreams);
    listingModel->OnLackCoinObservable().Subscribe([this](Engine::Rx::Unit) { Print("listing lackcoin"); }).AddTo(modelStreams);
    // Reports the listing first and then closes the screen, so "listing done" stands above
    // whatever the closing prints. The back button is not involved on this path, which is why the
    // check is made here as well.
    listingModel->OnListingObservable()
        .Subscribe([this](Engine::Rx::Unit) {
            Print("listing done");
            CloseListingIfEnded();
        })
        .AddTo(modelStreams);
    tradingModel = std::make_unique<Tamsine::Trade::TradeTradingModel>(getClient, &app->Master()->Item(),
                                                                       &user.InventoryEntity, &user.WalletEntity);
    historyModel = std::make_unique<Tamsine::Trade::TradeTopHistoryModel>(
        getClient, &app->Master()->Item(), &user.InventoryEntity, &user.AccountEntity, &user.FollowEntity,
        &user.UserFanEntity, own ? &own->Basic().Avatar() : nullptr);
    receiptModel = std::make_unique<Tamsine::Trade::TradeHistoryModel>(getClient, &app->Master()->Item(),
                                                                       &user.InventoryEntity, &user.WalletEntity);
    tradingModel->TradeErrorObservable()
        .Subscribe([this](pb::TradeResponse::ResultType code) {
            Print(std::string("trading error ") + pb::TradeResponse::ResultType_Name(code));
        })
        .AddTo(modelStreams);
    tradingModel->OnLackCoinObservable().Subscribe([this](Engine::Rx::Unit) { Print("trading lackcoin"); }).AddTo(modelStreams);
    // The entry arrives by reference, so it is stored in lastTradeHistory to remain available
    // after the callback has returned.
    tradingModel->OnTradeHistoryObservable()
        .Subscribe([this](const pb::TradeHistoryInfo& entry) {
            lastTradeHistory = entry;
            Print("trading history " + std::to_string(entry.trade_id()));
        })
        .AddTo(modelStreams);
    historyModel->NotReceivedTradeCountObservable()
        .Subscribe([this](int count) { Print("notreceived " + std::to_string(count)); })
        .AddTo(modelStreams);
    historyModel->ListingCountObservable()
        .Subscribe([this](int count) { Print("listingcount " + std::to_string(count)); })
        .AddTo(modelStreams);
    receiptModel->NotReceivedTradeCountObservable()
        .Subscribe([this](std::int32_t count) { Print("notreceived " + std::to_string(count)); })
        .AddTo(modelStreams);
    receiptModel->ReceiveErrorObservable()
        .Subscribe([this](pb::ReceiveTradeItemResponse::ResultType code) {
            Print(std::string("receive error ") + pb::ReceiveTradeItemResponse::ResultType_Name(code));
        })
        .AddTo(modelStreams);
}

// Needs the models and commonInfo to be in place. The first four templates belong to screens that
// commands open later, such as the listing screen in StartListing. The three tabs are created here
// at once under the Back layer and stay for the life of the Probe.
void Probe::BuildScreens() {
    TradeFilterView::RegisterTemplate();
    TradeTradingView::RegisterTemplate();
    TradeListingView::RegisterTemplate();
    TradeHistoryView::RegisterTemplate();
    // The wanted items of a row are read off a real block of small tiles, greyed and marked as
    // the trade cells decide it; it stays hidden.
    Engine::Transform* content = app->Layer()->GetContentTransform(Tamsine::LayerType::Back);
    if (!content) throw Engine::InvalidOperationException("the app has no Back layer");
    wantedBlock = Engine::Template<Tamsine::UI::TradeWishItemContent>::Load(Tamsine::UI::TradeWishItemContent::TemplatePath)
                      .Instantiate(content);
    if (!wantedBlock) throw Engine::InvalidOperationException("the wanted-items block did not load");
    // It is switched off right after being created, as it serves for reading and not for show.
    wantedBlock->gameObject()->SetActive(false);
    // The search tab as the top screen shows it, bound to the rows for good: later pages add to them.
    Tamsine::UI::TradeTopSearchView::RegisterTemplate();
    searchView = Tamsine::UI::TradeTopSearchView::Create(content);
    if (!searchView) throw Engine::InvalidOperationException("the search tab did not load");
    // The binder is handed the lifetime token, so the loads it starts end when the destructor
    // cancels it.
    searchBinder = std::make_unique<Tamsine::UI::TradeTopSearchTabBinder>(searchView.Get(), model.get(), lifetime.Token());
    searchView->Reload(model->DataList());
    // The history tab over the model's rows; a filter button chooses its filter and reloads.
    Tamsine::UI::TradeTopHistoryView::RegisterTemplate();
    historyView = Tamsine::UI::TradeTopHistoryView::Create(content);
    if (!historyView) throw Engine::InvalidOperationException("the history tab did not load");
    historyView->Reload(historyModel->DataList());
    historyView->SetHistoryExpireText(commonInfo->HistoryExpireDays());
    historyView->SetFilterSelected(historyModel->FilterType().Value());
    // The model takes the new filter before the load starts, so that the load works with it. The
    // view may be gone by the time of the event, so it is fetched and tested again instead of
    // being captured.
    historyView->FilterObservable()
        .Subscribe([this](pb::GetTradeHistoryListRequest::FilterType type) {
            historyModel->ChangeFilterType(type);
            if (Tamsine::UI::TradeTopHistoryView* view = historyView.Get()) view->SetFilterSelected(type);
            Start(historyModel->LoadTradeHistoryAsync(true, lifetime.Token()));
        })
        .AddTo(modelStreams);
    // The listings tab, set up anew from each load or withdrawal as the top screen does.
    Tamsine::UI::TradeTopListingView::RegisterTemplate();
    myListView = Tamsine::UI::TradeTopListingView::Create(content);
    if (!myListView) throw Engine::InvalidOperationException("the listings tab did not load");
    // The restriction and the limit are read from commonInfo at each event, so an info command in
    // between shows in the next set-up of the tab. The view takes whether trading is allowed,
    // hence the negation.
    myListModel->ViewModel()
        .Subscribe([this](const Tamsine::Trade::TradeTopListingModel::Listings& listings) {
            if (Tamsine::UI::TradeTopListingView* view = myListView.Get())
                view->Setup(listings, !commonInfo->IsTradeRestricted(), RestrictDay(), commonInfo->ListingLimit());
        })
        .AddTo(modelStreams);
    // The card's trade id goes straight to the withdrawal. ReportReturned wraps the task to print
    // the returned items, and Start keeps the wrapped task, so a wait covers both.
    myListView->OnCancelObservable()
        .Subscribe([this](std::int64_t tradeId) {
            Start(ReportReturned(this, myListModel->CancelListingAsync(tradeId, lifetime.Token())));
        })
        .AddTo(modelStreams);
}

// Takes over the task and returns without waiting. Keeping it in running is what makes
// TradeCallsPending count it as unfinished work.
void Probe::Start(Engine::Task<void> task) { running.push_back(std::move(task)); }

// Not a mere query: it drops completed tasks from running. Work is pending while a task runs, a
// model or the harness is busy, a trade call's request has not come in yet, or the pump is not
// idle.
bool Probe::TradeCallsPending() {
    std::erase_if(running, [](const Engine::Task<void>& task) { return task.IsCompleted(); });
    if (!running.empty()) return true;
    // With the harness the three models are null, so its own Busy has to answer in their place.
    if (ui ? ui->Busy()
           : model->IsLoading().Value() || historyModel->IsLoading().Value() || myListModel->IsLoading().Value())
        return true;
    // A call can be on the server's list before its request has been read. Without this test a
    // wait could end before CatchUp is able to print the request.
    for (const auto& call : server->rpcScript().Calls())
        if (IsTradeCall(call.method) && !call.request) return true;
    return !pump.Idle();
}

// Quiet for two frames running: the tab asks for its next page the frame after a page is in.
void Probe::Wait() {
    // The presenter's reward and item-get layers play for seconds.
    const int limit = ui ? UiWaitFrameLimit : WaitFrameLimit;
    // One pending frame sets the count back to zero. For the run pending, quiet, pending, quiet,
    // quiet the count goes 0, 1, 0, 1, 2, and the loop ends after the fifth frame.
    int quietFrames = 0;
    for (int frame = 0; frame < limit && quietFrames < 2; ++frame) {
        pump.Frame();
        quietFrames = TradeCallsPending() ? 0 : quietFrames + 1;
    }
    // The state now decides, not the count: a run that reaches the limit after a single quiet
    // frame still passes.
    if (TradeCallsPending())
        throw Engine::InvalidOperationException(std::string("a trade call was still pending after ") +
                                                (ui ? "60 s" : "10 s"));
    for (auto& task : running) task.Result();
}

// Trade ids start at 1, so "0" and negative numbers are refused along with text that is not a
// whole number.
std::int64_t Probe::ParseTradeId(const std::string& text) {
    const auto id = Tools::ParseWholeBetween(text, 1, INT64_MAX);
    if (!id) throw UsageError{"not a trade id: " + text};
    return *id;
}

// The account age in days from which trading opens, as the settings' record holds it; 0
// without a record (the settings' own default is for gifts).
int Probe::RestrictDay() const {
    // The cast gives null when the settings object is of another kind. That case and a missing
    // record both lead to 0.
    const auto* settings = dynamic_cast<const Tamsine::Master::SettingRepository*>(&app->Master()->Setting());
    const auto record = settings ? settings->Record() : nullptr;
    return record ? record->present_restrict_days() : 0;
}

// Joins the changes as item:count. Two of A and one of an item without master data give "A:2,?:1",
// and an empty list gives "-".
std::string Probe::ChangesText(const std::vector<Tamsine::UserItemChange>& changes) {
    std::string out;
    for (const auto& change : changes)
        out += (out.empty() ? "" : ",") + (change.Master ? change.Master->ItemId() : std::string("?")) + ":" +
               std::to_string(change.Count);
    return out.empty() ? "-" : out;
}

// Calls the server already has go out first, so a line stands below the calls that came before it.
void Probe::Print(const std::string& line) {
    CatchUp();
    std::cout << line << '\n';
}

// The trade calls the server received since the last line, each once its request has come.
void Probe::AfterFrame() {
    // The harness gets the frame first, so its lines stand above the calls they caused.
    if (ui) ui->AfterFrame();
    CatchUp();
}

// callsSeen is the index of the next call to look at and keeps its place between runs, so no call
// is printed twice. It writes to the stream itself because Print calls back into this method.
void Probe::CatchUp() {
    if (!scriptStarted) return;
    const auto calls = server->rpcScript().Calls();
    for (; callsSeen < calls.size(); ++callsSeen) {
        const auto& call = calls[callsSeen];
        // Other calls print nothing, but the loop still counts them as seen.
        if (!IsTradeCall(call.method)) continue;
        // Returning leaves callsSeen on this call, so the next run begins with it again. Later
        // calls wait behind it, which keeps the lines in the order the server received them.
        // requestWait carries the state of the waiting from one run to the next.
        if (Tools::HoldBackForRequest(call, requestWait)) return;
        // This stands for a call that is let through without a request.
        std::string json = "{}";
        if (call.request) {
            google::protobuf::util::JsonPrintOptions options;
            // Fields holding their default, such as 0 or false, would otherwise be left out, and a
            // reader could not tell them from fields that were not looked at. With the names
            // preserved, trade_id prints as trade_id and not as tradeId.
            options.always_print_primitive_fields = true;
            options.preserve_proto_field_names = true;
            json.clear();
            // A request that can't be turned into JSON still gets its line, with "?" in place of
            // whatever had been written so far.
            if (!google::protobuf::util::MessageToJsonString(*call.request, &json, options).ok()) json = "?";
        }
        // Prints the part after the last slash: "/pkg.Service/Method" becomes "Method". Without a
        // slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is printed.
        std::cout << "rpc " << call.method.substr(call.method.rfind('/') + 1) << ' ' << json << '\n';
    }
}

}  // namespace TradeProbe
