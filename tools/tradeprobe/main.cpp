// tradeprobe: the trade information, the trade labels, the search tab and its filter screen against
// an in-process local server seeded with accounts and listings, and the listing, trading, history and
// receipt screens over it, driven by a script on stdin.
//
//   tradeprobe --seed FILE --trades FILE --master DIR [--now MS] [--tz ±HH:MM] [--ui] < SCRIPT
//
// The probe signs in as the seed's first account, loads the master tables DIR serves and the owned
// items, reads the trade information, and builds the search model over the app's RPC client with
// the search tab's view and the filter screen on the app's layer facade. Searches start without
// waiting, so a script can flip the switch or search from the filter while a page loads; `wait`
// runs the frames until the trade calls have ended. With --ui the trade presenter runs over the
// trade bundle instead (see UiHarness.h). Exit codes: 0 done, 1 the app or the engine failed, 2 a
// bad argument or a malformed line.

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tools/SeededProbe.h"
#include "tools/ToolSupport.h"
#include "tools/ToolTime.h"
#include "tools/tradeprobe/Probe.h"
#include "tools/tradeprobe/UiHarness.h"

namespace {

constexpr const char* Usage =
    "usage: tradeprobe --seed FILE --trades FILE --master DIR [--now MS] [--tz ±HH:MM] [--ui] < SCRIPT\n"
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

// 2261-07-14T05:46:40Z: the local server's clock counts nanoseconds in 64 bits, up to 2262.
constexpr std::int64_t LatestMilliseconds = 9200000000000LL;

}  // namespace

int main(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << Usage << TradeProbe::UiHarness::Commands();
        return 0;
    }
    TradeProbe::Arguments arguments;
    const auto uiFlag = [&arguments](const std::string& name) { return name == "--ui" && (arguments.ui = true); };
    if (!Tools::ReadSeededProbeArguments(argc, argv, "tradeprobe", "--trades", LatestMilliseconds, arguments, uiFlag))
        return 2;
    // Deadlines more than a day away read as a local date and time in this zone, whatever the machine's.
    Tools::UseProbeZone(arguments.offset);
    return Tools::RunScriptLines<TradeProbe::UsageError>("tradeprobe", [&] {
        return [probe = std::make_shared<TradeProbe::Probe>(arguments)](const std::vector<std::string>& words,
                                                                        const std::string&) { probe->Run(words); };
    });
}
