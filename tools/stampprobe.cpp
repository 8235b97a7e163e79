// stampprobe: the app's sticker and GIF picker (presenter, stamp model, sticker sources and view) under
// the test clock, against an in-process seeded local server with its GIF side, signed in as the
// seed's first account, driven by a script on stdin.
//
//   stampprobe --seed FILE --master DIR < SCRIPT
//
// Frames are 1/60 s from 2026-01-01T00:00:00Z; each command runs to its end (its calls answered and
// handled) before the next line is read. Exit codes: 0 done, 1 the app or the engine failed, 2 a bad
// argument or a malformed line.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/asset/facade/AssetHandler.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/MasterHandler.h"
#include "app/savedata/StampHistoryAccessor.h"
#include "app/savedata/StampSearchHistoryAccessor.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/stamp/Model.h"
#include "app/stamp/Presenter.h"
#include "app/stamp/StampRowData.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/stamp/GifImage.h"
#include "app/ui/stamp/GifItemGroup.h"
#include "app/ui/stamp/StampScrollView.h"
#include "app/ui/stamp/StampView.h"
#include "app/ui/stamp/StampViewTab.h"
#include "app/ui/stamp/StickerItemGroup.h"
#include "app/user/UserModel.h"
#include "app/utility/GiphyUtility.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Guid.h"
#include "engine/core/MainThread.h"
#include "engine/core/TestClock.h"
#include "engine/core/Utf16.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/NativeMessages.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/core/giphy/GiphyRequester.h"
#include "framework/input/NativeEditText.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "localserver/HttpServer.h"
#include "localserver/RpcScript.h"
#include "tools/ProbeCalls.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "tools/JsonText.h"
#include "tools/LoopbackApplication.h"
#include "tools/LoopbackConfiguration.h"
#include "tools/ToolSupport.h"
#include "tools/UnaryCallCounter.h"

namespace {

// This text is the written contract for the script grammar and the printed lines. Probe::Run
// parses the commands it lists, and RunOpen, PrintRows, PrintHistory, NoteShownTab and PrintSent
// print the lines it describes, so a change to any of them needs a matching change here.
constexpr const char* Usage =
    "usage: stampprobe --seed FILE --master DIR < SCRIPT\n"
    "\n"
    "Runs the app's sticker and GIF picker (its presenter, stamp model, sticker sources and view) under\n"
    "the test clock (frames of 1/60 s from 2026-01-01T00:00:00Z) against an in-process local server\n"
    "seeded from FILE (master tables from DIR) whose HTTP side is the GIF service (the probe sets the\n"
    "GIF service's address and key settings), signed in as the seed's first account, with the\n"
    "preference store and local database of PLUMETTA_DATA. Two pickers as the app has them: the home\n"
    "one (the GIF service's stickers, the common sticker search words) and the outfit one (the\n"
    "stickers most used in posts, the outfit's sticker search words); both share the use histories.\n"
    "Every command runs to its end. Commands, one per line:\n"
    "  source gif|post        the picker the next open lines use: the home one (gif, the default)\n"
    "                         or the outfit one (post)\n"
    "  open comment           opens it as the comment screens do: stickers and GIFs, each pick shown\n"
    "                         large for confirmation first\n"
    "  open chat              opens it as the chat screen does: every tab\n"
    "  open deco              opens it as the outfit decoration screen does: no sticker on the outfit\n"
    "                         yet, the last tab, word and scroll restored, stickers only\n"
    "  close                  presses the picker's close button\n"
    "  tab sticker|gif        presses that tab's button\n"
    "  search TEXT            TEXT (a JSON string) typed into the current tab's search field, then\n"
    "                         the keyboard closed, which searches it\n"
    "  more                   scrolls the current tab's list to its end, which loads its next page\n"
    "  scroll N               scrolls the current tab's list to row N (0 to the last row)\n"
    "  choose ID              taps the item with that GIF id in the current tab (scrolled to first\n"
    "                         when it is not on screen), then the confirm button when the picker\n"
    "                         shows the pick large\n"
    "  keyboard open H        the current tab's keyboard opens with a height of H pixels (0 to the\n"
    "                         screen height), as the native input layer reports it\n"
    "  keyboard closed        the keyboard closes with the field's text\n"
    "  rows sticker|gif       -> one row line per row of that tab of the current source's picker,\n"
    "                         then one per past search word: row label TEXT [SUBLABEL] | row stickers\n"
    "                         ID,... | row gifs ID,... | row more | row history WORD\n"
    "  history stickers|gifs|stickerwords|gifwords   -> history NAME ITEM,... most recent first (-\n"
    "                         when empty): the used stickers' or GIFs' ids, or the search words\n"
    "                         (stickerwords: the current source's)\n"
    "  shot FILE.png          the screen as drawn now (750x1334, texts drawn) -> shot FILE\n"
    "Printed as it happens: chosen sticker|gif ID URL for each pick the picker emits, loaded TAB for\n"
    "each first-page load that ran, restored TAB N for a tab shown again with its rows kept, at its\n"
    "first visible row N. After each command: gifsend PATH KEY=VALUE&... per request to the GIF\n"
    "service's API (query values decoded, sorted by key, api_key left out, control characters kept\n"
    "percent-encoded), then send METHOD REQUEST per call to the game server. Words with a comma,\n"
    "a quote, a control character or a space at an end, and the word \"-\", are printed as JSON\n"
    "strings. Blank lines and lines starting with # are skipped. Exit 0 done, 1 the app failed, 2 a\n"
    "bad argument or line.\n";

// Until and Settle give up after this many frames and throw. At 1/60 s a frame that is 50 s of
// test-clock time, so a load that never ends becomes a failed run, not a hang.
constexpr int SettleFrameLimit = 3000;
constexpr double FrameSeconds = 1.0 / 60;
// The limit Frame hands to PumpUntil while it waits for Drained. Frame ignores how that wait
// ended, so work still in flight after it doesn't stop the clock from advancing; the frame limits
// catch that case.
constexpr double DrainWaitSeconds = 5;
// Frames after a tap or a field report: the view's streams and the presenter's loads start in them.
constexpr int ReactionFrames = 3;
constexpr const char* ProbeGifKey = "stampprobe-gif-service";

using Tamsine::UI::StampView::TabType;

// Marks a mistake in the script or the arguments, as opposed to a failure of the app. It doesn't
// derive from std::exception, so the std::runtime_error handlers in main and in the constructor
// let it pass unchanged.
struct UsageError {
    std::string message;
};

// The same two words ParseTab accepts, so a printed tab name can be used again in a script line.
const char* TabName(TabType tab) { return tab == TabType::Gif ? "gif" : "sticker"; }

TabType ParseTab(const std::string& text, const std::string& command) {
    if (text == "sticker") return TabType::Sticker;
    if (text == "gif") return TabType::Gif;
    throw UsageError{command + " takes sticker or gif: " + text};
}

// Bounds are inclusive. Text that isn't a number, or is too large for long long, makes std::stoll
// throw; the empty handler drops that exception so that both cases reach the same UsageError as a
// value out of range.
long long ParseInteger(const std::string& text, long long low, long long high, const char* what) {
    try {
        std::size_t used = 0;
        const long long value = std::stoll(text, &used);
        // stoll stops at the first character it can't use, so the count of characters read must
        // match the whole text: "12px" reads 2 of 4 and is refused. A leading plus, which stoll
        // would accept, is refused separately.
        if (used == text.size() && value >= low && value <= high && !text.starts_with('+')) return value;
    } catch (const std::exception&) {
    }
    throw UsageError{std::string(what) + " takes a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ": " + text};
}

// The JSON string after the command word of a `search` line.
std::string ParseSearchText(const std::string& line) {
    const std::string usage = "search takes TEXT, a JSON string";
    // Works on the raw line because TEXT may hold blanks that splitting into words would lose. The
    // first "search" in the line is the command word itself, since Run comes here only when that
    // is the first word; 6 is its length.
    std::size_t at = line.find("search") + 6;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::u16string units;
    try {
        // Moves `at` past the closing quote, which the check for trailing text below relies on.
        units = Tools::ParseJsonString(line, at);
    } catch (const Tools::MalformedText& error) {
        throw UsageError{usage + ": " + error.what()};
    }
    // A lone surrogate has no UTF-8 form; the field never holds one.
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A high surrogate followed by a low one is a valid pair, and the extra step skips its
        // second half. D83D DE00 passes as one character, while D83D followed by a letter, or DE00
        // alone, is refused.
        if (Engine::IsHighSurrogate(units[i]) && i + 1 < units.size() && Engine::IsLowSurrogate(units[i + 1]))
            ++i;
        else if (Engine::IsSurrogate(units[i]))
            throw UsageError{usage + ": a lone surrogate"};
    }
    // Blanks after the closing quote are accepted because they give no words; anything else there
    // is an error, so a badly quoted TEXT isn't silently cut short.
    if (!Tools::Words(line.substr(at)).empty()) throw UsageError{usage + ": text after the string"};
    return Engine::ToUtf8(units);
}

// A word as an item of a printed list: as it stands, or as a JSON string where it could be misread.
std::string ItemText(const std::string& word) {
    // The emptiness test has to come first, because front() and back() need at least one
    // character. "-" is quoted because ItemList prints a bare one for an empty list.
    bool plain = !word.empty() && word != "-" && word.front() != ' ' && word.back() != ' ';
    // Read as unsigned so that the bytes of a UTF-8 character, 0x80 and up, don't turn negative
    // and pass for control characters. A word like a,b is printed as "a,b" in quotes, so its comma
    // can't be taken for the list separator.
    for (unsigned char c : word)
        if (c < 0x20 || c == 0x7f || c == ',' || c == '"' || c == '\\') plain = false;
    return plain ? word : Tools::JsonString(word);
}

// Callers pass items already run through ItemText. That matters for the separator, which is left
// out while the text is still empty: an empty word arrives as a pair of quotes, so it still gets
// its comma.
std::string ItemList(const std::vector<std::string>& items) {
    if (items.empty()) return "-";
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : ",") + item;
    return text;
}

// A service address's GIF id, or the address itself when it has none.
std::string IdOf(const std::string& url) { return Tamsine::GiphyUtility::GetGiphyId(url).value_or(url); }

// A query piece decoded as the GIF service reads it ('+' a blank); control characters stay
// percent-encoded so that a line stays one line.
std::string QueryDecoded(std::string_view text) {
    // "a%20b+c" becomes "a b c", while "%0A" stays as those three characters. A percent sign
    // without two hex digits after it, such as "%4" at the end or "%zz", is copied as it stands.
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && Tools::HexDigit(text[i + 1]) >= 0 &&
                   Tools::HexDigit(text[i + 2]) >= 0) {
            const int value = Tools::HexDigit(text[i + 1]) * 16 + Tools::HexDigit(text[i + 2]);
            const auto byte = static_cast<unsigned char>(value);
            // The original three characters are copied, not rebuilt from the byte, so the case of
            // the hex digits stays as the request had it.
            if (byte < 0x20 || byte == 0x7f)
                decoded += std::string(text.substr(i, 3));
            else
                decoded += static_cast<char>(byte);
            // Skips the two hex digits; the loop's own step then moves past the percent sign.
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// "gifsend PATH KEY=VALUE&..." of one recorded request target.
std::string GifSendLine(const std::string& target) {
    // Without a question mark the position is npos, so substr takes the whole target as the path
    // and the parameter list stays empty.
    const auto question = target.find('?');
    const std::string path = QueryDecoded(target.substr(0, question));
    std::vector<std::pair<std::string, std::string>> parameters;
    if (question != std::string::npos) {
        const std::string_view query = std::string_view(target).substr(question + 1);
        std::size_t start = 0;
        // The bound includes query.size() because the last piece ends there: start then becomes
        // size + 1 and the loop stops. A query ending in '&' gives one last empty piece, which is
        // skipped.
        while (start <= query.size()) {
            auto end = query.find('&', start);
            if (end == std::string_view::npos) end = query.size();
            // The query is cut at '&' and '=' before decoding, so an encoded %26 or %3D inside a
            // value stays part of that value.
            const auto piece = query.substr(start, end - start);
            if (!piece.empty()) {
                const auto equals = piece.find('=');
                std::string key = QueryDecoded(piece.substr(0, equals));
                // A parameter without '=' counts as a key with an empty value and is printed as
                // "key=".
                std::string value = equals == std::string_view::npos ? "" : QueryDecoded(piece.substr(equals + 1));
                // The key is a secret of the install.
                if (key != "api_key") parameters.emplace_back(std::move(key), std::move(value));
            }
            start = end + 1;
        }
    }
    // Sorting makes the line independent of the order in which the request was put together:
    // "b=2&a=1" prints as "a=1&b=2". The sort is stable, so a repeated key keeps its values in
    // request order.
    std::stable_sort(parameters.begin(), parameters.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string line = "gifsend " + path + ' ';
    for (std::size_t i = 0; i < parameters.size(); ++i)
        line += (i ? "&" : "") + parameters[i].first + '=' + parameters[i].second;
    return line;
}

// main checks that both fields are set before a Probe is built from them.
struct Arguments {
    std::string seedFile;
    std::string masterFolder;
};

// One picker as the app builds it: its stamp model and the presenter over it.
struct Picker {
    // The presenter holds a raw pointer to this model, so the model has to outlive it. Declaring
    // it first gives that order on plain destruction, and ~Probe follows the same order by hand.
    std::unique_ptr<Tamsine::Stamp::Model> model;
    std::unique_ptr<Tamsine::Stamp::Presenter> presenter;
    // Not owned: it points into the app's local database accessor and is null until the Probe
    // constructor sets it. It has to name the same word store the model writes to, or `history
    // stickerwords` would print another picker's words.
    Tamsine::SaveData::StampSearchHistoryAccessor* stickerWords = nullptr;
};

// Owns the local server, the app and both pickers, and carries out one script command per Run
// call. The test clock moves in Frame, and the methods that wait do so by running frames, through
// Frames, Until or Settle. App state is reached the way a user would, by clicks and field reports,
// while the printed rows and words are read straight from the models and the database.
class Probe {
public:
    // The order matters: the server has its master tables and is running before the seed is
    // applied, the GIF settings are in place before the app starts, and the account is signed in
    // with the master tables loaded before the models are built on them.
    explicit Probe(const Arguments& arguments) {
        // The reference screen the picker is laid out and shot on.
        Engine::Screen::SetResolution(750, 1334);
        Engine::CameraRenderer::Install();
        Engine::CanvasDrawSource::Install();
        LocalServer::ServerOptions options;
        // The server shares this clock, and SyncServerClock sets it after each frame, so the
        // server's times follow the test clock.
        options.clock = serverClock;
        server = std::make_unique<LocalServer::Server>(options);
        try {
            server->master().LoadFolder(arguments.masterFolder);
        } catch (const std::runtime_error& error) {
            throw UsageError{std::string("master: ") + error.what()};
        }
        // Counts answered requests for Drained, which compares the count with the requests
        // recorded. It is set before Start so that no early request goes uncounted. The lambda
        // holds its own share of the counter, so the counter lives as long as the handler.
        server->http().SetRequestLog(
            [answered = answeredHttp](const std::string&, const std::string&, int) { ++*answered; });
        server->Start();
        const auto uids = LocalServer::ApplySeedFile(*server, arguments.seedFile);
        if (uids.empty()) throw UsageError{"the seed has no account to sign in as"};
        // The server's HTTP side is the GIF service: the requester and the GIF hosts point at it.
        setenv("PLUMETTA_GIFBASEURL", server->httpBaseUrl().c_str(), 1);
        setenv("PLUMETTA_GIFKEY", ProbeGifKey, 1);
        // Has to come after both setenv calls, since the settings are built from those values at
        // this point.
        GiphyRequester::GiphyRequester::SetSettings(GiphyRequester::GiphyRequesterSettings::FromSettings());

        configuration = Tools::LoopbackConfiguration(*server);
        app = Tools::StartApplication(root, configuration, unaryCalls);
        SignIn(uids.front());
        if (!Wait(app->Master()->LoadAsync())) throw Engine::InvalidOperationException("the master tables did not load");
        // No scene takes the start-up splash down here; the picker is shot without it.
        for (int i = 0; i < 120 && !app->Layer()->Exists(Tamsine::LayerType::System, Tamsine::SubLayerType::Splash); ++i)
            Frame();
        app->Layer()->ForceRemove(Tamsine::LayerType::System, {Tamsine::SubLayerType::Splash});

        Tamsine::UI::StampView::StampView::RegisterTemplates();
        auto* db = app->LocalDbAccessor();
        auto* master = app->Master();
        // Held as a member because the outfit model gets a raw pointer into it. ~Probe therefore
        // releases it after the models.
        client = app->NetworkEntity().GetClientEntity();
        using HistoryType = Tamsine::Stamp::StickerSearchHistoryType;
        home.model = std::make_unique<Tamsine::Stamp::Model>(db, &master->BannedGiphy(), &master->BannedWordGiphySearch(),
                                                             HistoryType::Common);
        home.stickerWords = &db->StickerSearchHistory();
        // The outfit model is given the post service in place of a history type, as its stickers
        // come from the game server. Without a client entity it gets null.
        outfit.model = std::make_unique<Tamsine::Stamp::Model>(db, &master->BannedGiphy(), &master->BannedWordGiphySearch(),
                                                               client ? &client->PostService() : nullptr);
        outfit.stickerWords = &db->CoordStickerSearchHistory();
        for (Picker* picker : {&home, &outfit}) {
            picker->presenter = std::make_unique<Tamsine::Stamp::Presenter>(Engine::Guid::NewGuid(), picker->model.get(),
                                                                            app->Layer(), app->Asset());
            WatchFirstPages(*picker->model);
        }
        // Lets start-up traffic finish before the two cursors below are set. A call still under
        // way would otherwise be printed as if the first command had sent it.
        Settle();
        printedCalls.printed = server->rpcScript().CallCount();
        printedRequests = server->http().Requests().size();
    }

    ~Probe() {
        // The subscriptions go first, so closing the presenters can't print a pick or write to
        // pickerClosing during teardown. The presenters follow, then the models they point to,
        // then the client, the app, and last the server the app talks to.
        pickDisposable.Dispose();
        closingDisposable.Dispose();
        for (Picker* picker : {&home, &outfit}) {
            if (picker->presenter) picker->presenter->Dispose();
            picker->presenter.reset();
        }
        watchers.Dispose();
        // A picker closed at once goes at the frame's end, its native fields with it, while their
        // native side is still there.
        try {
            // Frame can throw, and an exception leaving a destructor would end the process, so it
            // is dropped here and the rest of the teardown still runs.
            Frames(ReactionFrames);
        } catch (const std::exception&) {
        }
        for (Picker* picker : {&home, &outfit}) {
            if (picker->model) picker->model->Dispose();
            picker->model.reset();
        }
        client.reset();
        app->Dispose();
        app.reset();
        server->Shutdown();
    }

    // `words` must hold at least the command word. `line` is the same line unsplit, needed by
    // `search` alone. A UsageError leaves before the steps at the end, so a refused command prints
    // no gifsend or send lines.
    void Run(const std::vector<std::string>& words, const std::string& line) {
        const std::string& command = words[0];
        const auto argumentsAre = [&](std::size_t n) {
            if (words.size() != n + 1) throw UsageError{Tools::ArgumentCountMessage(command, n)};
        };
        if (command == "source") {
            argumentsAre(1);
            if (words[1] != "gif" && words[1] != "post") throw UsageError{"source takes gif or post: " + words[1]};
            // Changes which picker the next `open`, `rows` and `history stickerwords` use. A
            // picker already on screen isn't touched: `choose` goes by openedBy, not by this.
            source = words[1] == "gif" ? &home : &outfit;
        } else if (command == "open") {
            argumentsAre(1);
            if (words[1] != "comment" && words[1] != "chat" && words[1] != "deco")
                throw UsageError{"open takes comment, chat or deco: " + words[1]};
            RunOpen(words[1]);
        } else if (command == "close") {
            argumentsAre(0);
            Click(OpenView(command).LayerCloseButton(), "the close button");
        } else if (command == "tab") {
            argumentsAre(1);
            RunTab(ParseTab(words[1], command));
        } else if (command == "search") {
            // No word count is checked here, because a TEXT with blanks splits into several words;
            // ParseSearchText does its own check of the whole line.
            RunSearch(ParseSearchText(line));
        } else if (command == "more") {
            argumentsAre(0);
            ResultList(command).ToBottom();
        } else if (command == "scroll") {
            argumentsAre(1);
            RunScroll(words[1]);
        } else if (command == "choose") {
            argumentsAre(1);
            RunChoose(words[1]);
        } else if (command == "keyboard") {
            if (words.size() == 3 && words[1] == "open")
                RunKeyboard(static_cast<int>(ParseInteger(words[2], 0, Engine::Screen::height(), "keyboard open")));
            else if (words.size() == 2 && words[1] == "closed")
                RunKeyboard(std::nullopt);
            else
                throw UsageError{"keyboard takes open H or closed"};
        } else if (command == "rows") {
            argumentsAre(1);
            PrintRows(ParseTab(words[1], command));
        } else if (command == "history") {
            argumentsAre(1);
            PrintHistory(words[1]);
        } else if (command == "shot") {
            argumentsAre(1);
            RunShot(words[1]);
        } else {
            throw UsageError{"not a command: " + command + " (see --help)"};
        }
        // Settling comes first because the two steps after it report results: NoteShownTab needs
        // to know whether the shown tab ran a load, and PrintSent should list the requests of the
        // finished command, not part of them.
        Settle();
        NoteShownTab();
        PrintSent();
    }

private:
    // Every first-page load rebuilds its tab's rows while the tab's loading flag is up; a banned word
    // empties them with no load running.
    void WatchFirstPages(Tamsine::Stamp::Model& model) {
        // The model is captured by reference, which holds because it lives on the heap at a fixed
        // address and ~Probe disposes the watchers before it resets the models.
        watchers.Add(model.StickerListData().ObserveReset().Subscribe([this, &model](Engine::Rx::Unit) {
            if (model.IsStickerLoading()) Loaded(TabType::Sticker);
        }));
        watchers.Add(model.GifListData().ObserveReset().Subscribe([this, &model](Engine::Rx::Unit) {
            if (model.IsGifLoading()) Loaded(TabType::Gif);
        }));
    }

    // The line is printed while the command is still running. The note in loadedTabs keeps
    // NoteShownTab from also calling this tab restored.
    void Loaded(TabType tab) {
        std::cout << "loaded " << TabName(tab) << '\n';
        loadedTabs.insert(tab);
    }

    void RunOpen(const std::string& screen) {
        auto& presenter = *source->presenter;
        // Left empty for `chat`, which stands for every tab.
        std::vector<TabType> tabs;
        bool isOpenPrev = false;
        if (screen == "comment") {
            tabs = {TabType::Sticker, TabType::Gif};
        } else if (screen == "deco") {
            // An empty list means that no sticker is on the outfit yet. It is set before the
            // opening so that the view starts from it.
            presenter.SetUsingStickerUrls(std::vector<std::string>());
            isOpenPrev = true;
            tabs = {TabType::Sticker};
        }
        // The first show of each tab starts in the opening; what it loads is noted from here.
        auto loadedBefore = std::exchange(loadedTabs, {});
        // Both sets restart empty for the new opening, and the old contents are kept in case it is
        // refused. They have to be swapped before OpenStampView, since a first page may load
        // during the wait.
        auto shownBefore = std::exchange(shownTabs, {});
        auto opening = presenter.OpenStampView(isOpenPrev, tabs);
        const auto opened = Wait(std::move(opening));
        // A picker already open stays as it is.
        if (!opened.layer) {
            // The opening was refused, so the earlier picker's notes come back. Loads seen during
            // the wait are merged with the old ones, not overwritten. view, openedBy and the
            // subscriptions still belong to the picker on screen.
            loadedTabs.insert(loadedBefore.begin(), loadedBefore.end());
            shownTabs = std::move(shownBefore);
            return;
        }
        view = opened.layer;
        openedBy = source;
        if (screen == "comment") presenter.SetSelectConfirm(true);
        // The old subscription ends before the flag is cleared, so a late report from the previous
        // picker can't raise it again. The new one starts after the clearing, so a value it
        // delivers at once isn't lost.
        closingDisposable.Dispose();
        pickerClosing = false;
        closingDisposable = opened.ClosingObs.Subscribe([this](const bool& closing) { pickerClosing = closing; });
        pickDisposable.Dispose();
        pickDisposable = opened.SelectedGifObs.Subscribe([this](const std::string& url) {
            // The view may already be gone when a pick arrives, so the tab is read through a check
            // and falls back to sticker.
            const TabType tab = view.Get() ? view->CurrentTabTypeRp().Value() : TabType::Sticker;
            std::cout << "chosen " << TabName(tab) << ' ' << IdOf(url) << ' ' << url << '\n';
        });
    }

    // A picker that was never opened, was destroyed or has closed is a script mistake, hence
    // UsageError. The missing parts checked in CurrentList, ResultList and SearchField count as
    // failures of the app instead and throw an engine exception.
    Tamsine::UI::StampView::StampView& OpenView(const std::string& command) {
        auto* open = view.Get();
        if (!open || open->Closed()) throw UsageError{command + " needs an open picker"};
        return *open;
    }

    TabType CurrentTab(const std::string& command) { return OpenView(command).CurrentTabTypeRp().Value(); }

    Tamsine::UI::StampView::StampScrollView& CurrentList(const std::string& command) {
        auto& open = OpenView(command);
        auto* list = CurrentTab(command) == TabType::Gif ? open.GifList() : open.StickerList();
        if (!list) throw Engine::InvalidOperationException("the picker has no list for the current tab");
        return *list;
    }

    Brivel::AsyncScrollListView::AsyncScrollListView& ResultList(const std::string& command) {
        auto* list = CurrentList(command).ScrollListView();
        if (!list) throw Engine::InvalidOperationException("the tab has no result list");
        return *list;
    }

    void RunTab(TabType tab) {
        auto& open = OpenView("tab");
        auto* button = tab == TabType::Gif ? open.GifTab() : open.StickerTab();
        // After `open deco` the view offers stickers only, so `tab gif` ends here as a script
        // error.
        if (!button || !button->gameObject()->activeInHierarchy())
            throw UsageError{std::string("the picker shows no ") + TabName(tab) + " tab"};
        Click(button->Button(), "the tab button");
    }

    // The current tab's search field, once its native side made it.
    Brivel::Input::NativeEditText* SearchField(const std::string& command) {
        // An empty receiver name means the native field doesn't exist yet, and there would be
        // nothing to address the keyboard messages to.
        auto* field = CurrentList(command).InputField();
        if (!field || field->ReceiverName().empty())
            throw Engine::InvalidOperationException("the search field is not ready");
        return field;
    }

    void RunSearch(const std::string& text) {
        Brivel::Input::NativeEditText* field = SearchField("search");
        // The user opens the keyboard, replaces the text and closes the keyboard.
        field->Focus();
        // The frames between the steps let the view handle one report before the next one arrives.
        // Focus, replaced text and closing sent within one frame would not be the sequence a user
        // produces.
        Frames(ReactionFrames);
        if (!nativeInput->Replace(field->ReceiverName(), text))
            throw Engine::InvalidOperationException("the search field has no native side");
        Frames(ReactionFrames);
        field->UnFocus();
        Frames(ReactionFrames);
    }

    void RunKeyboard(std::optional<int> height) {
        Brivel::Input::NativeEditText* field = SearchField("keyboard");
        // The native side holds the latest typed text, so it is preferred; the field's own copy
        // serves when no native field is found.
        const auto* native = nativeInput->Find(field->ReceiverName());
        const std::string text = native ? native->text : field->Text();
        // Opening reports the text first and then the height; closing reports height 0 first and
        // then the final text. A height of 0 with `keyboard open 0` still counts as open, which is
        // why closed is a missing value and not a zero.
        if (height) {
            Engine::NativeMessages::Send(field->ReceiverName(), "OnKeyboardOpen", text);
            Engine::NativeMessages::Send(field->ReceiverName(), "OnHeightChanged", std::to_string(*height));
        } else {
            Engine::NativeMessages::Send(field->ReceiverName(), "OnHeightChanged", "0");
            Engine::NativeMessages::Send(field->ReceiverName(), "OnKeyboardClosed", text);
        }
        Frames(ReactionFrames);
    }

    // Reads the model's rows, not the view's cells, so it works with no picker open and covers
    // rows that are scrolled out of sight.
    const Tamsine::Stamp::RowCollection& Rows(const Picker& picker, TabType tab) const {
        return tab == TabType::Gif ? picker.model->GifListData() : picker.model->StickerListData();
    }

    // Which of the open picker's models the view's lists show: the one of the presenter that opened it.
    const Picker& OpenPicker() const { return *openedBy; }

    void RunScroll(const std::string& word) {
        auto& list = CurrentList("scroll");
        const int count = ResultList("scroll").DataCount();
        // With 12 rows the range is 0 to 11. An empty list gives a count of 0, which would make
        // the upper bound -1; the max turns it into 0, so `scroll 0` is still accepted there.
        const auto index = ParseInteger(word, 0, std::max(count - 1, 0), "scroll");
        list.ScrollTo(static_cast<int>(index));
    }

    void RunChoose(const std::string& id) {
        const TabType tab = CurrentTab("choose");
        auto& results = ResultList("choose");
        // Taken from the picker that opened the view, since a `source` line may have switched to
        // the other one since then.
        const auto& rows = Rows(OpenPicker(), tab);
        std::optional<int> row;
        std::string url;
        // The outer loop stops once a row is found, so an id that appears twice resolves to its
        // first place in the list. The full address is kept because the cells are matched by
        // address, not by id.
        for (int i = 0; i < rows.Count() && !row; ++i)
            for (const auto& candidate : UrlsOf(*rows[i]))
                if (IdOf(candidate) == id) {
                    row = i;
                    url = candidate;
                    break;
                }
        if (!row) throw UsageError{std::string("the ") + TabName(tab) + " tab shows no item " + id};
        // Tried before any scrolling, so that picking an item already on screen leaves the scroll
        // position alone. That position shows up later in `restored` lines and in shots.
        Tamsine::UI::ExButton* button = ItemButton(results, url);
        if (!button) {
            CurrentList("choose").ScrollTo(*row);
            // The list needs frames to place its cells after the scroll; before that, the item's
            // button can't be found.
            Frames(ReactionFrames);
            button = ItemButton(results, url);
        }
        if (!button) throw Engine::InvalidOperationException("the item " + id + " is not on screen");
        Click(button, "the item");
        // The view is looked up again because the click may have closed the picker. The confirm
        // button is pressed only if the picker is still open and shows its confirm area; otherwise
        // the pick took effect with the first click.
        auto* open = view.Get();
        if (open && !open->Closed() && open->IsShowConfirm && open->ConfirmAreaRoot() &&
            open->ConfirmAreaRoot()->activeInHierarchy())
            Click(open->ConfirmStampButton(), "the confirm button");
    }

    // Label and load-more rows hold no items and give an empty list, so RunChoose passes over
    // them.
    static std::vector<std::string> UrlsOf(const Brivel::AsyncScrollListView::AsyncListItemData& row) {
        namespace Cells = Tamsine::UI::StampView;
        if (const auto* stickers = dynamic_cast<const Cells::StickerItemGroupData*>(&row)) return stickers->urls;
        if (const auto* gifs = dynamic_cast<const Cells::GifItemGroupData*>(&row)) return gifs->urls;
        return {};
    }

    // The button of the item on screen that shows `url`, or null.
    static Tamsine::UI::ExButton* ItemButton(Brivel::AsyncScrollListView::AsyncScrollListView& list,
                                             const std::string& url) {
        namespace View = Tamsine::UI::StampView;
        for (auto* cell : list.ActiveCells()) {
            if (!cell || !IsInView(list, *cell)) continue;
            // One generic lambda serves both sticker and GIF items. An inactive slot, as in a row
            // that isn't full, is skipped whatever address it still holds.
            const auto shows = [&url](const auto& item) {
                return item.Get() && item->gameObject()->activeSelf() && item->CurrentUrl() == url;
            };
            if (auto* stickers = dynamic_cast<View::StickerItemGroup*>(cell)) {
                for (const auto& item : stickers->stickerItems)
                    if (shows(item)) return item->button.Get();
            } else if (auto* gifs = dynamic_cast<View::GifItemGroup*>(cell)) {
                for (const auto& item : gifs->gifItems)
                    if (shows(item)) return item->button.Get();
            }
        }
        return nullptr;
    }

    void Click(Tamsine::UI::ExButton* button, const std::string& what) {
        if (!button || !button->gameObject()->activeInHierarchy()) throw UsageError{what + " is not shown"};
        Tamsine::UI::ExButton::SetAnyProcess(false);
        Engine::PointerEventData data;
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        // Calls the button's handler directly, with no hit test at a screen position, so something
        // drawn over the button doesn't block the press. That is why activeInHierarchy is checked
        // beforehand.
        button->OnPointerClick(data);
        Frames(ReactionFrames);
    }

    void PrintRows(TabType tab) {
        namespace Cells = Tamsine::UI::StampView;
        // Prints the current source's rows, which needn't be those of the picker on screen. A row
        // of a type not tested below prints nothing.
        const auto& rows = Rows(*source, tab);
        for (int i = 0; i < rows.Count(); ++i) {
            const auto& row = *rows[i];
            if (const auto* label = dynamic_cast<const Cells::StampLabelCellData*>(&row)) {
                std::cout << "row label " << ItemText(label->label)
                          << (label->subLabel.empty() ? "" : " " + ItemText(label->subLabel)) << '\n';
            } else if (dynamic_cast<const Cells::StampMoreLoadCellData*>(&row)) {
                std::cout << "row more\n";
            } else if (const auto* stickers = dynamic_cast<const Cells::StickerItemGroupData*>(&row)) {
                std::cout << "row stickers " << ItemList(Ids(stickers->urls)) << '\n';
            } else if (const auto* gifs = dynamic_cast<const Cells::GifItemGroupData*>(&row)) {
                std::cout << "row gifs " << ItemList(Ids(gifs->urls)) << '\n';
            }
        }
        const auto& words = tab == TabType::Gif ? source->model->GifSearchHistoryData()
                                                : source->model->StickerSearchHistoryData();
        for (int i = 0; i < words.Count(); ++i)
            if (const auto* word = dynamic_cast<const Cells::SearchHistoryItemData*>(words[i].get()))
                std::cout << "row history " << ItemText(word->word) << '\n';
    }

    static std::vector<std::string> Ids(const std::vector<std::string>& urls) {
        std::vector<std::string> ids;
        for (const auto& url : urls) ids.push_back(ItemText(IdOf(url)));
        return ids;
    }

    void PrintHistory(const std::string& name) {
        auto* db = app->LocalDbAccessor();
        std::vector<std::string> items;
        if (name == "stickers" || name == "gifs") {
            for (const auto& url : (name == "stickers" ? db->StickerHistory() : db->GifHistory()).GetHistory())
                items.push_back(ItemText(IdOf(url)));
        } else if (name == "stickerwords" || name == "gifwords") {
            // Sticker words depend on the current source, because each picker has its own store;
            // GIF words come from one store shared by both, and so do the used stickers and GIFs
            // above.
            auto& stored = name == "stickerwords" ? *source->stickerWords : db->GifSearchHistory();
            for (const auto& entry : stored.GetHistory()) items.push_back(ItemText(entry.Word));
        } else {
            throw UsageError{"history takes stickers, gifs, stickerwords or gifwords: " + name};
        }
        std::cout << "history " << name << ' ' << ItemList(items) << '\n';
    }

    // A tab shown for the first time since the opening without a first-page load kept its rows.
    void NoteShownTab() {
        auto* open = view.Get();
        if (!open || open->Closed()) return;
        const TabType tab = open->CurrentTabTypeRp().Value();
        // The insert runs even for a tab that has just loaded, so the tab counts as shown from
        // then on. A tab is therefore reported at most once per opening: a second command on the
        // same tab finds it in the set and returns here.
        if (!shownTabs.insert(tab).second || loadedTabs.contains(tab)) return;
        auto* list = tab == TabType::Gif ? open->GifList() : open->StickerList();
        auto* results = list ? list->ScrollListView() : nullptr;
        std::cout << "restored " << TabName(tab) << ' ' << (results ? FirstVisibleRow(*results) : 0) << '\n';
    }

    // Whether the cell overlaps the list's view: the list keeps cells beyond its edges too.
    static bool IsInView(const Brivel::AsyncScrollListView::AsyncScrollListView& list,
                         const Brivel::AsyncScrollListView::AsyncListCellView& cell) {
        Engine::RectTransform* view = list.Scroller() ? list.Scroller()->View() : nullptr;
        if (!view || !cell.RectTransform() || !cell.gameObject()->activeInHierarchy()) return false;
        float bottom = std::numeric_limits<float>::max();
        float top = std::numeric_limits<float>::lowest();
        for (const auto& corner : cell.RectTransform()->GetWorldCorners()) {
            // World corners are brought into the view's own space, so they can be compared with
            // its rect whatever the canvas position or scale.
            const float y = view->InverseTransformPoint(corner).y;
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
        // A partial overlap is enough. With a view from -500 to 500, a cell from 480 to 620 is in
        // view, while one from 500 to 640 merely touches the edge and isn't.
        return top > view->rect().yMin() && bottom < view->rect().yMax();
    }

    static int FirstVisibleRow(const Brivel::AsyncScrollListView::AsyncScrollListView& list) {
        std::optional<int> first;
        // Takes the smallest index instead of the first cell, so it doesn't depend on the order of
        // ActiveCells. With no cell in view the result is 0.
        for (auto* cell : list.ActiveCells())
            if (cell && IsInView(list, *cell) && (!first || cell->currentIndex < *first)) first = cell->currentIndex;
        return first.value_or(0);
    }

    void RunShot(const std::string& file) {
        if (!file.ends_with(".png")) throw UsageError{"shot takes FILE.png: " + file};
        // The native texts' pictures and the item images come a few a frame.
        for (int i = 0; i < 60; ++i) Frame();
        // Checked again after the 60 frames, because they may have started new image requests; the
        // picture is rendered once those have ended.
        Settle();
        Engine::CameraRenderer::RenderFrame();
        if (!Engine::Screenshot::WritePng(file)) throw Engine::IOException("the screen could not be written to " + file);
        // The name is printed without its last four characters, the ".png" checked above:
        // out/a.png gives "shot out/a".
        std::cout << "shot " << file.substr(0, file.size() - 4) << '\n';
    }

    void SignIn(const std::string& uid) {
        // The sign-in helper gets Until as its way of waiting, so frames keep running while its
        // calls are answered.
        Tools::SignInUserModel(*app->UserModel(), uid, [this](auto done) { Until(done); });
    }

    // The GIF service's API requests (not its images), then the game server's calls.
    void PrintSent() {
        const auto requests = server->http().Requests();
        // Starts at the first request not yet looked at. Those outside /v1/ aren't printed, but
        // the cursor below still moves past them, so they aren't examined again after the next
        // command.
        for (auto i = printedRequests; i < requests.size(); ++i)
            if (requests[i].path.starts_with("/v1/")) std::cout << GifSendLine(requests[i].target) << '\n';
        printedRequests = requests.size();
        Tools::PrintSentCalls(server->rpcScript(), printedCalls);
    }

    template <class T>
    T Wait(Engine::Task<T> task) {
        // The task is finished by running frames on this thread; blocking on its result would stop
        // the frame loop it may depend on. Until throws if the task doesn't end within the frame
        // limit.
        Until([&] { return task.IsCompleted(); });
        return task.Result();
    }

    void SyncServerClock() {
        // Sets an absolute time in milliseconds since the Unix epoch, not a step, so the rounding
        // of single frames (16.67 ms each) doesn't add up. TicksPerSecond / 1000 is the number of
        // ticks in a millisecond.
        serverClock->SetUnixMilliseconds((Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) /
                                         (Engine::Clocks::TicksPerSecond / 1000));
    }

    // Nothing in flight outside the frame loop: no gRPC call, no HTTP request the server has not
    // answered, no posted work, no pool job.
    bool Drained() const {
        if (unaryCalls.Live() != 0 || Engine::MainThread::PendingCount() != 0 || !Engine::ThreadPool::IsIdle())
            return false;
        // A request is in flight while the server has recorded it but its log handler hasn't
        // counted it as answered: 5 recorded and 4 answered means one is still open.
        return server->http().Requests().size() <= answeredHttp->load();
    }

    // Drained, no picker load running (a load may wait for frames) and no closing transition.
    bool Idle() const {
        // The closing flag may stay true after the view is destroyed, so it holds things up only
        // while the view still exists. Without the second test, a closed picker could keep Settle
        // from ever finishing.
        if (!Drained() || (pickerClosing && view.Get())) return false;
        // Looks at both pickers whichever is open, since closing a picker doesn't by itself end a
        // load of its model.
        for (const Picker* picker : {&home, &outfit})
            if (picker->model && (picker->model->IsStickerLoading() || picker->model->IsGifLoading())) return false;
        return true;
    }

    void Frame() {
        // Replies are taken in before time moves, so an answer lands in the same frame however
        // long the real call took. This keeps scripted runs repeatable.
        clock.PumpUntil([this] { return Drained(); }, DrainWaitSeconds);
        clock.Advance(FrameSeconds);
        SyncServerClock();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    template <class Done>
    void Until(Done done) {
        // The condition is tested before each frame, so something already finished costs no frame.
        // The test after the loop covers a condition met by the very last frame.
        for (int i = 0; !done() && i < SettleFrameLimit; ++i) Frame();
        if (!done()) throw Engine::InvalidOperationException("the command did not finish");
    }

    // Runs frames until nothing has been in flight for a few frames in a row: a load's end can start
    // the next page, or a closing its transition.
    void Settle() {
        int quiet = 0;
        for (int i = 0; i < SettleFrameLimit && quiet < ReactionFrames; ++i) {
            Frame();
            // One busy frame starts the count again: idle, idle, busy, idle, idle, idle ends after
            // six frames. The shortest run is three frames.
            quiet = Idle() ? quiet + 1 : 0;
        }
        if (quiet < ReactionFrames) throw Engine::InvalidOperationException("the command did not finish");
    }

    // Members are destroyed in reverse order, so what is declared early outlives what is declared
    // later: the clock, the native sides, the server and the call counter all outlast the app that
    // uses them.
    Engine::TestClock clock;
    // Texts are drawn, so a shot shows them as the app does.
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    // The search fields' native side: it answers their calls and reports the keyboard.
    std::shared_ptr<Engine::Platform::LoopbackNativeInput> nativeInput = Engine::Platform::LoopbackNativeInput::Create();
    std::vector<Engine::Platform::AndroidClassRegistration> nativeInputRegistrations = nativeInput->Register();
    std::shared_ptr<LocalServer::ManualServerClock> serverClock = std::make_shared<LocalServer::ManualServerClock>();
    std::shared_ptr<std::atomic<std::size_t>> answeredHttp = std::make_shared<std::atomic<std::size_t>>(0);
    std::unique_ptr<LocalServer::Server> server;
    Tools::UnaryCallCounter unaryCalls;
    Tamsine::ApplicationConfiguration configuration;
    Engine::ObjectRef<Engine::GameObject> root;
    std::unique_ptr<Tamsine::ApplicationOperator> app;
    std::shared_ptr<Brivel::Net::GrpcClient> client;
    Picker home;
    Picker outfit;
    // The picker chosen by `source` for the commands to come. openedBy below is the one whose
    // presenter opened the current view, and the two differ after a switch with a picker still
    // open.
    Picker* source = &home;
    const Picker* openedBy = &home;
    Engine::ObjectRef<Tamsine::UI::StampView::StampView> view;
    Engine::CompositeDisposable watchers;
    Engine::Disposable pickDisposable;
    Engine::Disposable closingDisposable;
    bool pickerClosing = false;
    // Tabs that ran a first-page load since the current opening. Together with shownTabs it lets
    // NoteShownTab tell a restored tab from a freshly loaded one.
    std::set<TabType> loadedTabs;
    std::set<TabType> shownTabs;
    Tools::SentCallCursor printedCalls;
    // How many of the server's recorded HTTP requests PrintSent has already gone through,
    // including those it didn't print.
    std::size_t printedRequests = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << Usage;
        return 0;
    }
    Arguments arguments;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string name = argv[i];
            // An empty value counts as missing, so `--seed ""` is reported as an incomplete
            // argument.
            const bool hasValue = i + 1 < argc && argv[i + 1][0] != '\0';
            if ((name == "--seed" || name == "--master") && hasValue)
                (name == "--seed" ? arguments.seedFile : arguments.masterFolder) = argv[++i];
            else
                throw UsageError{"unknown or incomplete argument '" + name + "' (see --help)"};
        }
        if (arguments.seedFile.empty()) throw UsageError{"--seed FILE is required (see --help)"};
        if (arguments.masterFolder.empty()) throw UsageError{"--master DIR is required (see --help)"};
    } catch (const UsageError& error) {
        std::cerr << "stampprobe: " << error.message << '\n';
        return 2;
    }
    // The Probe is built inside this callback, not before the call, so that its start-up errors go
    // through the same handling as those of the script lines.
    return Tools::RunScriptLines<UsageError>("stampprobe", [&] {
        // Shared because the handler returned below keeps the probe alive and may be copied, while
        // a Probe itself can't be, as it holds unique_ptr members. It is torn down when the last
        // copy of the handler goes.
        std::shared_ptr<Probe> probe;
        try {
            probe = std::make_shared<Probe>(arguments);
        } catch (const std::runtime_error& error) {
            // A seed or master folder the server refuses is a bad argument.
            const std::string what = error.what();
            // The prefix tells a refused input from a failure of the app. Anything else is thrown
            // on with its original type, so it isn't reported as a bad argument.
            if (what.starts_with("seed: ") || what.starts_with("master: ")) throw UsageError{what};
            throw;
        }
        return [probe](const std::vector<std::string>& words, const std::string& line) { probe->Run(words, line); };
    });
}
