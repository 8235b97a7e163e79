// tradeprobe: the trade information, the trade labels, the search tab and its filter screen against
// an in-process local server seeded with accounts and listings, and the listing, trading, history and
// receipt screens over it, driven by a script on stdin.
//
//   tradeprobe --seed FILE --trades FILE --master DIR [--now MS] [--tz ±HH:MM] < SCRIPT
//
// The probe signs in as the seed's first account, loads the master tables DIR serves and the owned
// items, reads the trade information, and builds the search model over the app's RPC client with
// the search tab's view and the filter screen on the app's layer facade. Searches start without
// waiting, so a script can flip the switch or search from the filter while a page loads; `wait`
// runs the frames until the trade calls have ended. Exit codes: 0 done, 1 the app or the engine
// failed, 2 a bad argument or a malformed line.

#include <google/protobuf/empty.pb.h>
#include <google/protobuf/util/json_util.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/IItemMaster.h"
#include "app/master/MasterHandler.h"
#include "app/network/INetwork.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeCommonInfo.h"
#include "app/trade/TradeDefine.h"
#include "app/trade/TradeHistoryModel.h"
#include "app/trade/TradeListingModel.h"
#include "app/trade/TradeTopListingModel.h"
#include "app/trade/TradeTopListingViewModel.h"
#include "app/trade/TradeUserCards.h"
#include "app/trade/TradeTopHistoryModel.h"
#include "app/trade/TradeTradingModel.h"
#include "app/trade/TradeTopSearchModel.h"
#include "app/trade/TradeTopSearchViewModel.h"
#include "app/trade/TradeWishItemInfo.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/parts/Item.h"
#include "app/master/SettingRepository.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/trade/TradeFilterView.h"
#include "app/ui/trade/TradeHistoryView.h"
#include "app/ui/trade/TradeListingView.h"
#include "app/ui/trade/TradeTargetSelector.h"
#include "app/ui/trade/TradeTargetSelectorItem.h"
#include "app/ui/trade/TradeTargetContent.h"
#include "app/ui/trade/TradeTopHistoryListItem.h"
#include "app/ui/trade/TradeTopHistoryView.h"
#include "app/ui/trade/TradeTopListingItemView.h"
#include "app/ui/trade/TradeTopListingView.h"
#include "app/ui/trade/TradeTradingView.h"
#include "app/ui/trade/TradeListedItemContent.h"
#include "app/ui/trade/TradeTopSearchListItem.h"
#include "app/ui/trade/TradeTopSearchTabBinder.h"
#include "app/ui/trade/TradeTopSearchView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "app/ui/trade/TradeWishItemContent.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserModel.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Clock.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "framework/net/GrpcClientException.h"
#include "engine/core/MainThread.h"
#include "engine/core/TestClock.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/ui/PointerEventData.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "localserver/TradeStore.h"
#include "tools/LoopbackApplication.h"
#include "tools/LoopbackConfiguration.h"
#include "tools/LoopbackFrames.h"
#include "tools/ProbeCalls.h"
#include "tools/SeededProbe.h"
#include "tools/ToolSupport.h"
#include "tools/ToolTime.h"
#include "tools/UnaryCallCounter.h"

namespace {

using Tamsine::Trade::TradeDefine;
using Tamsine::Trade::TradeFilterType;
using Tamsine::Trade::TradeTopSearchModel;
using Tamsine::UI::TradeFilterView;
using SearchRow = Tamsine::UI::TradeTopSearchListItem::Data;
using HistoryRow = Tamsine::UI::TradeTopHistoryListItem::Data;
using Tamsine::UI::TradeHistoryView;
using Tamsine::UI::TradeListingView;
using Tamsine::UI::TradeTradingView;

constexpr const char* Usage =
    "usage: tradeprobe --seed FILE --trades FILE --master DIR [--now MS] [--tz ±HH:MM] < SCRIPT\n"
    "\n"
    "Runs the app's trade search tab, its filter screen and the trade information under the test\n"
    "clock against an in-process local server seeded with the accounts of FILE (--seed), the\n"
    "listings of FILE (--trades, see localserver/TradeFile.h) and the master tables of DIR, signed\n"
    "in as the seed's first account with its items, wish list and follows loaded. The clock of the\n"
    "server and of the app starts at MS (Unix milliseconds; default 2026-01-01T00:00:00Z) and moves\n"
    "1/60 s a frame (the set-up's frames too); the app's local time zone is UTC plus the --tz\n"
    "offset (default +00:00).\n"
    "Commands, one per line:\n"
    "  info                     -> info listingfee=N tradefee=N range=N restricted=B history=N limit=N\n"
    "                              term=N privateterm=N notreceived=N listing=N (asks the server anew)\n"
    "  label open|listing|trade|receive|filter|cancel CODE\n"
    "                           -> label TEXT: the label of the audience, the listing, trade, receive or\n"
    "                              cancel result, or the history filter CODE (a number or its name);\n"
    "                              line breaks as \\n, - for the empty text\n"
    "  search init|more         starts a reload or a further page and goes on without waiting\n"
    "  wait                     frames until no trade call is pending, two frames running (at most\n"
    "                           10 s): the tab asks for its next page the frame after a page is in\n"
    "  switch                   taps the tab's only-can-trade switch: it flips and a reload starts,\n"
    "                           without waiting\n"
    "  filter open              opens the filter screen over a working copy of the applied filter\n"
    "  filter asc|desc          taps the screen's direction buttons\n"
    "  filter type All|OnlyExistWishList|SelectedItem\n"
    "                           taps the screen's restriction buttons\n"
    "  filter add ID            adds the item to the working copy (as the item picker's choice)\n"
    "  filter remove ID         removes every entry of the item from the working copy\n"
    "  filter clear             taps the clear button\n"
    "  filter search            taps the search button: applies the working copy, starts a reload and\n"
    "                           closes the screen (nothing while the button is disabled)\n"
    "  filter close             closes the screen; the applied filter stays as it was\n"
    "  print                    -> search rows=N loading=B switch=B filterlabel=TEXT noitem=B\n"
    "                              filterscreen search=enabled|disabled tile=ID|- add=shown|hidden\n"
    "                                (while the filter screen is open)\n"
    "                              row ROWID TRADEID ITEM owned=N wish=B self=B colour=RRGGBB\n"
    "                                wanted=ID:MARKS,... target=LABEL expire=TEXT  (per row; MARKS of\n"
    "                                disable, new and inuse joined by +, or -; TEXT to the end of the\n"
    "                                line; a row without the listed item's master row reads\n"
    "                                row ROWID TRADEID - hidden, or - shown when its cell in the list\n"
    "                                still shows a listing)\n"
    "  wallet                   -> wallet PAID FREE\n"
    "  possess ID               -> possess ID COUNT\n"
    "  listing start            opens the listing screen over a fresh flow (nothing while it is open)\n"
    "  listing item ID|unitem   chooses the item to list (as the item picker) or drops it\n"
    "  listing wish ID|unwish ID\n"
    "                           adds a wanted item, or drops every choice of that id\n"
    "  listing target PUBLIC|FRIEND|FOLLOWER|PRIVATE\n"
    "                           taps the screen's audience button\n"
    "  listing user MID         names the user of a PRIVATE listing (as the user search)\n"
    "  listing next|back        taps Next (Confirm on the last step) or Back; the screen closes once the\n"
    "                           flow is left or the item is listed\n"
    "  listing print            -> listing step=STEP item=ID|- wants=ID,...|- target=T user=MID|-\n"
    "                              next=enabled|disabled desc=TEXT (the screen's notes, to the end)\n"
    "  trading start TRADEID    opens the trading screen over the search row of that listing (nothing\n"
    "                           while the screen is open; the restriction notice names the settings'\n"
    "                           account age in days, 0 without a settings record)\n"
    "  trading select ID        chooses the wanted item to give (as the item detail); again drops it\n"
    "  trading next|back        taps Next (Confirm) or Back; the screen closes when the flow is left or\n"
    "                           the trade is made\n"
    "  trading print            -> trading step=STEP selected=ID|- next=enabled|disabled\n"
    "  mylist load              starts a load of the user's open listings, without waiting\n"
    "  mylist cancel TRADEID    taps the cancel of that trade id's card, without waiting\n"
    "  mylist print             -> mylist cards=TRADEID,...|- limittext=TEXT|hidden note=shown|hidden\n"
    "                              start=enabled|disabled addslot=POS|hidden empty=B restricted=B (the\n"
    "                              listings tab: its cards in order, the limit text, the one-listing note,\n"
    "                              the start button, the add slot's place among the cards, the empty and\n"
    "                              restricted blocks)\n"
    "  history init|more        starts a reload or a further page of the history, without waiting\n"
    "  history filter ALL|LISTING|TRADE|NOT_RECEIVED\n"
    "                           taps the history tab's filter button: the filter is chosen and a\n"
    "                           reload starts, without waiting\n"
    "  history print            -> hrow ROWID TRADEID status=S receive=B item=ID|- user=MID|-  (per row)\n"
    "  detail TRADEID           opens the history detail of that history row, or of the last trade's\n"
    "                           entry; an open detail shows it in place\n"
    "  detail print             -> detail title=TEXT subtitle=TEXT|- receive=shown|hidden user=MID|- end=TEXT\n"
    "  receive                  taps the detail's receive button, without waiting\n"
    "filter open, search and close run frames until the screen has opened or closed.\n"
    "Events: rpc METHOD JSON for each trade call the server receives (the request in protobuf JSON\n"
    "with every field); listing error CODE|lackcoin|done; trading error CODE|lackcoin|history TRADEID;\n"
    "trading got ID:COUNT,... (what a trade added); mylist returned ID,...|error CODE; notreceived N\n"
    "(each history page and receipt); listingcount N (each history page, listings load and\n"
    "withdrawal); received ID:COUNT,...; receive error CODE. CODE is the result's name.\n"
    "The preference store and local database are those of PLUMETTA_DATA: point it at a scratch\n"
    "folder. Blank lines and lines starting with # are skipped. A bad line prints one line on\n"
    "stderr and exits 2; exit 1 when the app failed.\n";

constexpr int WaitFrameLimit = 600;  // 10 s of 1/60 s frames
// 2261-07-14T05:46:40Z: the local server's clock counts nanoseconds in 64 bits, up to 2262.
constexpr std::int64_t LatestMilliseconds = 9200000000000LL;

struct UsageError {
    std::string message;
};

using Arguments = Tools::SeededProbeArguments;

// A text on one line: each line break becomes a backslash and an n.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out.push_back(c);
    }
    return out;
}

const char* TextOfBool(bool value) { return value ? "true" : "false"; }

// The text without its rich-text tags ("<color=#RRGGBB>…</color>").
std::string WithoutTags(const std::string& text) {
    std::string out;
    bool inTag = false;
    for (char c : text) {
        if (c == '<')
            inTag = true;
        else if (c == '>' && inTag)
            inTag = false;
        else if (!inTag)
            out.push_back(c);
    }
    return out;
}

// The enum value of CODE: a whole number (also one without a label), or a name `parse` knows.
template <class Enum, class Parse>
Enum EnumOfCode(const std::string& code, Parse parse) {
    if (const auto number = Tools::ParseWholeBetween(code, INT32_MIN, INT32_MAX)) return static_cast<Enum>(*number);
    Enum value{};
    if (!parse(code, &value)) throw UsageError{"not a code of that kind: " + code};
    return value;
}

std::string LabelOf(const std::string& kind, const std::string& code) {
    if (kind == "open")
        return TradeDefine::ToLabel(EnumOfCode<pb::TradeOpenType::Enum>(
            code, [](const std::string& name, pb::TradeOpenType::Enum* value) { return pb::TradeOpenType::Enum_Parse(name, value); }));
    if (kind == "listing")
        return TradeDefine::ToLabel(EnumOfCode<pb::ListingResponse::ResultType>(
            code, [](const std::string& name, pb::ListingResponse::ResultType* value) {
                return pb::ListingResponse::ResultType_Parse(name, value);
            }));
    if (kind == "trade")
        return TradeDefine::ToLabel(EnumOfCode<pb::TradeResponse::ResultType>(
            code, [](const std::string& name, pb::TradeResponse::ResultType* value) {
                return pb::TradeResponse::ResultType_Parse(name, value);
            }));
    if (kind == "receive")
        return TradeDefine::ToLabel(EnumOfCode<pb::ReceiveTradeItemResponse::ResultType>(
            code, [](const std::string& name, pb::ReceiveTradeItemResponse::ResultType* value) {
                return pb::ReceiveTradeItemResponse::ResultType_Parse(name, value);
            }));
    if (kind == "filter")
        return TradeDefine::ToLabel(EnumOfCode<pb::GetTradeHistoryListRequest::FilterType>(
            code, [](const std::string& name, pb::GetTradeHistoryListRequest::FilterType* value) {
                return pb::GetTradeHistoryListRequest::FilterType_Parse(name, value);
            }));
    if (kind == "cancel")
        return TradeDefine::ToLabel(EnumOfCode<pb::CancelTradeResponse::ResultType>(
            code, [](const std::string& name, pb::CancelTradeResponse::ResultType* value) {
                return pb::CancelTradeResponse::ResultType_Parse(name, value);
            }));
    throw UsageError{"label takes open, listing, trade, receive, filter or cancel: " + kind};
}

// A tap on the button as the event system delivers it; the probe is no user mashing buttons, so
// the app's guard against a second tap within 300 ms is lifted first.
void Tap(Tamsine::UI::ExButton* button, const char* what) {
    if (!button || !button->gameObject()->activeInHierarchy()) throw UsageError{std::string("no ") + what + " to tap"};
    Tamsine::UI::ExButton::SetAnyProcess(false);
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

// The calls whose requests the probe prints: the trade service's.
bool IsTradeCall(const std::string& method) { return method.starts_with("/pb.TradeService/"); }

class Probe {
public:
    explicit Probe(const Arguments& arguments)
        : clock(Tools::WallTicksOfUnixMilliseconds(arguments.nowMilliseconds)),
          serverClock(std::make_shared<LocalServer::ManualServerClock>(arguments.nowMilliseconds)) {
        std::vector<std::string> uids;
        try {
            server = Tools::StartSeededServer(arguments, serverClock, [&](LocalServer::Server& started) {
                LocalServer::TradeStore::InstallFile(started.trades(), arguments.dataFile);
            }, uids);
        } catch (const std::runtime_error& error) {
            throw UsageError{error.what()};
        }

        configuration = Tools::LoopbackConfiguration(*server);
        app = Tools::StartApplication(root, configuration, unaryCalls);
        SignIn(uids.front());
        commonInfo = LoadInfo();
        BuildModel();
        BuildScreens();
        pump.Settle();
        // The set-up's calls are not the script's.
        callsSeen = server->rpcScript().Calls().size();
        scriptStarted = true;
    }

    ~Probe() {
        // The tasks still running end quietly: the cancelled token drops their pages, and the
        // flows' streams are off first, so a call cut short reports nothing.
        modelStreams.Dispose();
        if (!lifetime.IsCancellationRequested()) lifetime.Cancel();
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
        searchBinder.reset();
        if (searchView) Engine::Object::Destroy(searchView->gameObject());
        if (myListView) Engine::Object::Destroy(myListView->gameObject());
        if (historyView) Engine::Object::Destroy(historyView->gameObject());
        model->Dispose();
        app->Dispose();
        app.reset();
        model.reset();
        server->Shutdown();
    }

    void Run(const std::vector<std::string>& words) {
        const std::string& command = words[0];
        const auto argumentsAre = [&](std::size_t count) {
            if (words.size() != count + 1) throw UsageError{Tools::ArgumentCountMessage(command, count)};
        };
        if (command == "info") {
            argumentsAre(0);
            commonInfo = LoadInfo();
            PrintInfo(*commonInfo);
        } else if (command == "label") {
            argumentsAre(2);
            const std::string text = LabelOf(words[1], words[2]);
            Print("label " + (text.empty() ? std::string("-") : OneLine(text)));
        } else if (command == "search") {
            argumentsAre(1);
            if (words[1] != "init" && words[1] != "more") throw UsageError{"search takes init or more: " + words[1]};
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

private:
    void SignIn(const std::string& uid) {
        Tools::SignInSeededAccount(*app, uid, [this](const std::function<bool()>& done) { pump.Until(done); });
    }

    std::shared_ptr<Brivel::Net::IGrpcClient> Client() const {
        Tamsine::INetwork* network = app ? app->Network() : nullptr;
        return network ? network->Client() : nullptr;
    }

    // The trade information as the trade screens read it when they open.
    std::unique_ptr<Tamsine::Trade::TradeCommonInfo> LoadInfo() {
        const auto client = Client();
        if (!client) throw Engine::InvalidOperationException("the app has no RPC client");
        Engine::Task<Brivel::Net::RpcResult<pb::GetTradeInfoResponse>> asking = client->TradeService().GetTradeInfoAsync(
            google::protobuf::Empty(), std::make_shared<const Brivel::Net::RequestArgs>(lifetime.Token()));
        pump.Until([&] { return asking.IsCompleted(); });
        const auto result = asking.Result();
        if (result.HasError() || !result.Result)
            throw Engine::InvalidOperationException("the trade information did not come: " +
                                                    (result.Error ? result.Error->Message() : std::string("no reply")));
        return std::make_unique<Tamsine::Trade::TradeCommonInfo>(*result.Result);
    }

    void PrintInfo(const Tamsine::Trade::IReadOnlyTradeCommonInfo& info) {
        Print("info listingfee=" + std::to_string(info.ListingFee()) + " tradefee=" + std::to_string(info.TradeFee()) +
              " range=" + std::to_string(info.TradeOkSearchRange()) + " restricted=" + TextOfBool(info.IsTradeRestricted()) +
              " history=" + std::to_string(info.HistoryExpireDays()) + " limit=" + std::to_string(info.ListingLimit()) +
              " term=" + std::to_string(info.ListingTermDay()) +
              " privateterm=" + std::to_string(info.PrivateListingTermDay()) +
              " notreceived=" + std::to_string(info.NotReceivedTradeCount().Value()) +
              " listing=" + std::to_string(info.ListingCount().Value()));
    }

    void BuildModel() {
        auto& user = *app->UserModel();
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
        myListModel->ListingCountObservable()
            .Subscribe([this](int count) { Print("listingcount " + std::to_string(count)); })
            .AddTo(modelStreams);
        listingModel->ListingErrorObservable()
            .Subscribe([this](pb::ListingResponse::ResultType code) {
                Print(std::string("listing error ") + pb::ListingResponse::ResultType_Name(code));
            })
            .AddTo(modelStreams);
        listingModel->OnLackCoinObservable().Subscribe([this](Engine::Rx::Unit) { Print("listing lackcoin"); }).AddTo(modelStreams);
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

    void BuildScreens() {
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
        wantedBlock->gameObject()->SetActive(false);
        // The search tab as the top screen shows it, bound to the rows for good: later pages add to them.
        Tamsine::UI::TradeTopSearchView::RegisterTemplate();
        searchView = Tamsine::UI::TradeTopSearchView::Create(content);
        if (!searchView) throw Engine::InvalidOperationException("the search tab did not load");
        searchBinder = std::make_unique<Tamsine::UI::TradeTopSearchTabBinder>(searchView.Get(), model.get(), lifetime.Token());
        searchView->Reload(model->DataList());
        // The history tab over the model's rows; a filter button chooses its filter and reloads.
        Tamsine::UI::TradeTopHistoryView::RegisterTemplate();
        historyView = Tamsine::UI::TradeTopHistoryView::Create(content);
        if (!historyView) throw Engine::InvalidOperationException("the history tab did not load");
        historyView->Reload(historyModel->DataList());
        historyView->SetHistoryExpireText(commonInfo->HistoryExpireDays());
        historyView->SetFilterSelected(historyModel->FilterType().Value());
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
        myListModel->ViewModel()
            .Subscribe([this](const Tamsine::Trade::TradeTopListingModel::Listings& listings) {
                if (Tamsine::UI::TradeTopListingView* view = myListView.Get())
                    view->Setup(listings, !commonInfo->IsTradeRestricted(), RestrictDay(), commonInfo->ListingLimit());
            })
            .AddTo(modelStreams);
        myListView->OnCancelObservable()
            .Subscribe([this](std::int64_t tradeId) {
                Start(ReportReturned(this, myListModel->CancelListingAsync(tradeId, lifetime.Token())));
            })
            .AddTo(modelStreams);
    }

    void Start(Engine::Task<void> task) { running.push_back(std::move(task)); }

    bool TradeCallsPending() {
        std::erase_if(running, [](const Engine::Task<void>& task) { return task.IsCompleted(); });
        if (!running.empty() || model->IsLoading().Value() || historyModel->IsLoading().Value() ||
            myListModel->IsLoading().Value())
            return true;
        for (const auto& call : server->rpcScript().Calls())
            if (IsTradeCall(call.method) && !call.request) return true;
        return !pump.Idle();
    }

    // Quiet for two frames running: the tab asks for its next page the frame after a page is in.
    void Wait() {
        int quietFrames = 0;
        for (int frame = 0; frame < WaitFrameLimit && quietFrames < 2; ++frame) {
            pump.Frame();
            quietFrames = TradeCallsPending() ? 0 : quietFrames + 1;
        }
        if (TradeCallsPending()) throw Engine::InvalidOperationException("a trade call was still pending after 10 s");
        for (auto& task : running) task.Result();
    }

    // ---- the filter screen

    void RunFilter(const std::vector<std::string>& words) {
        if (words.size() < 2) throw UsageError{"filter takes open, asc, desc, type, add, remove, clear, search or close"};
        const std::string& what = words[1];
        const auto argumentsAre = [&](std::size_t count) {
            if (words.size() != count + 2) throw UsageError{Tools::ArgumentCountMessage("filter " + what, count)};
        };
        if (what == "open") {
            argumentsAre(0);
            OpenFilter();
            return;
        }
        TradeFilterView* screen = filterScreen.Get();
        if (!screen || screen->Closed()) throw UsageError{"the filter screen is not open (filter open)"};
        if (what == "asc" || what == "desc") {
            argumentsAre(0);
            auto& item = what == "asc" ? screen->ascToggleItem : screen->descToggleItem;
            Tap(item.button.Get(), what == "asc" ? "ascending button" : "descending button");
        } else if (what == "type") {
            argumentsAre(1);
            const std::string& type = words[2];
            TradeFilterView::ToggleItem* item = type == "All"                 ? &screen->allItemToggleItem
                                                : type == "OnlyExistWishList" ? &screen->wishOnlyToggleItem
                                                : type == "SelectedItem"      ? &screen->itemSelectToggleItem
                                                                              : nullptr;
            if (!item) throw UsageError{"filter type takes All, OnlyExistWishList or SelectedItem: " + type};
            Tap(item->button.Get(), "restriction button");
        } else if (what == "add") {
            argumentsAre(1);
            model->AddTempSelectedItem(words[2]);
        } else if (what == "remove") {
            argumentsAre(1);
            model->RemoveTempSelectedItem(words[2]);
        } else if (what == "clear") {
            argumentsAre(0);
            Tap(screen->clearButton.Get(), "clear button");
        } else if (what == "search") {
            argumentsAre(0);
            Tap(screen->searchButton.Get(), "search button");
            RunUntilClosed();
        } else if (what == "close") {
            argumentsAre(0);
            CloseFilter();
        } else {
            throw UsageError{"filter takes open, asc, desc, type, add, remove, clear, search or close: " + what};
        }
    }

    void OpenFilter() {
        // As the presenter does: a screen already open stays as it is.
        if (TradeFilterView* open = filterScreen.Get(); open && !open->Closed()) return;
        const auto& working = model->InitTempFilterViewModel();
        Engine::Task<TradeFilterView*> opening = app->Layer()->AddFirstAsync<TradeFilterView>(
            Tamsine::LayerType::Middle, Tamsine::SubLayerType::TradeFilterView);
        pump.Until([&] { return opening.IsCompleted(); }, "the filter screen did not open");
        TradeFilterView* screen = opening.Result();
        if (!screen) throw Engine::InvalidOperationException("the filter screen did not open");
        filterScreen = screen;
        filterStreams.Clear();
        screen->SetViewModel(working, commonInfo->TradeOkSearchRange());
        TradeTopSearchModel* search = model.get();
        screen->OnAscToggleObservable().Subscribe([search](bool isAsc) { search->SetTempAsc(isAsc); }).AddTo(filterStreams);
        screen->OnFilterTypeObservable()
            .Subscribe([search](TradeFilterType type) { search->ChangeTempFilterType(type); })
            .AddTo(filterStreams);
        screen->OnUnselectItemObservable()
            .Subscribe([search](const std::string& itemId) { search->RemoveTempSelectedItem(itemId); })
            .AddTo(filterStreams);
        screen->OnClearObservable().Subscribe([search](Engine::Rx::Unit) { search->ClearTempAll(); }).AddTo(filterStreams);
        screen->OnSearchObservable()
            .Subscribe([this](Engine::Rx::Unit) {
                model->ApplyTempFilterViewModel();
                Start(model->LoadSearchAsync(true, lifetime.Token()));
                if (TradeFilterView* open = filterScreen.Get()) {
                    closing = true;
                    open->Close(false);
                }
            })
            .AddTo(filterStreams);
    }

    void CloseFilter() {
        if (TradeFilterView* screen = filterScreen.Get()) {
            closing = true;
            screen->Close(false);
        }
        RunUntilClosed();
    }

    // Frames until a close started has ended (a tap on the disabled search button starts none).
    void RunUntilClosed() {
        if (!closing) return;
        pump.Until([this] {
            TradeFilterView* screen = filterScreen.Get();
            return !screen || screen->Closed();
        }, "the filter screen did not close");
        closing = false;
        filterStreams.Clear();
        filterScreen = nullptr;
    }

    // ---- listing an own item

    void RunListing(const std::vector<std::string>& words) {
        if (words.size() < 2) throw UsageError{"listing takes start, item, unitem, wish, unwish, target, user, next, back or print"};
        const std::string& what = words[1];
        const auto argumentsAre = [&](std::size_t count) {
            if (words.size() != count + 2) throw UsageError{Tools::ArgumentCountMessage("listing " + what, count)};
        };
        if (what == "start") {
            argumentsAre(0);
            StartListing();
            return;
        }
        if (what == "print") {
            argumentsAre(0);
            PrintListing();
            return;
        }
        TradeListingView* screen = listingScreen.Get();
        if (!screen || screen->Closed()) throw UsageError{"the listing screen is not open (listing start)"};
        if (what == "item") {
            argumentsAre(1);
            // As the item picker's choice.
            listingModel->SelectListingItem(words[2]);
        } else if (what == "unitem") {
            argumentsAre(0);
            listingModel->UnselectListingItem();
        } else if (what == "wish") {
            argumentsAre(1);
            listingModel->SelectWishItem(words[2]);
        } else if (what == "unwish") {
            argumentsAre(1);
            listingModel->UnselectWishItem(words[2]);
        } else if (what == "target") {
            argumentsAre(1);
            pb::TradeOpenType::Enum type{};
            if (!pb::TradeOpenType::Enum_Parse(words[2], &type) || type == pb::TradeOpenType::NONE)
                throw UsageError{"listing target takes PUBLIC, FRIEND, FOLLOWER or PRIVATE: " + words[2]};
            Tamsine::UI::ExButton* button = nullptr;
            if (Tamsine::UI::TradeTargetSelector* selector = screen->targetSelector.Get())
                for (const auto& entry : selector->targetList)
                    if (entry.targetType == type && entry.item) button = entry.item->button.Get();
            Tap(button, "audience button");
        } else if (what == "user") {
            argumentsAre(1);
            // As the user search's choice: the server judges whether that user exists.
            pb::UserProfileSummary summary;
            summary.set_mid(words[2]);
            auto& user = *app->UserModel();
            listingModel->SelectTargetUser(
                Tamsine::Trade::MakeTradeUserCard(&summary, user.AccountEntity.Mid(), &user.FollowEntity, &user.UserFanEntity));
        } else if (what == "next") {
            argumentsAre(0);
            Tamsine::UI::ExButton* next = screen->nextButton.Get();
            if (!next || !next->gameObject()->activeInHierarchy()) next = screen->confirmButton.Get();
            Tap(next, "next button");
        } else if (what == "back") {
            argumentsAre(0);
            Tamsine::UI::ExButton* back = screen->backButton.Get();
            if ((!back || !back->gameObject()->activeInHierarchy()) && screen->header) back = screen->header->backButton.Get();
            Tap(back, "back button");
        } else {
            throw UsageError{"listing takes start, item, unitem, wish, unwish, target, user, next, back or print: " + what};
        }
    }

    void StartListing() {
        // A flow whose screen is open goes on as it is.
        if (TradeListingView* open = listingScreen.Get(); open && !open->Closed()) return;
        listingModel->Clear(commonInfo->ListingFee(), commonInfo->ListingTermDay(), commonInfo->PrivateListingTermDay());
        Engine::Task<TradeListingView*> opening = app->Layer()->AddFirstAsync<TradeListingView>(
            Tamsine::LayerType::Middle, Tamsine::SubLayerType::TradeListingView);
        pump.Until([&] { return opening.IsCompleted(); }, "the listing screen did not open");
        TradeListingView* screen = opening.Result();
        if (!screen) throw Engine::InvalidOperationException("the listing screen did not open");
        listingScreen = screen;
        listingStreams.Clear();
        screen->Setup(listingModel->ListingViewModel());
        Tamsine::Trade::TradeListingModel* listing = listingModel.get();
        screen->OnUnselectListingItemObservable()
            .Subscribe([listing](const std::string&) { listing->UnselectListingItem(); })
            .AddTo(listingStreams);
        screen->OnUnselectWishItemObservable()
            .Subscribe([listing](const std::string& itemId) { listing->UnselectWishItem(itemId); })
            .AddTo(listingStreams);
        screen->OnSelectTradeTargetObservable()
            .Subscribe([listing](pb::TradeOpenType::Enum type) { listing->SelectListingTarget(type); })
            .AddTo(listingStreams);
        screen->OnNextObservable()
            .Subscribe([this](Engine::Rx::Unit) { Start(listingModel->IncreaseStepAsync(lifetime.Token())); })
            .AddTo(listingStreams);
        screen->OnBackObservable()
            .Subscribe([this](Engine::Rx::Unit) {
                listingModel->DecreaseStep();
                CloseListingIfEnded();
            })
            .AddTo(listingStreams);
    }

    // The screen goes once the flow has left its steps: backed out of, or the item listed.
    void CloseListingIfEnded() {
        if (listingModel->IsInProgress()) return;
        if (TradeListingView* screen = listingScreen.Get(); screen && !screen->Closed()) screen->Close(false);
    }

    void PrintListing() {
        const auto flow = listingModel->ListingViewModel();
        if (!flow) throw UsageError{"no listing flow (listing start)"};
        TradeListingView* screen = listingScreen.Get();
        const bool open = screen && !screen->Closed();
        bool enabled = false;
        // A screen closing after the listing offers nothing more.
        if (open && listingModel->IsInProgress())
            for (Tamsine::UI::ExButton* button : {screen->nextButton.Get(), screen->confirmButton.Get()})
                if (button && button->gameObject()->activeInHierarchy() && button->IsInteractable()) enabled = true;
        const auto& item = flow->ListingItem().Value();
        std::string wants;
        if (const auto& list = flow->WishItems().Value())
            for (const auto& wanted : *list) {
                const auto& master = wanted ? wanted->ItemMasterData() : nullptr;
                wants += (wants.empty() ? "" : ",") + (master ? master->ItemId() : std::string("?"));
            }
        const auto& user = flow->SelectedUser().Value();
        const Tamsine::UI::ExTmpText* description = open ? screen->descriptionLabel.Get() : nullptr;
        Print("listing step=" + Engine::Enums::ToString(flow->ListingStep().Value()) +
              " item=" + (item && !item->ItemId().empty() ? item->ItemId() : std::string("-")) +
              " wants=" + (wants.empty() ? std::string("-") : wants) +
              " target=" + pb::TradeOpenType::Enum_Name(flow->ListingTarget().Value()) +
              " user=" + (user && !user->Basic().Mid().empty() ? user->Basic().Mid() : std::string("-")) +
              " next=" + (enabled ? "enabled" : "disabled") +
              " desc=" + (description ? OneLine(WithoutTags(description->text())) : std::string("-")));
    }

    // ---- the user's own listings

    void RunMyList(const std::vector<std::string>& words) {
        if (words.size() < 2) throw UsageError{"mylist takes load, cancel or print"};
        const std::string& what = words[1];
        const auto argumentsAre = [&](std::size_t count) {
            if (words.size() != count + 2) throw UsageError{Tools::ArgumentCountMessage("mylist " + what, count)};
        };
        if (what == "load") {
            argumentsAre(0);
            Start(myListModel->LoadListingAsync(lifetime.Token()));
        } else if (what == "cancel") {
            argumentsAre(1);
            // The cancel button of that listing's card: the withdrawal names the card's trade id,
            // never its place in the list.
            const std::int64_t tradeId = ParseTradeId(words[2]);
            Tamsine::UI::TradeTopListingItemView* card = nullptr;
            for (auto* shown : myListView->ShownCards())
                if (shown->Current() && shown->Current()->tradeId == tradeId) card = shown;
            if (!card) throw UsageError{"no listing card of trade " + words[2] + " (mylist load, wait)"};
            Tap(card->cancelButton.Get(), "cancel button");
        } else if (what == "print") {
            argumentsAre(0);
            PrintMyList();
        } else {
            throw UsageError{"mylist takes load, cancel or print: " + what};
        }
    }

    void PrintMyList() {
        const Tamsine::UI::TradeTopListingView& view = *myListView;
        const auto shown = [](const Engine::GameObject* object) { return object && object->activeInHierarchy(); };
        std::string cards;
        for (auto* card : view.ShownCards())
            if (card->Current()) cards += (cards.empty() ? "" : ",") + std::to_string(card->Current()->tradeId);
        std::string limit = "hidden";
        for (const Tamsine::UI::ExTmpText* label : {view.limitText.Get(), view.tradeLimitText.Get()})
            if (label && shown(label->gameObject()) && limit == "hidden") limit = OneLine(label->text());
        Tamsine::UI::ExButton* start = view.startListingButton.Get();
        if (!start || !shown(start->gameObject())) start = view.startListingMultiButton.Get();
        const bool startEnabled = start && shown(start->gameObject()) && start->IsInteractable();
        const Engine::GameObject* slot = view.addObject.Get();
        Print("mylist cards=" + (cards.empty() ? std::string("-") : cards) + " limittext=" + limit +
              " note=" + (shown(view.conditions2Text.Get()) ? "shown" : "hidden") +
              " start=" + (startEnabled ? "enabled" : "disabled") +
              " addslot=" + (shown(slot) ? std::to_string(slot->transform()->GetSiblingIndex()) : std::string("hidden")) +
              " empty=" + TextOfBool(shown(view.noListingRoot.Get())) +
              " restricted=" + TextOfBool(shown(view.cannotListingRoot.Get())));
    }

    static Engine::Task<void> ReportReturned(Probe* self, Engine::Task<std::vector<Tamsine::UserItemChange>> cancelling) {
        const std::vector<Tamsine::UserItemChange> returned = co_await cancelling;
        if (returned.empty()) co_return;
        std::string ids;
        for (const auto& change : returned)
            ids += (ids.empty() ? "" : ",") + (change.Master ? change.Master->ItemId() : std::string("?"));
        self->Print("mylist returned " + ids);
    }

    // ---- taking another user's listing

    static std::int64_t ParseTradeId(const std::string& text) {
        const auto id = Tools::ParseWholeBetween(text, 1, INT64_MAX);
        if (!id) throw UsageError{"not a trade id: " + text};
        return *id;
    }

    // The account age in days from which trading opens, as the settings' record holds it; 0
    // without a record (the settings' own default is for gifts).
    int RestrictDay() const {
        const auto* settings = dynamic_cast<const Tamsine::Master::SettingRepository*>(&app->Master()->Setting());
        const auto record = settings ? settings->Record() : nullptr;
        return record ? record->present_restrict_days() : 0;
    }

    void RunTrading(const std::vector<std::string>& words) {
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
            if (!next || !next->gameObject()->activeInHierarchy()) next = screen->confirmButton.Get();
            Tap(next, "next button");
        } else if (what == "back") {
            argumentsAre(0);
            Tamsine::UI::ExButton* back = screen->backButton.Get();
            if ((!back || !back->gameObject()->activeInHierarchy()) && screen->header) back = screen->header->backButton.Get();
            Tap(back, "back button");
            RunUntilTradingClosed();
        } else {
            throw UsageError{"trading takes start, select, next, back or print: " + what};
        }
    }

    void StartTrading(std::int64_t tradeId) {
        // A flow whose screen is open ignores another row until it closes.
        if (TradeTradingView* open = tradingScreen.Get(); open && !open->Closed()) return;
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
        screen->SetViewModel(tradingModel->TradingViewModel(), !commonInfo->IsTradeRestricted(), RestrictDay());
        Tamsine::Trade::TradeTradingModel* trading = tradingModel.get();
        screen->UnselectItemObservable()
            .Subscribe([trading](const std::string& itemId) { trading->SelectItem(itemId); })
            .AddTo(tradingStreams);
        screen->OnNextObservable()
            .Subscribe([this](Engine::Rx::Unit) { Start(ReportGot(this, tradingModel->IncreaseTradeStepAsync(lifetime.Token()))); })
            .AddTo(tradingStreams);
        screen->OnBackObservable()
            .Subscribe([this](Engine::Rx::Unit) {
                tradingModel->DecreaseTradeStep();
                CloseTradingIfEnded();
            })
            .AddTo(tradingStreams);
    }

    static Engine::Task<void> ReportGot(Probe* self, Engine::Task<std::vector<Tamsine::UserItemChange>> trading) {
        const std::vector<Tamsine::UserItemChange> changes = co_await trading;
        if (changes.empty()) co_return;
        self->Print("trading got " + ChangesText(changes));
        self->CloseTradingIfEnded();
    }

    static std::string ChangesText(const std::vector<Tamsine::UserItemChange>& changes) {
        std::string out;
        for (const auto& change : changes)
            out += (out.empty() ? "" : ",") + (change.Master ? change.Master->ItemId() : std::string("?")) + ":" +
                   std::to_string(change.Count);
        return out.empty() ? "-" : out;
    }

    // The screen goes once the flow has left its steps: backed out of, or the trade made.
    void CloseTradingIfEnded() {
        const auto flow = tradingModel->TradingViewModel();
        if (flow && tradingModel->IsProgressing()) return;
        if (TradeTradingView* screen = tradingScreen.Get(); screen && !screen->Closed()) {
            tradingClosing = true;
            screen->Close(false);
        }
    }

    void RunUntilTradingClosed() {
        if (!tradingClosing) return;
        pump.Until([this] {
            TradeTradingView* screen = tradingScreen.Get();
            return !screen || screen->Closed();
        }, "the trading screen did not close");
        tradingClosing = false;
        tradingStreams.Clear();
        tradingScreen = nullptr;
    }

    void PrintTrading() {
        const auto flow = tradingModel->TradingViewModel();
        if (!flow) throw UsageError{"no trading flow (trading start TRADEID)"};
        TradeTradingView* screen = tradingScreen.Get();
        const bool open = screen && !screen->Closed();
        bool enabled = false;
        if (open && tradingModel->IsProgressing())
            for (Tamsine::UI::ExButton* button : {screen->nextButton.Get(), screen->confirmButton.Get()})
                if (button && button->gameObject()->activeInHierarchy() && button->IsInteractable()) enabled = true;
        const std::string& selected = flow->SelectedItemId().Value();
        Print("trading step=" + Engine::Enums::ToString(flow->TradeStep().Value()) +
              " selected=" + (selected.empty() ? std::string("-") : selected) +
              " next=" + (enabled ? "enabled" : "disabled"));
    }

    // ---- the history tab and an entry's detail

    void RunHistory(const std::vector<std::string>& words) {
        if (words.size() < 2) throw UsageError{"history takes init, more, filter or print"};
        const std::string& what = words[1];
        const auto argumentsAre = [&](std::size_t count) {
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
            Tamsine::UI::ExButton* button = nullptr;
            for (const auto& item : historyView->filterItems)
                if (item.filterType == type) button = item.button.Get();
            if (!button) throw UsageError{"history filter takes ALL, LISTING, TRADE or NOT_RECEIVED: " + words[2]};
            Tap(button, "filter button");
        } else if (what == "print") {
            argumentsAre(0);
            for (int i = 0; i < historyModel->DataList().Count(); ++i) {
                const auto* row = dynamic_cast<const HistoryRow*>(historyModel->DataList()[i].get());
                if (row && row->viewModel) PrintHistoryRow(*row);
            }
        } else {
            throw UsageError{"history takes init, more, filter or print: " + what};
        }
    }

    static std::string MidOf(const Tamsine::Trade::TradeTopHistoryViewModel::UserCard& card) {
        return card && !card->Basic().Mid().empty() ? card->Basic().Mid() : std::string("-");
    }

    void PrintHistoryRow(const HistoryRow& row) {
        const auto& entry = *row.viewModel;
        const auto& item = entry.ListShowItemMasterData();
        Print("hrow " + std::to_string(row.id) + " " + std::to_string(entry.tradeId) +
              " status=" + pb::TradeHistoryStatus::Enum_Name(entry.tradeStatus) +
              " receive=" + TextOfBool(entry.canReceive) +
              " item=" + (item && !item->ItemId().empty() ? item->ItemId() : std::string("-")) +
              " user=" + MidOf(entry.TradedUserProfileSummary()));
    }

    // The entry of that trade: a history row's, else the last trade's.
    std::shared_ptr<const Tamsine::Trade::TradeTopHistoryViewModel> EntryOf(std::int64_t tradeId) const {
        for (int i = 0; i < historyModel->DataList().Count(); ++i) {
            const auto* row = dynamic_cast<const HistoryRow*>(historyModel->DataList()[i].get());
            if (row && row->viewModel && row->viewModel->tradeId == tradeId) return row->viewModel;
        }
        if (lastTradeHistory && lastTradeHistory->trade_id() == tradeId) return historyModel->ConvertViewModel(*lastTradeHistory);
        return nullptr;
    }

    void OpenDetail(std::int64_t tradeId) {
        const auto entry = EntryOf(tradeId);
        if (!entry) throw UsageError{"no history entry of trade " + std::to_string(tradeId) + " (history init, wait)"};
        receiptModel->InitViewModel(*entry);
        TradeHistoryView* screen = detailScreen.Get();
        if (!screen || screen->Closed()) {
            Engine::Task<TradeHistoryView*> opening = app->Layer()->AddFirstAsync<TradeHistoryView>(
                Tamsine::LayerType::Middle, Tamsine::SubLayerType::TradeHistoryView);
            pump.Until([&] { return opening.IsCompleted(); }, "the history detail did not open");
            screen = opening.Result();
            if (!screen) throw Engine::InvalidOperationException("the history detail did not open");
            detailScreen = screen;
            detailStreams.Clear();
            screen->OnReceiveObservable()
                .Subscribe([this](Engine::Rx::Unit) { Start(ReportReceived(this, receiptModel->ReceiveAsync(lifetime.Token()))); })
                .AddTo(detailStreams);
        }
        // An open detail shows the new entry in place of the former.
        screen->SetViewModel(receiptModel->HistoryViewModel());
    }

    static Engine::Task<void> ReportReceived(Probe* self, Engine::Task<std::vector<Tamsine::UserItemChange>> receiving) {
        const std::vector<Tamsine::UserItemChange> changes = co_await receiving;
        if (!changes.empty()) self->Print("received " + ChangesText(changes));
    }

    void PrintDetail() {
        TradeHistoryView* screen = detailScreen.Get();
        if (!screen || screen->Closed()) throw UsageError{"the history detail is not open (detail TRADEID)"};
        const auto shownText = [](const Tamsine::UI::ExTmpText* label) {
            return label && label->gameObject()->activeInHierarchy() && !label->text().empty() ? OneLine(label->text())
                                                                                                 : std::string("-");
        };
        const auto entry = receiptModel->HistoryViewModel();
        const auto* target = screen->targetContent.Get();
        const bool userShown = target && target->userInfoRoot && target->userInfoRoot->activeInHierarchy();
        const bool receiveShown = screen->receiveButton && screen->receiveButton->gameObject()->activeInHierarchy();
        Print("detail title=" + shownText(screen->titleLabel.Get()) + " subtitle=" + shownText(screen->subTitleLabel.Get()) +
              " receive=" + (receiveShown ? "shown" : "hidden") +
              " user=" + (userShown && entry ? MidOf(entry->TradedUserProfile()) : std::string("-")) +
              " end=" + shownText(screen->endTimeLabel.Get()));
    }

    // ---- print

    void PrintState() {
        const Tamsine::UI::TradeTopSearchView& view = *searchView;
        Print("search rows=" + std::to_string(model->DataList().Count()) +
              " loading=" + TextOfBool(model->IsLoading().Value()) + " switch=" + TextOfBool(view.IsFilterToggleOn()) +
              " filterlabel=" + OneLine(view.FilterLabel()) + " noitem=" + TextOfBool(view.IsNoItemShown()));
        if (TradeFilterView* screen = filterScreen.Get(); screen && !screen->Closed()) {
            const bool enabled = screen->searchButton && screen->searchButton->IsInteractable();
            Tamsine::Item* tile = screen->itemObject.Get();
            const bool tileShown = tile && tile->gameObject()->activeInHierarchy();
            const bool addShown = screen->addItemButton && screen->addItemButton->gameObject()->activeInHierarchy();
            Print(std::string("filterscreen search=") + (enabled ? "enabled" : "disabled") +
                  " tile=" + (tileShown && !tile->ItemId().empty() ? tile->ItemId() : std::string("-")) +
                  " add=" + (addShown ? "shown" : "hidden"));
        }
        for (int i = 0; i < model->DataList().Count(); ++i) {
            const auto* row = dynamic_cast<const SearchRow*>(model->DataList()[i].get());
            if (row && row->viewModel) PrintRow(*row, CellAt(i));
        }
    }

    // The list's cell that shows the row at the index, if it is made.
    Tamsine::UI::TradeTopSearchListItem* CellAt(int index) const {
        Brivel::AsyncScrollListView::AsyncScrollListView* list = searchView ? searchView->listView.Get() : nullptr;
        if (!list) return nullptr;
        for (auto* cell : list->ActiveCells())
            if (cell && cell->currentIndex == index) return dynamic_cast<Tamsine::UI::TradeTopSearchListItem*>(cell);
        return nullptr;
    }

    void PrintRow(const SearchRow& row, const Tamsine::UI::TradeTopSearchListItem* cell) {
        const auto& listing = *row.viewModel;
        const std::string head = "row " + std::to_string(row.id) + " " + std::to_string(listing.tradeId) + " ";
        if (!listing.listedItemMasterData || listing.listedItemMasterData->ItemId().empty()) {
            // Read off its cell when one is made: a recycled cell must not go on showing its former listing.
            const bool shown = cell && (cell->CurrentData() || (cell->selectButton && cell->selectButton->gameObject()->activeInHierarchy()));
            Print(head + (shown ? "- shown" : "- hidden"));
            return;
        }
        // The deadline as the row's cell shows it; the same label for a row scrolled out of the list.
        const bool overOneDay = Tamsine::TimeUtility::IsRemainOverOneDay(listing.expireAt);
        const Tamsine::PaletteColorProperty palette{overOneDay ? "Trade/RemainOverOneDay" : "Trade/RemainUnderOneDay"};
        std::string label = Tamsine::UI::TradeListedItemContent::ExpireLabel(listing.expireAt, palette.ColorCode(), true);
        if (cell && cell->CurrentData().get() == &row && cell->expireAtText) label = cell->expireAtText->text();
        const std::string expire = WithoutTags(label);
        // "<color=#RRGGBB>…"
        const std::string colour = label.starts_with("<color=#") && label.size() >= 15 ? label.substr(8, 6) : "-";
        const std::string& target = TradeDefine::ToLabel(listing.listingTargetType);
        Print(head + listing.listedItemMasterData->ItemId() +
              " owned=" + std::to_string(std::max(listing.listedItemHavingCount.Value(), 0)) +
              " wish=" + TextOfBool(listing.isWishListedItem.Value()) + " self=" + TextOfBool(row.isTargetSelf) +
              " colour=" + colour + " wanted=" + WantedMarks(listing) +
              " target=" + (target.empty() ? std::string("-") : OneLine(target)) + " expire=" + OneLine(expire));
    }

    // ID:MARKS per wanted item, as a row of small tiles shows them.
    std::string WantedMarks(const Tamsine::Trade::TradeTopSearchViewModel& listing) {
        Tamsine::UI::TradeWishItemContent::ItemInfos infos;
        for (const auto& wanted : listing.wishItemMasterDataList)
            infos.push_back(std::make_shared<const Tamsine::Trade::TradeWishItemInfo>(wanted));
        wantedBlock->SetupItemList(infos, Tamsine::ItemShow::Count, true);
        std::string out;
        const auto& tiles = wantedBlock->ItemObjects();
        for (std::size_t i = 0; i < infos.size(); ++i) {
            const auto& master = infos[i]->ItemMasterData();
            std::string marks;
            if (i < tiles.size() && master && tiles[i]->gameObject()->activeSelf()) {
                const Tamsine::Item& tile = *tiles[i];
                for (const auto& [flag, name] : {std::pair{Tamsine::ItemShow::Disable, "disable"},
                                                 std::pair{Tamsine::ItemShow::NewBadge, "new"},
                                                 std::pair{Tamsine::ItemShow::AvatarInUse, "inuse"}})
                    if (tile.HasOption(flag)) marks += (marks.empty() ? "" : "+") + std::string(name);
            }
            out += (out.empty() ? "" : ",") + (master ? master->ItemId() : std::string("?")) + ":" +
                   (marks.empty() ? "-" : marks);
        }
        return out.empty() ? "-" : out;
    }

    void Print(const std::string& line) {
        CatchUp();
        std::cout << line << '\n';
    }

    // The trade calls the server received since the last line, each once its request has come.
    void CatchUp() {
        if (!scriptStarted) return;
        const auto calls = server->rpcScript().Calls();
        for (; callsSeen < calls.size(); ++callsSeen) {
            const auto& call = calls[callsSeen];
            if (!IsTradeCall(call.method)) continue;
            if (Tools::HoldBackForRequest(call, requestWait)) return;
            std::string json = "{}";
            if (call.request) {
                google::protobuf::util::JsonPrintOptions options;
                options.always_print_primitive_fields = true;
                options.preserve_proto_field_names = true;
                json.clear();
                if (!google::protobuf::util::MessageToJsonString(*call.request, &json, options).ok()) json = "?";
            }
            std::cout << "rpc " << call.method.substr(call.method.rfind('/') + 1) << ' ' << json << '\n';
        }
    }

    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    std::shared_ptr<LocalServer::ManualServerClock> serverClock;
    std::unique_ptr<LocalServer::Server> server;
    Tools::UnaryCallCounter unaryCalls;
    Tools::LoopbackFrames pump{clock, unaryCalls, serverClock, [this] { CatchUp(); }};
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
};

}  // namespace

int main(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << Usage;
        return 0;
    }
    Arguments arguments;
    if (!Tools::ReadSeededProbeArguments(argc, argv, "tradeprobe", "--trades", LatestMilliseconds, arguments)) return 2;
    // Deadlines more than a day away read as a local date and time in this zone, whatever the machine's.
    Tools::UseProbeZone(arguments.offset);
    return Tools::RunScriptLines<UsageError>("tradeprobe", [&] {
        return [probe = std::make_shared<Probe>(arguments)](const std::vector<std::string>& words,
                                                            const std::string&) { probe->Run(words); };
    });
}
