// shopprobe: the item shop model, its records and the like toggles of its model posts under the
// test clock, against an in-process local server seeded with accounts and shops, driven by a
// script on stdin.
//
//   shopprobe --seed FILE --shops FILE --master DIR [--now MS] [--tz ±HH:MM] [--ui] < SCRIPT
//
// The probe signs in as the seed's first account, loads the master tables DIR serves and the owned
// items, then runs the script. Each frame of 1/60 s first waits (at most 5 s) until no unary call
// is in flight and the posted work is drained; after each command frames run until neither
// remains. With --ui the item shop presenter runs in a headless home harness over the model (see
// UiHarness.h). Exit codes: 0 done, 1 the app or the engine failed, 2 a bad argument or a malformed
// line.

#include <google/protobuf/util/json_util.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/itemshop/DetailData.h"
#include "app/itemshop/ListData.h"
#include "app/itemshop/Model.h"
#include "app/itemshop/ShopItemListData.h"
#include "app/itemshop/ShopUserItemData.h"
#include "app/itemshop/ShopUserItemGroupData.h"
#include "app/network/INetwork.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/user/UserItemData.h"
#include "app/utility/IToggleModel.h"
#include "app/master/IItemMaster.h"
#include "app/master/MasterHandler.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tutorial/Model.h"
#include "app/tutorial/ShopTutorialModel.h"
#include "app/user/UserModel.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/TestClock.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "framework/net/GrpcClient.h"
#include "localserver/SeedFile.h"
#include "localserver/ItemDetailStore.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "localserver/ShopStore.h"
#include "tools/LoopbackApplication.h"
#include "tools/LoopbackConfiguration.h"
#include "tools/ProbeScreens.h"
#include "tools/SeededProbe.h"
#include "tools/ToolSupport.h"
#include "tools/LoopbackFrames.h"
#include "tools/UnaryCallCounter.h"
#include "tools/shopprobe/UiHarness.h"

namespace {

// The 600 seconds and the 2147483647-style ranges quoted to the user are plain text here, so a
// change to MaxAdvanceSeconds must be repeated in this string and in the error message of advance.
// The harness's own commands are not listed; main prints them after this text.
constexpr const char* Usage =
    "usage: shopprobe --seed FILE --shops FILE --master DIR [--now MS] [--tz ±HH:MM] [--ui] < SCRIPT\n"
    "\n"
    "Runs the app's item shop model under the test clock against an in-process local server seeded\n"
    "with the accounts of FILE (--seed), the shops of FILE (--shops) and the master tables of DIR,\n"
    "signed in as the seed's first account with its owned items loaded, and prints what happens.\n"
    "The clock of the server and of the app starts at MS (Unix milliseconds; default\n"
    "2026-01-01T00:00:00Z). The app's local time zone is UTC plus the --tz offset (default +00:00).\n"
    "Commands, one per line:\n"
    "  list                          -> list N closed=true|false, then per entry\n"
    "                                   shop ID rental=true|false wish=true|false\n"
    "  detail ID [force]             -> detail RESULT, then for a detail\n"
    "                                   rows AV RM all=N owned=M\n"
    "                                   gauge enable=B cur=C prev=P max=X reward=B bonus=B rate=R\n"
    "                                   closed true|false, models K, like on|off COUNT\n"
    "  slots ID                      -> per slot, avatar rows first: slot RARITY I ids=A[,B] counts=CA[,CB]\n"
    "  draw coin SHOP SALE PRICE\n"
    "  draw ticket SHOP SALE TYPE PRICE\n"
    "  draw choice SHOP SALE TYPE ITEM PRICE\n"
    "                                -> draw RESULT, then per group: group ID,...\n"
    "  reward SHOP ITEM              -> reward RESULT ITEM|none COUNT\n"
    "  closed ASC|DESC | more        -> closed N hasnext=B ids=ID,... (the whole list)\n"
    "  like SHOP on|off              switches the like toggle of the shop's cached detail\n"
    "  wallet                        -> wallet PAID FREE\n"
    "  tickets TYPE                  -> tickets TYPE N (valid tickets of the type)\n"
    "  possess ID                    -> possess ID COUNT\n"
    "  tutorial                      -> tutorial SPIN RENTAL\n"
    "  rental-opened                 marks the rental outfit as opened from a shop\n"
    "  live                          -> live N (shop details not yet disposed)\n"
    "  advance SECONDS               frames of 1/60 s, up to 600 seconds\n"
    "  dispose                       disposes the item shop model\n"
    "Events: rpc METHOD JSON for each shop, like or post-list call the server receives (the request in\n"
    "protobuf JSON), message TEXT for each text sent to the model's message sink.\n"
    "The preference store and local database are those of PLUMETTA_DATA: point it at a scratch\n"
    "folder. Blank lines and lines starting with # are skipped. Exit 0 done, 1 the app failed, 2 a\n"
    "bad argument or line.\n";

// Taken from the frame pump so that the number of frames advance computes and the step each frame
// makes cannot drift apart.
constexpr double FrameSeconds = Tools::LoopbackFrames::FrameSeconds;
// At 60 frames a second this caps one advance line at 36,000 frames.
constexpr double MaxAdvanceSeconds = 600;
// 9999-12-31T23:59:59.999Z: the clock reads no later instant.
constexpr std::int64_t LatestMilliseconds = 253402300799999LL;

// Signals a malformed argument or script line, as opposed to a failure of the app. It does not
// derive from std::exception, so handlers for standard exceptions do not catch it; main names it
// as the usage error type for the script runner.
struct UsageError {
    std::string message;
};

// Extends the shared probe arguments rather than wrapping them, so one object can be filled by
// ReadSeededProbeArguments and passed on to StartSeededServer.
struct Arguments : Tools::SeededProbeArguments {
    bool ui = false;
};

// Checks the range before narrowing, so the cast cannot change the value: 2147483647 passes, while
// 2147483648 or a negative number ends in a UsageError. The what text opens that message, as in
// "draw coin takes a whole number...".
std::int32_t ParseCount(const std::string& text, const char* what) {
    const auto value = Tools::ParseWholeBetween(text, 0, INT32_MAX);
    if (!value) throw UsageError{std::string(what) + " takes a whole number from 0 to 2147483647: " + text};
    return static_cast<std::int32_t>(*value);
}

pb::ShopTicketType::Enum ParseTicketType(const std::string& text) {
    // Enum_Parse matches the exact value name, case included. NONE is itself a parsable name,
    // hence the separate test that refuses it as a ticket type.
    pb::ShopTicketType::Enum type = pb::ShopTicketType::NONE;
    if (!pb::ShopTicketType::Enum_Parse(text, &type) || type == pb::ShopTicketType::NONE)
        throw UsageError{"unknown ticket type: " + text};
    return type;
}

const char* TextOfBool(bool value) { return value ? "true" : "false"; }

// One decimal, as the gauge line shows its floats.
std::string TenthsText(float value) {
    // The fixed flag makes precision count decimals: 3 prints as 3.0 and 2.5 as 2.5. Without it
    // precision 1 would mean one significant digit, and 12 would print as 1e+01.
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    out << value;
    return out.str();
}

// The id of an item record: its master row's; "?" for an item the master lacks.
std::string ItemIdOf(const Tamsine::UserItemData::MasterData& master) { return master ? master->ItemId() : "?"; }

// The comma depends on whether any text has been written yet, not on the position: {"a","b"} gives
// a,b and an empty list gives an empty string. Leading empty texts therefore leave no comma
// behind.
std::string Joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& text : texts) out += (out.empty() ? "" : ",") + text;
    return out;
}

// The calls whose requests the probe prints: the shop service's, the two like calls and the
// post list the second-avatar introduction asks for.
bool IsShownCall(const std::string& path) {
    // Paths have the form /package.Service/Method. The shop service is matched by its prefix, so a
    // new shop method is shown without a change here, while post calls have to be named one by
    // one.
    return path.starts_with("/pb.ShopService/") || path == "/pb.PostService/LikeToPost" ||
           path == "/pb.PostService/UnlikeToPost" || path == "/pb.PostService/GetPostList";
}

// Owns the server, the signed-in app and the models built over it, and runs one script line per
// call of Run. The models hold raw pointers into the app, so construction goes server, app,
// sign-in, models, harness, and the destructor undoes it explicitly instead of relying on member
// order.
class Probe {
public:
    // Both clocks start from the same millisecond value, so the app and the server agree on the
    // time before the first frame. The pump is given both of them to move on from there.
    explicit Probe(const Arguments& arguments)
        : clock(Tools::WallTicksOfUnixMilliseconds(arguments.nowMilliseconds)),
          serverClock(std::make_shared<LocalServer::ManualServerClock>(arguments.nowMilliseconds)) {
        std::vector<std::string> uids;
        try {
            // The shops are installed through the callback because they need the running server's
            // shop and post stores. The call also fills uids, whose first entry is the account
            // signed in below.
            server = Tools::StartSeededServer(arguments, serverClock, [&](LocalServer::Server& started) {
                LocalServer::ShopStore::InstallFile(started.shops(), started.posts(), arguments.dataFile);
            }, uids);
        } catch (const std::runtime_error& error) {
            // A seed or shop file that cannot be used is the caller's mistake, so it is turned
            // into the error type that stands for bad input rather than an app failure.
            throw UsageError{error.what()};
        }

        // The configuration is derived from the running server, so the server has to exist before
        // the app starts.
        configuration = Tools::LoopbackConfiguration(*server);
        app = Tools::StartApplication(root, configuration, unaryCalls);
        SignIn(uids.front());
        // Has to follow the sign-in: it takes addresses of the signed-in user's entities and of
        // the master tables.
        BuildModels();
        // The item confirmation of the pickers opens over the server's item detail: a plain one
        // for every item of the master.
        if (arguments.ui)
            for (const std::string& itemId : app->Master()->Item().Keys()) server->itemDetails().PutEmpty(itemId);
        // The harness receives Print and Frame instead of writing and pumping by itself. Its lines
        // then appear in order with the rpc lines, and its waiting moves the same clocks as the
        // rest of the probe.
        if (arguments.ui) {
            ui = std::make_unique<ShopProbe::UiHarness>(
                *app, *shop, [this](const std::string& line) { Print(line); }, [this] { Frame(); });
            // Both setters take a raw pointer to the server; the destructor drops the harness
            // first, so the pointer does not outlive its target.
            ui->SetInventoryServer(server.get());
            ui->SetTrialServer(server.get());
        }
        // Finishes work started while the models and the harness were built, so that it does not
        // run in the middle of the first script command.
        Settle();
    }

    // Releases users before what they use. The harness refers to the app and the shop model; the
    // shop model points into the tutorial model and the app's user entities; the app talks to the
    // server. Dispose on the shop model has to tolerate a second call, since the dispose command
    // may already have made one.
    ~Probe() {
        ui.reset();
        shop->Dispose();
        shop.reset();
        tutorial.reset();
        app->Dispose();
        app.reset();
        server->Shutdown();
    }

    // Expects at least one word, as words[0] is read unchecked. A command either throws a
    // UsageError or ends in Settle, so the next line starts with no call in flight and no posted
    // work pending.
    void Run(const std::vector<std::string>& words, const std::string& line) {
        const std::string& command = words[0];
        auto& user = *app->UserModel();
        // The count leaves out the command word itself: for reward SHOP ITEM it is 2 while words
        // holds 3.
        const auto argumentsAre = [&](std::size_t count) {
            if (words.size() != count + 1) throw UsageError{Tools::ArgumentCountMessage(command, count)};
        };
        // With --ui the harness sees each line first. It returns true for a line it has handled;
        // false lets the line fall through to the model commands below.
        if (ui) {
            bool ran = false;
            try {
                ran = ui->Run(words, line);
            } catch (const ShopProbe::UiUsageError& error) {
                // The script runner is told of UsageError alone, so the harness's own error type
                // is converted here.
                throw UsageError{error.what()};
            }
            if (ran) {
                // This branch returns early and would otherwise miss the Settle at the end of Run.
                Settle();
                return;
            }
        }
        if (command == "list") {
            argumentsAre(0);
            RunList();
        } else if (command == "detail") {
            // Checks its own word count because force is optional; a third word other than force
            // is refused rather than ignored.
            if (words.size() != 2 && !(words.size() == 3 && words[2] == "force"))
                throw UsageError{"detail takes ID [force] (see --help)"};
            RunDetail(words[1], words.size() == 3);
        } else if (command == "slots") {
            argumentsAre(1);
            RunSlots(words[1]);
        } else if (command == "draw") {
            RunDraw(words);
        } else if (command == "reward") {
            argumentsAre(2);
            Engine::Task<Tamsine::ItemShop::Model::Reward> taking = shop->ReceiveShopSpinBonus(words[1], words[2]);
            // The task advances through the frames Until runs, so it is polled rather than blocked
            // on, and its result is read after it reports completion. The other model commands
            // follow the same pattern.
            Until([&] { return taking.IsCompleted(); });
            const auto& [record, result] = taking.Result();
            // Without a record the line ends in "none 0". With one, the count is read from the
            // inventory after the call, so it shows what the user owns now, not how many were just
            // given.
            const std::string id = record ? ItemIdOf(record->Master) : std::string();
            Print("reward " + pb::ReceiveShopSpinGaugeRewardResponse::ResultType_Name(result) + " " +
                  (record ? id + " " + std::to_string(user.InventoryEntity.PossessCount(id)) : std::string("none 0")));
        } else if (command == "closed") {
            argumentsAre(1);
            if (words[1] != "ASC" && words[1] != "DESC") throw UsageError{"closed takes ASC or DESC: " + words[1]};
            // The word was checked just above, so anything that is not ASC can only be DESC here.
            const auto sort = words[1] == "ASC" ? pb::GetClosedShopListRequest::ASC : pb::GetClosedShopListRequest::DESC;
            Engine::Task<void> loading = shop->ClosedShopModel().LoadListAsync(sort, Engine::CancellationToken());
            Until([&] { return loading.IsCompleted(); });
            loading.Result();
            PrintClosed();
        } else if (command == "more") {
            argumentsAre(0);
            Engine::Task<void> loading = shop->ClosedShopModel().MoreLoadListAsync();
            Until([&] { return loading.IsCompleted(); });
            loading.Result();
            PrintClosed();
        } else if (command == "like") {
            argumentsAre(2);
            if (words[2] != "on" && words[2] != "off") throw UsageError{"like takes SHOP on|off: " + words[2]};
            // Looks the detail up in the model and loads nothing, so the script has to run detail
            // for this shop first; otherwise the line is a usage error.
            const auto detail = shop->GetShopDetail(words[1]);
            if (!detail || !detail->likeModel) throw UsageError{"no like toggle for " + words[1] + " (open it with detail)"};
            detail->likeModel->SetIsOn(words[2] == "on");
            // Flipping the toggle may start a call and post work. Without this wait the like line
            // could be printed while that call is still in flight; the Settle at the end of Run
            // comes too late for it.
            Settle();
            PrintLike(*detail);
        } else if (command == "live") {
            argumentsAre(0);
            Print("live " + std::to_string(shop->LiveDetailCount()));
        } else if (command == "dispose") {
            argumentsAre(0);
            shop->Dispose();
        } else if (command == "wallet") {
            argumentsAre(0);
            Print("wallet " + user.WalletEntity.PaidPrimaryCoin().Value().ToString() + " " +
                  user.WalletEntity.FreePrimaryCoin().Value().ToString());
        } else if (command == "tickets") {
            argumentsAre(1);
            const auto type = ParseTicketType(words[1]);
            const auto valid = user.TicketEntity.GetValidTicketIds(type, INT32_MAX);
            Print("tickets " + words[1] + " " + std::to_string(valid.size()));
        } else if (command == "possess") {
            argumentsAre(1);
            Print("possess " + words[1] + " " + std::to_string(user.InventoryEntity.PossessCount(words[1])));
        } else if (command == "tutorial") {
            argumentsAre(0);
            const auto [spins, rentalOpened] = tutorial->ShopModel().GetShopListViewTutorialInfo();
            Print("tutorial " + std::to_string(spins) + " " + (rentalOpened ? "true" : "false"));
        } else if (command == "rental-opened") {
            argumentsAre(0);
            tutorial->ShopModel().SetOpenRentalPostCreateOnce();
        } else if (command == "advance") {
            argumentsAre(1);
            // Every second of it runs as frames, so the timers tick as in the app.
            const auto seconds = Tools::ScriptNumber(words[1], MaxAdvanceSeconds);
            if (!seconds) throw UsageError{"advance takes seconds from 0 to 600: " + words[1]};
            // Rounds to the nearest frame, as 1/60 has no exact binary form and truncation could
            // lose one. 0.5 s gives 30 frames, 0.01 s is 0.6 of a frame and gives 1, and 0.008 s
            // is 0.48 and gives none.
            const auto frames = static_cast<long>(std::llround(*seconds / FrameSeconds));
            for (long frame = 0; frame < frames; ++frame) Frame();
        } else {
            throw UsageError{"not a command: " + command + " (see --help)"};
        }
        Settle();
    }

private:
    void SignIn(const std::string& uid) {
        // The sign-in helper waits through Until, so its calls progress on the probe's own frames.
        // The harness does not exist yet at this point.
        Tools::SignInSeededAccount(*app, uid, [this](const std::function<bool()>& done) { Until(done); });
        // The sign-in and loads are the probe's set-up, not the script's.
        callsSeen = server->rpcScript().Calls().size();
    }

    // Builds the tutorial model first because the shop model keeps a pointer to its ShopModel.
    // Most other arguments are raw pointers into the app, which therefore has to outlive the shop
    // model.
    void BuildModels() {
        auto& user = *app->UserModel();
        tutorial = std::make_unique<Tamsine::Tutorial::Model>(app->LocalDbAccessor()->TutorialDataAccessor());
        // The model gets a getter that asks the network for its client at each use, rather than a
        // client fetched once here.
        Tamsine::INetwork* network = app->Network();
        // May be null, in which case the model is given a null avatar instead of a member of a
        // missing profile.
        const auto* own = user.ProfileEntity.MyselfClientUserModel();
        shop = std::make_unique<Tamsine::ItemShop::Model>(
            [network] { return network ? network->Client() : nullptr; }, &app->Master()->Item(),
            own ? &own->Basic().Avatar() : nullptr, &app->Master()->BannedGiphy(), &user.InventoryEntity,
            &user.WishEntity, &user.WalletEntity, &user.TicketEntity, &user.ActivityEntity, &tutorial->ShopModel(),
            [this](const std::string& text) { Print("message " + Tools::OneLine(text)); });
    }

    void RunList() {
        Engine::Task<void> loading = shop->LoadListAsync();
        Until([&] { return loading.IsCompleted(); });
        loading.Result();
        // The load task itself returns nothing; the entries are read from the model's list once
        // the load has completed.
        const auto shops = shop->ShopList().Value();
        Print("list " + std::to_string(shops.size()) + " closed=" + TextOfBool(shop->ExsistClosedShop()));
        for (const auto& entry : shops)
            Print("shop " + entry->shopId + " rental=" + TextOfBool(entry->isRentalTutorial) +
                  " wish=" + TextOfBool(entry->hasWishItem.Value()));
    }

    // The result line is printed for any outcome, the remaining lines only when a detail came
    // back. The task and the copied pointer both end with this method, so neither keeps the detail
    // alive for a later live command.
    void RunDetail(const std::string& shopId, bool force) {
        Engine::Task<std::pair<Tamsine::ItemShop::Model::DetailResult, std::shared_ptr<Tamsine::ItemShop::DetailData>>>
            loading = shop->LoadGachaDetailAsync(shopId, force);
        Until([&] { return loading.IsCompleted(); });
        // Only the model keeps the detail past this line.
        const auto [result, detail] = loading.Result();
        Print("detail " + pb::GetShopDetailResponse::ResultType_Name(result));
        if (!detail) return;
        Print("rows " + std::to_string(detail->avatarDataList.size()) + " " + std::to_string(detail->roomDataList.size()) +
              " all=" + std::to_string(detail->allItemCount) +
              " owned=" + std::to_string(detail->allOwnedItemCountRp().Value()));
        const auto& gauge = detail->spinGaugeBonusData;
        Print(std::string("gauge enable=") + TextOfBool(gauge.isEnable()) + " cur=" + TenthsText(gauge.CurrentCount()) +
              " prev=" + TenthsText(gauge.PreviousCount()) + " max=" + TenthsText(gauge.maxCount()) +
              " reward=" + TextOfBool(gauge.HasReward()) + " bonus=" + TextOfBool(gauge.hasBonus()) +
              " rate=" + TenthsText(gauge.bonusRate()));
        Print(std::string("closed ") + TextOfBool(detail->IsShopClosed()));
        Print("models " + std::to_string(detail->modelList.size()));
        PrintLike(*detail);
    }

    void PrintLike(const Tamsine::ItemShop::DetailData& detail) {
        // A detail without a toggle prints as off, yet still with its count, as in "like off 12".
        // The on and off text alone does not tell the two cases apart.
        const bool on = detail.likeModel && detail.likeModel->IsOn().Value();
        Print(std::string("like ") + (on ? "on " : "off ") + std::to_string(detail.likeCount.Value()));
    }

    // Reads the detail the model already has, without loading. An unknown shop prints "slots none"
    // and is not a usage error, unlike in the like command.
    void RunSlots(const std::string& shopId) {
        const auto detail = shop->GetShopDetail(shopId);
        if (!detail) {
            Print("slots none");
            return;
        }
        // The order of this list is the output order, avatar rows before room rows. Pointers avoid
        // copying the two row lists. The printed slot index restarts at 0 in each row, so it is
        // not unique across the output.
        for (const auto* rows : {&detail->avatarDataList, &detail->roomDataList})
            for (const auto& row : *rows)
                for (std::size_t i = 0; i < row.itemGroupData.size(); ++i) {
                    std::vector<std::string> ids;
                    std::vector<std::string> counts;
                    for (const auto& item : row.itemGroupData[i].UserItemData()) {
                        // An entry without a record still adds to both lists, which keeps ids and
                        // counts aligned: ids=A,? counts=2,-1. The -1 separates a missing record
                        // from one that merely lacks its master row, which shows ? with its real
                        // count.
                        const auto record = item->UserItemData().Value();
                        ids.push_back(record ? ItemIdOf(record->Master) : "?");
                        counts.push_back(std::to_string(record ? record->Count.Value() : -1));
                    }
                    Print("slot " + pb::ItemRarity::Enum_Name(row.rarity) + " " + std::to_string(i) + " ids=" +
                          Joined(ids) + " counts=" + Joined(counts));
                }
    }

    void RunDraw(const std::vector<std::string>& words) {
        // A bare draw leaves kind empty and so reaches the usage error below instead of reading
        // past the end of words.
        const std::string kind = words.size() > 1 ? words[1] : std::string();
        // Each kind starts its task in its own branch, so the variable begins empty. The last
        // branch throws, which means the task is set whenever the code after the branches runs.
        std::optional<Engine::Task<Tamsine::ItemShop::Model::Draw>> drawing;
        if (kind == "coin" && words.size() == 5) {
            // The sizes include draw and the kind, so coin SHOP SALE PRICE makes 5 words. The
            // price is parsed while the arguments are evaluated, so a malformed one throws before
            // any draw is started.
            drawing.emplace(shop->SpinGachaByPrimaryCoin(words[2], words[3], ParseCount(words[4], "draw coin")));
        } else if (kind == "ticket" && words.size() == 6) {
            drawing.emplace(shop->SpinGachaByTicket(words[2], words[3], ParseTicketType(words[4]),
                                                    ParseCount(words[5], "draw ticket")));
        } else if (kind == "choice" && words.size() == 7) {
            drawing.emplace(shop->UseChoiceTicket(words[2], words[3], ParseTicketType(words[4]), words[5],
                                                  ParseCount(words[6], "draw choice")));
        } else {
            throw UsageError{"draw takes coin SHOP SALE PRICE, ticket SHOP SALE TYPE PRICE or choice SHOP SALE TYPE ITEM "
                             "PRICE (see --help)"};
        }
        Until([&] { return drawing->IsCompleted(); });
        const auto& [groups, result] = drawing->Result();
        Print("draw " + pb::ShopPurchaseResponse::ResultType_Name(result));
        // Without groups the result line stands alone; a missing group list is not treated as an
        // error.
        if (!groups) return;
        for (const auto& group : *groups) {
            std::vector<std::string> ids;
            for (const auto& item : group.Items()) ids.push_back(ItemIdOf(item.Master));
            Print("group " + Joined(ids));
        }
    }

    // Prints the list as the model now holds it, not just what the last call added. An empty list
    // gives "closed 0" and nothing after ids=.
    void PrintClosed() {
        auto& closed = shop->ClosedShopModel();
        std::vector<std::string> ids;
        for (const auto& entry : closed.ShopList().Value()) ids.push_back(entry->shopId);
        Print("closed " + std::to_string(ids.size()) + " hasnext=" + TextOfBool(closed.HasNext()) + " ids=" + Joined(ids));
    }

    void Print(const std::string& line) {
        // Pending rpc lines go out first, so a request appears above the line reporting its
        // outcome, for example rpc LikeToPost before like on 1. Output that bypasses Print would
        // lose that order.
        CatchUp();
        std::cout << line << '\n';
    }

    // The shop and like calls the server received since the last line.
    void CatchUp() {
        // Works on a copy of the call log; a call that arrives during the loop is left for the
        // next CatchUp. The index also moves past calls that are not shown, so each is examined
        // once.
        const auto calls = server->rpcScript().Calls();
        for (; callsSeen < calls.size(); ++callsSeen) {
            const auto& call = calls[callsSeen];
            if (!IsShownCall(call.method)) continue;
            // A call recorded without a request prints as {}, and one that cannot be converted as
            // ?. The default is cleared before conversion so that it cannot remain in front of the
            // JSON.
            std::string json = "{}";
            if (call.request) {
                json.clear();
                if (!google::protobuf::util::MessageToJsonString(*call.request, &json).ok()) json = "?";
            }
            // Keeps the part after the last slash: /pb.PostService/LikeToPost becomes LikeToPost.
            std::cout << "rpc " << call.method.substr(call.method.rfind('/') + 1) << ' ' << json << '\n';
        }
    }

    void SyncServerClock() { pump.SyncServerClock(); }
    bool Idle() const { return pump.Idle(); }
    void Frame() { pump.Frame(); }
    // The callers' conditions capture their task by reference. That holds because this returns
    // before the task leaves the caller's scope; a condition must not be stored for later.
    template <class Done>
    void Until(Done done, const char* what = "the command did not finish") {
        pump.Until(done, what);
    }
    void Settle() { pump.Settle(); }

    // Members are initialised in the order they are declared, and the pump below needs the clock,
    // the call counter and the server clock to exist before it. Keep those three above it.
    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    // Registered while the members are initialised, thus before the constructor body starts the
    // app, and kept for as long as the probe lives. It is declared after the plugin it came from,
    // so it is released first.
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    // Shared by the server and the pump, so the time the pump sets is the time the server reads.
    std::shared_ptr<LocalServer::ManualServerClock> serverClock;
    std::unique_ptr<LocalServer::Server> server;
    Tools::UnaryCallCounter unaryCalls;
    // The hook already runs during the sign-in, when the server exists but the harness does not,
    // hence the test of ui. CatchUp comes first so that the requests of a frame are printed before
    // anything the harness reports for it.
    Tools::LoopbackFrames pump{clock, unaryCalls, serverClock, [this] {
                                   CatchUp();
                                   if (ui) ui->AfterFrame();
                               }};
    Tamsine::ApplicationConfiguration configuration;
    Engine::ObjectRef<Engine::GameObject> root;
    std::unique_ptr<Tamsine::ApplicationOperator> app;
    std::unique_ptr<Tamsine::Tutorial::Model> tutorial;
    std::unique_ptr<Tamsine::ItemShop::Model> shop;
    std::unique_ptr<ShopProbe::UiHarness> ui;
    // Index of the first entry in the server's call log that has not been handled yet. It only
    // moves forward.
    std::size_t callsSeen = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // Answered before the arguments are read, so help works without the required options.
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << Usage << ShopProbe::UiHarness::Commands() << ShopProbe::UiHarness::InventoryCommands()
                  << ShopProbe::UiHarness::TrialCommands();
        return 0;
    }
    Arguments arguments;
    // The single equals sign is intended: for --ui it sets the flag and yields true, which reports
    // the option as recognised. For any other name the left side is false and the flag stays
    // untouched.
    const auto uiFlag = [&arguments](const std::string& name) { return name == "--ui" && (arguments.ui = true); };
    if (!Tools::ReadSeededProbeArguments(argc, argv, "shopprobe", "--shops", LatestMilliseconds, arguments, uiFlag))
        return 2;
    // Set before the probe is built, so the app starts up with the requested offset already in
    // force.
    Tools::UseProbeZone(arguments.offset);
    // The probe is built inside the factory, so a UsageError from its constructor reaches the
    // script runner like one from a script line. It is held by shared_ptr because Probe has
    // unique_ptr members and cannot be copied, whereas the returned lambda stays copyable; the
    // probe is torn down when the last copy goes.
    return Tools::RunScriptLines<UsageError>("shopprobe", [&] {
        return [probe = std::make_shared<Probe>(arguments)](const std::vector<std::string>& words,
                                                            const std::string& line) { probe->Run(words, line); };
    });
}
