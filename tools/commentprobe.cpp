// commentprobe: the app's comment model, its display lists and the comment cells under the test clock,
// against an in-process seeded local server, signed in as the seed's first account, driven by a script
// on stdin.
//
//   commentprobe --seed FILE [--master DIR] [--tz ±HH:MM] < SCRIPT
//
// Besides the model's own commands it drives the comment presenter with the input bar (the fallback
// bar, typed into and pressed as a user would) and the like list, printing what their screens show.
//
// Frames are 1/60 s from 2026-01-01T00:00:00Z; each command runs to its end (its calls answered and
// handled) before the next line is read. Exit codes: 0 done, 1 the app or the engine failed, 2 a bad
// argument or a malformed line.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/comment/CommentDispatcher.h"
#include "app/comment/CommentRowData.h"
#include "app/comment/Model.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/MasterHandler.h"
#include "app/post/OnePostModel.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/ui/comment/CommentReplyView.h"
#include "app/ui/comment/CommentSortTab.h"
#include "app/ui/comment/CommentThreadTopItem.h"
#include "app/ui/comment/CommentView.h"
#include "app/comment/Presenter.h"
#include "app/likelist/Model.h"
#include "app/likelist/Presenter.h"
#include "app/stamp/Model.h"
#include "app/stamp/Presenter.h"
#include "app/ui/stamp/StampView.h"
#include "framework/core/giphy/GiphyRequester.h"
#include "app/ui/comment/CommentInputFieldView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/TapDetector.h"
#include "app/asset/facade/AssetHandler.h"
#include "framework/ui/NativeText.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/ui/Text.h"
#include "app/ui/userlist/LikeListItem.h"
#include "app/ui/userlist/LikeListRows.h"
#include "app/ui/userlist/UserListView.h"
#include "engine/core/Guid.h"
#include "engine/input/Event.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/scene/ApplicationEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/NativeMessages.h"
#include "engine/ui/PointerEventData.h"
#include "framework/input/ChatInputField.h"
#include "framework/input/DefaultChatInputField.h"
#include "framework/input/DefaultChatInputFieldComponent.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"
#include "tools/commentprobe/ScreenLines.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/user/UserModel.h"
#include "app/utility/text/StringUtility.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/TestClock.h"
#include "engine/core/Utf16.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "localserver/RpcScript.h"
#include "tools/ProbeCalls.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "tools/JsonText.h"
#include "tools/LoopbackApplication.h"
#include "tools/LoopbackConfiguration.h"
#include "tools/ToolSupport.h"
#include "tools/ToolTime.h"
#include "tools/UnaryCallCounter.h"

namespace {

// Runs a script of commands against a complete application and a server in the same process, and
// prints what the models, screens and calls did. main reads the arguments and gives RunScriptLines
// a function that builds the Probe; each line then goes through Probe::Run, which performs the
// command, lets the application settle and prints the calls made. Everything that waits does so
// through Frame, the one place here that advances the test clock, moves the server's clock with it
// and polls the screens. Commands share the current target, the open screens and the cancellation
// source, so their order in the script matters.
constexpr const char* Usage =
    "usage: commentprobe --seed FILE [--master DIR] [--tz ±HH:MM] < SCRIPT\n"
    "\n"
    "Runs the app's comment model with its thread and reply lists and the comment screens under the\n"
    "test clock (frames of 1/60 s from 2026-01-01T00:00:00Z) against an in-process local server seeded\n"
    "from FILE (master tables from DIR), signed in as the seed's first account, with the preference\n"
    "store and local database of PLUMETTA_DATA. --tz makes that offset the device's time zone, which\n"
    "the date texts are local to. Every command runs to its end. Commands, one per line:\n"
    "  thread post|news|schedule ID NEW|SCORE   opens the target's thread list (a post's from its\n"
    "                              caption) and the thread screen; closes an open reply screen\n"
    "  more                        the thread list's next page\n"
    "  reply COMMENTID             opens the comment's reply list (of the last thread's target) and the\n"
    "                              reply screen -> reply none when nothing could be loaded\n"
    "  morereply COMMENTID         the reply list's next page\n"
    "  say TEXT [REPLYTO]          posts a text comment (TEXT a JSON string) on the last thread's\n"
    "                              target, a reply to REPLYTO when given -> result NAME\n"
    "  gif URL [REPLYTO]           the same with a GIF -> result NAME\n"
    "  good ID on|off | bad ID on|off   votes -> goodfail N | badfail N (a refused vote's result)\n"
    "  delete ID                   -> deleted true|false\n"
    "  block MID                   removes that user's comments from every list\n"
    "  count ID                    refreshes the thread list's reply count of the comment\n"
    "  clear                       empties every list\n"
    "  dispatch N                  dispatches the target kind N (any int32) -> dispatch post|news|schedule,\n"
    "                              nothing, or error ArgumentOutOfRange targetType N\n"
    "  rows thread | rows reply ID -> row ID KIND COMMENT GOOD MARK DATE per row (KIND the row's cell,\n"
    "                              MARK good, bad or -, DATE the cell's date text as a JSON string; -\n"
    "                              where the row has none)\n"
    "  shot FILE.png               the open screens as drawn now (750x1334, texts drawn) -> shot FILE\n"
    "The comment presenter, its input bar (the fallback bar) and the like list:\n"
    "  open post|news|schedule ID COUNT   the presenter opens the target's thread screen and the bar,\n"
    "                              COUNT the caller's comment count (0 to 2^53) -> open none when refused\n"
    "  openreply COMMENTID         the comment's reply button on the thread screen\n"
    "  closereply | back           the reply screen's close or back button\n"
    "  sort NEW|SCORE              the thread screen's sort tab\n"
    "  option COMMENTID            the comment's option button on the open screen\n"
    "  press I | dismiss           button I (from 0) of the open dialog, else of the open menu; the back\n"
    "                              key on it, else on the open picker (each after 0.5 s, as a screen\n"
    "                              takes no back key while it comes in)\n"
    "  type TEXT                   the bar's text becomes TEXT (a JSON string), typed\n"
    "  send                        the bar's send button -> bar text TEXT when a text came back\n"
    "  stamp | pick ID             the bar's sticker button; the GIF ID chosen in the open picker\n"
    "  height H                    the bar reports its height H (any int32)\n"
    "  focus out|in                the app loses or regains the focus\n"
    "  advance SECONDS             frames for SECONDS (0 to 3600) of the test clock\n"
    "  likes POSTID COUNT          opens the like list of the post, COUNT its like count (0 to 2^53)\n"
    "  likeend                     the like list's last row scrolled into view\n"
    "  follow MID                  the follow button of the liker's row\n"
    "Printed as they happen: toast TEXT, bottomtoast TEXT, dialog TEXT | LABEL,..., menu NAME,...,\n"
    "bar max N (each creation of the native bar), bar shown|hidden (hidden also when it closes),\n"
    "keyboard open|closed, count N (each change of the caller's count), scrolltop (the open list went\n"
    "back to its top after a send, for which the list is first scrolled down as far as it goes, up to\n"
    "600 px); after likes, likeend and follow:\n"
    "likelist title TEXT count TEXT empty true|false and liker ID MID follow true|false|- per row\n"
    "(- for the user's own row).\n"
    "After each command: send METHOD REQUEST per call it made.\n"
    "Blank lines and lines starting with # are skipped. Exit 0 done, 1 the app failed, 2 a bad\n"
    "argument or line.\n";

// At 60 frames a second this is 50 seconds of test time. Until throws when it is used up, while
// Settle simply goes on.
constexpr int SettleFrameLimit = 3000;
constexpr double FrameSeconds = 1.0 / 60;
constexpr double DrainWaitSeconds = 5;
// Longer than any screen's opening or closing transition.
constexpr double TransitionSeconds = 0.5;
// Counts from the command line stay exact in every unit the app shows them in.
constexpr long long MaxCount = 1LL << 53;
// How far a send first scrolls the open list down.
constexpr float ScrollDownPixels = 600;

// Has no base class, so the std::runtime_error handler in main lets it through. It is also the
// type given to RunScriptLines as the script's own error.
struct UsageError {
    std::string message;
};

const char* TextOfBool(bool value) { return value ? "true" : "false"; }

// Returns a number between low and high, both included. Text that is no number, a number too large
// for long long and one out of range all end in the same message, since the empty handler falls
// through to the throw.
long long ParseInteger(const std::string& text, long long low, long long high, const char* what) {
    try {
        std::size_t used = 0;
        const long long value = std::stoll(text, &used);
        // stoll stops at the first character that is not a digit and reports how far it got. For
        // "12x" it uses 2 of 3 characters, so the text is refused instead of being read as 12.
        if (used == text.size() && value >= low && value <= high) return value;
    } catch (const std::exception&) {
    }
    throw UsageError{std::string(what) + " takes a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ": " + text};
}

bool ParseSwitch(const std::string& text, const std::string& command) {
    if (text == "on") return true;
    if (text == "off") return false;
    throw UsageError{command + " takes on or off: " + text};
}

// The words are compared exactly, case included, and an unknown one throws, so callers never have
// to deal with TARGET_NOT_SET from here.
pb::CommentTargetId::TargetCase ParseTargetKind(const std::string& text) {
    if (text == "post") return pb::CommentTargetId::kPostId;
    if (text == "news") return pb::CommentTargetId::kNewsId;
    if (text == "schedule") return pb::CommentTargetId::kScheduleId;
    throw UsageError{"thread takes post, news or schedule: " + text};
}

pb::SORT_TYPE ParseSort(const std::string& text) {
    if (text == "NEW") return pb::NEW;
    if (text == "SCORE") return pb::SCORE;
    throw UsageError{"thread takes NEW or SCORE: " + text};
}

// The JSON string of a `say` line and the word after it, if any.
struct TextArgument {
    std::string text;
    // Empty when the line names no comment to reply to; RunPost passes it on in that form.
    std::string replyTo;
};

// Works on the raw line and not on the split words, because the JSON string may itself contain
// blanks. The reply id is taken from what remains after the string.
TextArgument ParseTextArgument(const std::string& line, const std::string& command, bool takesReplyTo) {
    const std::string usage =
        command + (takesReplyTo ? " takes TEXT [REPLYTO] with TEXT a JSON string" : " takes TEXT, a JSON string");
    // The command is the first word of the line, so the first match is the command itself and not
    // a copy inside the text. In a line say "hi" 42 the match is at 0, at becomes 3, and skipping
    // the blank makes it 4, the opening quote.
    std::size_t at = line.find(command) + command.size();
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::u16string units;
    try {
        units = Tools::ParseJsonString(line, at);
    } catch (const Tools::MalformedText& error) {
        throw UsageError{usage + ": " + error.what()};
    }
    // A lone surrogate has no UTF-8 form; the app never holds one.
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A high surrogate followed by a low one is a whole character, and the extra ++i steps
        // over its second half. D83D DE00 passes as a pair; DE00 alone, or D83D before a letter,
        // reaches the throw. The check has to come before ToUtf8 below.
        if (Engine::IsHighSurrogate(units[i]) && i + 1 < units.size() && Engine::IsLowSurrogate(units[i + 1]))
            ++i;
        else if (Engine::IsSurrogate(units[i]))
            throw UsageError{usage + ": a lone surrogate"};
    }
    // The string must be followed by a blank or the end of the line. Without this test "hi"42
    // would be read as the text hi with the reply id 42.
    if (at < line.size() && line[at] != ' ' && line[at] != '\t') throw UsageError{usage + ": text after the string"};
    const auto rest = Tools::Words(line.substr(at));
    // One word may follow when a reply id is allowed, none otherwise, so type refuses anything
    // after its string.
    if (rest.size() > (takesReplyTo ? 1 : 0)) throw UsageError{usage};
    return {Engine::ToUtf8(units), rest.empty() ? std::string() : rest.front()};
}

struct Arguments {
    std::string seedFile;
    std::string masterFolder;
    // Without a value the process keeps the zone it was started in. An offset of zero is a value
    // too and does set the zone.
    std::optional<Engine::TimeSpan> zone;
};

// Owns the server, the application and the objects the commands drive, and keeps them from one
// script line to the next. The constructor brings all of it to a settled, signed-in state, Run
// performs one command, and the destructor takes things down in the order their references demand.
class Probe {
public:
    explicit Probe(const Arguments& arguments) {
        // The reference screen the comment screens are laid out and shot on.
        Engine::Screen::SetResolution(750, 1334);
        // Drawn for `shot` only: a frame drawn each time would cost more than the frame itself.
        Engine::CameraRenderer::Install(false);
        Engine::CanvasDrawSource::Install();
        LocalServer::ServerOptions options;
        // The server reads its time from this manual clock, which SyncServerClock sets in every
        // Frame. Times given by the server therefore follow the script's frames and not the speed
        // of the machine.
        options.clock = serverClock;
        server = std::make_unique<LocalServer::Server>(options);
        if (!arguments.masterFolder.empty()) server->master().LoadFolder(arguments.masterFolder);
        server->Start();
        const auto uids = LocalServer::ApplySeedFile(*server, arguments.seedFile);
        // Has to come before the sign-in below, since front() on an empty list is undefined.
        if (uids.empty()) throw UsageError{"the seed has no account to sign in as"};

        configuration = Tools::LoopbackConfiguration(*server);
        // The counter goes in here so that Idle can tell whether a call is still on its way.
        app = Tools::StartApplication(root, configuration, unaryCalls);
        SignIn(uids.front());
        // The banned-GIF master the lists read comes from the server's master tables.
        if (!arguments.masterFolder.empty() && !Wait(app->Master()->LoadAsync()))
            throw Engine::InvalidOperationException("the master tables did not load");
        // No scene takes the start-up splash down here; the screens are shot without it.
        for (int i = 0; i < 120 && !app->Layer()->Exists(Tamsine::LayerType::System, Tamsine::SubLayerType::Splash); ++i)
            Frame();
        // The loop above gives the splash up to 120 frames, two seconds of test time, to appear.
        // Removing it before it exists would leave a later one standing over the screens. If none
        // appears in that time, start-up carries on.
        app->Layer()->ForceRemove(Tamsine::LayerType::System, {Tamsine::SubLayerType::Splash});

        // posts and model are built on parts that belong to the application, so the destructor
        // releases both before it disposes of the application.
        auto& user = *app->UserModel();
        auto* network = &app->NetworkEntity();
        auto* db = app->LocalDbAccessor();
        // The caption row comes from the post as the post lists convert it.
        posts = std::make_unique<Tamsine::Post::OnePostModel>(
            &user.FollowEntity, &user.UserFanEntity, &user.FavoritePostEntity, &user.AccountEntity,
            [network] { return network->GetClientEntity(); }, postEvents, db, &db->TrackEventCountAccessor(),
            app->Master(), [](const std::string&) {});
        // The model gets a function and not a client, so the client is looked up at the moment the
        // function runs.
        model = std::make_unique<Tamsine::Comment::Model>(
            [network]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return network->GetClientEntity(); },
            app->Master()->BannedGiphy());
        Tamsine::Comment::CommentView::RegisterTemplates();
        Tamsine::Comment::CommentInputFieldView::RegisterTemplates();
        // Until this point Poll finds screenLines empty and skips it, so nothing that appears
        // during start-up is printed as the result of a command.
        screenLines.emplace(*app->Layer(), [](const std::string& line) { std::cout << line << '\n'; });
        Settle();
        // Moves the cursor past the calls made by sign-in and start-up. Without it they would be
        // printed after the first command as if that command had sent them.
        printedCalls.printed = server->rpcScript().CallCount();
    }

    // Users go before what they use. The count subscription ends first, so that closing a screen
    // cannot print another count. Presenters go before the models and the sticker presenter they
    // were given, running loads are cancelled before the model is emptied, and the application
    // goes before the server it talks to. The null checks are for parts that are built on first
    // use.
    ~Probe() {
        countWatch.Dispose();
        if (likePresenter) likePresenter->Dispose();
        if (presenter) presenter->Dispose();
        if (stampPresenter) stampPresenter->Dispose();
        likePresenter.reset();
        presenter.reset();
        stampPresenter.reset();
        if (likeModel) likeModel->Dispose();
        likeModel.reset();
        stampModel.reset();
        loads.Cancel();
        model->Clear();
        model.reset();
        posts->Dispose();
        posts.reset();
        app->Dispose();
        app.reset();
        server->Shutdown();
    }

    // Takes the line twice: split into words, of which there must be at least one, and raw for the
    // commands with a JSON string. A command that throws skips the Settle and PrintSent at the
    // end, so its calls are not listed.
    void Run(const std::vector<std::string>& words, const std::string& line) {
        const std::string& command = words[0];
        // words includes the command itself, hence the n + 1.
        const auto argumentsAre = [&](std::size_t n) {
            if (words.size() != n + 1) throw UsageError{Tools::ArgumentCountMessage(command, n)};
        };
        using PostType = Tamsine::Comment::Model::PostType;
        if (command == "thread") {
            argumentsAre(3);
            // The kind and the order are parsed before RunThread is entered, so a wrong word is
            // refused while the current thread is still untouched.
            RunThread(ParseTargetKind(words[1]), words[2], ParseSort(words[3]));
        } else if (command == "more") {
            argumentsAre(0);
            Wait(model->MoreLoadThreadData(loads.Token()));
        } else if (command == "reply") {
            argumentsAre(1);
            RunReply(words[1]);
        } else if (command == "morereply") {
            argumentsAre(1);
            Wait(model->MoreLoadReply(words[1], loads.Token()));
        } else if (command == "say") {
            // No argumentsAre here: a text with blanks splits into any number of words, so
            // ParseTextArgument does the counting after it has read the string.
            const auto [text, replyTo] = ParseTextArgument(line, command, true);
            RunPost(PostType::Comment, text, replyTo);
        } else if (command == "gif") {
            if (words.size() != 2 && words.size() != 3) throw UsageError{"gif takes URL [REPLYTO]"};
            RunPost(PostType::Gif, words[1], words.size() == 3 ? words[2] : std::string());
        } else if (command == "good") {
            argumentsAre(2);
            // The two callbacks of a vote receive different enum types. Both convert to int, so
            // one printer serves them and the number shown is the enum's value.
            const auto print = [](int value) { std::cout << "goodfail " << value << '\n'; };
            Wait(model->SendGood(
                words[1], ParseSwitch(words[2], command),
                [print](pb::LikeToCommentResponse::ResultType result) { print(result); },
                [print](pb::UnlikeToCommentResponse::ResultType result) { print(result); }));
        } else if (command == "bad") {
            argumentsAre(2);
            const auto print = [](int value) { std::cout << "badfail " << value << '\n'; };
            Wait(model->SendBad(
                words[1], ParseSwitch(words[2], command),
                [print](pb::DislikeToCommentResponse::ResultType result) { print(result); },
                [print](pb::UnDislikeToCommentResponse::ResultType result) { print(result); }));
        } else if (command == "delete") {
            argumentsAre(1);
            std::cout << "deleted " << TextOfBool(Wait(model->DeleteComment(words[1]))) << '\n';
        } else if (command == "block") {
            argumentsAre(1);
            model->RemoveUserComment(words[1]);
        } else if (command == "count") {
            argumentsAre(1);
            // Nothing is waited for here. The Settle at the end of Run lets a call started by this
            // finish before PrintSent lists it.
            model->UpdateCommentCount(words[1]);
        } else if (command == "clear") {
            argumentsAre(0);
            model->Clear();
        } else if (command == "dispatch") {
            argumentsAre(1);
            RunDispatch(words[1]);
        } else if (command == "rows") {
            if (words.size() == 2 && words[1] == "thread")
                PrintRows(model->ThreadDisplayCollection());
            else if (words.size() == 3 && words[1] == "reply")
                PrintRows(model->GetThreadReplyCollection(words[2]));
            else
                throw UsageError{"rows takes thread or reply ID"};
        } else if (command == "shot") {
            argumentsAre(1);
            RunShot(words[1]);
        } else if (command == "open") {
            argumentsAre(3);
            RunOpen(ParseTargetKind(words[1]), words[2], ParseInteger(words[3], 0, MaxCount, "open's COUNT"));
        } else if (command == "openreply" || command == "option") {
            argumentsAre(1);
            TapComment(words[1], command == "option");
        } else if (command == "closereply" || command == "back") {
            argumentsAre(0);
            TapReplyScreen(command == "back");
        } else if (command == "sort") {
            argumentsAre(1);
            RunSort(ParseSort(words[1]));
        } else if (command == "press") {
            argumentsAre(1);
            AwaitTransitions();
            // The range up to 100 keeps the cast to int harmless; whether such a button exists is
            // decided by Press, whose false becomes the error below.
            if (!screenLines->Press(static_cast<int>(ParseInteger(words[1], 0, 100, "press"))))
                throw UsageError{"no open dialog or menu has a button " + words[1]};
        } else if (command == "dismiss") {
            argumentsAre(0);
            AwaitTransitions();
            // The call does the closing itself, which is why the branch is empty. A dialog or menu
            // comes first, so an open picker stays open until a second dismiss.
            if (screenLines->Dismiss()) {
            } else if (stampPresenter && stampPresenter->IsOpen()) {
                // The picker's own back: it closes without a choice.
                stampPresenter->CloseStampView();
            } else {
                throw UsageError{"no dialog, menu or picker is open"};
            }
        } else if (command == "type") {
            RunType(ParseTextArgument(line, command, false).text);
        } else if (command == "send") {
            argumentsAre(0);
            RunSend();
        } else if (command == "stamp") {
            argumentsAre(0);
            PressBarButton(false);
        } else if (command == "pick") {
            argumentsAre(1);
            RunPick(words[1]);
        } else if (command == "height") {
            argumentsAre(1);
            const auto height = ParseInteger(words[1], INT32_MIN, INT32_MAX, "height");
            // The height goes in as a message to the bar's receiver, with the number as decimal
            // text, so the bar's own message handling is exercised and no setter is called
            // directly.
            Engine::NativeMessages::Send(Bar().ReceiverName(), "OnHeightChanged", std::to_string(height));
        } else if (command == "focus") {
            argumentsAre(1);
            if (words[1] != "out" && words[1] != "in") throw UsageError{"focus takes out or in: " + words[1]};
            Engine::ApplicationEvents::NotifyFocus(words[1] == "in");
        } else if (command == "advance") {
            argumentsAre(1);
            const auto seconds = Tools::ScriptNumber(words[1], 3600);
            if (!seconds || *seconds < 0) throw UsageError{"advance takes seconds from 0 to 3600: " + words[1]};
            // Rounding absorbs the error of dividing by 1/60: 0.5 seconds gives 30 frames even if
            // the quotient falls just below 30. An advance of 0.01 is 0.6 of a frame and becomes
            // one, 0.008 is 0.48 and becomes none. The Settle after the command adds at least two
            // frames.
            for (long long i = std::llround(*seconds / FrameSeconds); i > 0; --i) Frame();
        } else if (command == "likes") {
            argumentsAre(2);
            RunLikes(words[1], ParseInteger(words[2], 0, MaxCount, "likes's COUNT"));
        } else if (command == "likeend") {
            argumentsAre(0);
            RunLikeEnd();
        } else if (command == "follow") {
            argumentsAre(1);
            RunFollow(words[1]);
        } else {
            throw UsageError{"not a command: " + command + " (see --help)"};
        }
        // Reached by every command that did not throw. The calls are printed after the frames have
        // run, so those started late by a screen are listed with the command that caused them.
        Settle();
        PrintSent();
    }

private:
    // A user presses what has come in: a screen swallows the back key while its transition runs.
    void AwaitTransitions() {
        // Half a second at 60 frames a second makes 30 frames.
        for (long long i = std::llround(TransitionSeconds / FrameSeconds); i > 0; --i) Frame();
    }

    // The presenter and the like list, built on first use.
    void EnsurePresenter() {
        // Later calls keep the presenters that exist, so their state carries over from one open to
        // the next.
        if (presenter) return;
        auto& user = *app->UserModel();
        // The real picker; with no GIF service its tabs send nothing, picks come from `pick`.
        Tamsine::UI::StampView::StampView::RegisterTemplates();
        GiphyRequester::GiphyRequester::SetSettings(GiphyRequester::GiphyRequesterSettings("commentprobe", ""));
        // Each of the three objects from here on takes the one before it by pointer or reference,
        // which fixes the order. The destructor releases the two presenters and the model in the
        // opposite order.
        stampModel = std::make_unique<Tamsine::Stamp::Model>(app->LocalDbAccessor(), &app->Master()->BannedGiphy(),
                                                             &app->Master()->BannedWordGiphySearch());
        stampPresenter = std::make_unique<Tamsine::Stamp::Presenter>(sceneId, stampModel.get(), app->Layer(), nullptr);
        presenter = std::make_unique<Tamsine::Comment::Presenter>(sceneId, *app->Layer(), user, *model, *stampPresenter,
                                                                  app->Asset()->RawImage());
    }

    // Opens the thread through the presenter, with a count property that plays the part of the
    // calling screen's own. Just a post is loaded first; for news and schedule, post stays null
    // and owner stays empty.
    void RunOpen(pb::CommentTargetId::TargetCase kind, const std::string& id, std::int64_t count) {
        EnsurePresenter();
        Tamsine::Post::Model::PostInfoPtr post;
        std::string owner;
        auto counter = std::make_shared<Engine::Rx::ReactiveProperty<std::int64_t>>();
        if (kind == pb::CommentTargetId::kPostId) post = Wait(posts->LoadPostAsync(id));
        if (post) {
            // The post record's own count, as the post screens hand it on.
            counter = std::make_shared<Engine::Rx::ReactiveProperty<std::int64_t>>(post->commentCount);
            if (post->ownerUserInfo) owner = post->ownerUserInfo->Basic().Mid();
        }
        // Set before the subscription below, so the starting number from the script does not count
        // as a change.
        counter->SetValue(count);
        // Ends the watch on the previous target, whose count could otherwise still print lines
        // under the new one.
        countWatch.Dispose();
        // A reactive property gives its current value as soon as someone subscribes, and the flag
        // drops that first one. After an open with COUNT 5, a change to 6 prints "count 6" and the
        // 5 is never printed. The lambda is mutable because the flag lives in its own copy.
        countWatch = counter->Subscribe([first = true](std::int64_t value) mutable {
            if (!first) std::cout << "count " << value << '\n';
            first = false;
        });
        // Stored before the presenter is asked, so say, gif and reply refer to this target even
        // when the answer is "open none".
        targetKind = kind;
        targetId = id;
        Tamsine::Comment::CommentView* view = Wait(presenter->OpenThreadTop(kind, id, owner, counter, post));
        if (!view) std::cout << "open none\n";
    }

    // The screen a tap goes to: the reply screen when one is open, else the thread screen.
    Tamsine::Comment::CommentView* OpenCommentScreen() {
        // A layer can still return a screen that is already closed, so Closed is checked for each.
        // The reply screen is asked first, and the thread screen is used when there is none or it
        // is closed.
        auto& layers = *app->Layer();
        if (auto* reply = layers.GetFirst<Tamsine::Comment::CommentReplyView>(Tamsine::LayerType::Middle,
                                                                             Tamsine::SubLayerType::CommentReplyView))
            if (!reply->Closed()) return reply;
        if (auto* thread =
                layers.GetFirst<Tamsine::Comment::CommentView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::CommentView))
            if (!thread->Closed()) return thread;
        return nullptr;
    }

    // The comment's row scrolled into view and its option or reply button tapped.
    void TapComment(const std::string& commentId, bool option) {
        Tamsine::Comment::CommentView* screen = OpenCommentScreen();
        auto* list = screen ? screen->ScrollListView() : nullptr;
        if (!list) throw UsageError{"no comment screen is open"};
        // This may scroll the list, so the button is looked up on the cell afterwards: cells are
        // tied to rows in view.
        Tamsine::Comment::CommentThreadTopItem* cell = FindCell(*screen, commentId);
        if (!cell) throw UsageError{"the open screen shows no comment " + commentId};
        // The first reply button stands for the comment's reply action. An empty list gives null,
        // which the next test reports in the same way as a hidden button.
        Tamsine::UI::ExButton* button = option ? cell->optionButton.Get()
                                        : cell->replyButtons.empty() ? nullptr : cell->replyButtons.front().Get();
        // activeInHierarchy is also false when a parent is hidden. That keeps the script from
        // pressing a button the user could not see.
        if (!button || !button->gameObject()->activeInHierarchy())
            throw UsageError{"the comment " + commentId + " shows no " + (option ? "option" : "reply") + " button"};
        button->onClick().Invoke();
    }

    // Returns the cell that currently shows the comment, or null when no row has it. A search that
    // had to scroll leaves the list where it stopped: at the row found, or at the last row.
    Tamsine::Comment::CommentThreadTopItem* FindCell(Tamsine::Comment::CommentView& screen, const std::string& commentId) {
        auto* list = screen.ScrollListView();
        const auto find = [&]() -> Tamsine::Comment::CommentThreadTopItem* {
            for (auto* cell : list->ActiveCells())
                if (auto* top = dynamic_cast<Tamsine::Comment::CommentThreadTopItem*>(cell))
                    if (top->CurrentData() && top->CurrentData()->commentId == commentId) return top;
            return nullptr;
        };
        if (auto* shown = find()) return shown;
        // Rows out of view are scrolled to, as a user would.
        for (int i = 0; i < list->DataCount(); ++i) {
            // The frame after the jump gives the list a chance to fill its cells for the new
            // position before they are searched again.
            list->ToIndex(i);
            Frame();
            if (auto* shown = find()) return shown;
        }
        return nullptr;
    }

    // Goes to the reply screen alone and never falls back to the thread screen, so back without an
    // open reply screen is an error in the script.
    void TapReplyScreen(bool back) {
        auto* reply = app->Layer()->GetFirst<Tamsine::Comment::CommentReplyView>(Tamsine::LayerType::Middle,
                                                                                Tamsine::SubLayerType::CommentReplyView);
        if (!reply || reply->Closed()) throw UsageError{"no reply screen is open"};
        Tamsine::UI::ExButton* button = back ? reply->backButton.Get() : reply->closeButton.Get();
        if (!button) throw UsageError{"the reply screen has no such button"};
        button->onClick().Invoke();
    }

    void RunSort(pb::SORT_TYPE sort) {
        auto* thread =
            app->Layer()->GetFirst<Tamsine::Comment::CommentView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::CommentView);
        // Looks for the thread screen itself and not for the topmost one, so the tab is found even
        // while a reply screen lies over it.
        auto* tab = thread && !thread->Closed() ? thread->commentSortTab.Get() : nullptr;
        if (!tab) throw UsageError{"no thread screen with a sort tab is open"};
        // Each toggle carries its own order, so the match is made by value and not by position in
        // the tab. Empty references are skipped.
        for (const auto& toggle : tab->toggles)
            if (toggle.Get() && toggle->SelectType() == sort) return tab->OnToggle(toggle.Get());
        throw UsageError{"the sort tab has no such order"};
    }

    // Returns null for a bar screen that is closed but still held by the layer, so callers can
    // treat null as "no bar".
    Tamsine::Comment::CommentInputFieldView* BarScreen() {
        auto* bar = app->Layer()->GetFirst<Tamsine::Comment::CommentInputFieldView>(
            Tamsine::LayerType::Front, Tamsine::SubLayerType::CommentInputFieldView);
        return bar && !bar->Closed() ? bar : nullptr;
    }

    // Throws instead of returning null, so a command can use the result directly. A bar with an
    // empty receiver name counts as not open, because messages such as height are addressed by
    // that name.
    Brivel::Input::ChatInputField& Bar() {
        auto* screen = BarScreen();
        Brivel::Input::ChatInputField* bar = screen ? screen->InputField() : nullptr;
        if (!bar || bar->ReceiverName().empty()) throw UsageError{"no input bar is open"};
        return *bar;
    }

    // Typing and pressing need the actual input field and buttons, which the fallback
    // implementation exposes. Any other implementation makes the cast null and ends in the same
    // error as a bar without its parts.
    Brivel::Input::DefaultChatInputFieldComponent& FallbackBar() {
        auto* fallback = dynamic_cast<Brivel::Input::DefaultChatInputField*>(&Bar().Implementation());
        auto* parts = fallback ? fallback->Component() : nullptr;
        if (!parts || !parts->input) throw UsageError{"the input bar is not shown"};
        return *parts;
    }

    // The text as the keyboard gives it, after the old text was deleted.
    void RunType(const std::string& text) {
        Engine::InputField* input = FallbackBar().input;
        // The field is activated before it is changed, as a tap would do, and the frame after
        // clearing lets the empty text take effect before the new text arrives. The typed text
        // then goes in through the on-screen keyboard or the event queue, and the Settle at the
        // end of Run gives it frames to reach the field.
        input->ActivateInputField();
        input->SetText("");
        Frame();
        if (Engine::TouchScreenKeyboard::isSupported())
            Engine::TouchScreenKeyboard::Type(text);
        else
            Engine::Event::QueueText(text);
    }

    void PressBarButton(bool send) {
        auto& parts = FallbackBar();
        Engine::Button* button = send ? parts.rightButton : parts.stampButton;
        if (!button) throw UsageError{"the input bar has no such button"};
        Engine::PointerEventData click;
        click.SetButton(Engine::PointerEventData::InputButton::Left);
        // Sends a left click through the button's pointer handler, unlike the comment and reply
        // buttons, whose click event is invoked directly.
        button->OnPointerClick(click);
    }

    // A reader who has scrolled down sends; a list taken back to its top shows as scrolltop.
    void RunSend() {
        auto* screen = OpenCommentScreen();
        auto* scroller = screen && screen->ScrollListView() ? screen->ScrollListView()->Scroller() : nullptr;
        if (scroller) {
            // A list that is already at its top could not show that a send brought it back there,
            // so it is moved down first.
            scroller->MoveContentPosY(ScrollDownPixels);
            Frame();
        }
        // A list too short to scroll stays at 0 in spite of the move. Remembering whether it
        // really moved keeps scrolltop from being printed for it.
        const bool down = scroller && scroller->ScrollOffset() > 0;
        PressBarButton(true);
        // The outcome is read right below, so the frames have to run here and not just at the end
        // of Run.
        Settle();
        // The screen is compared first, so the scroller's offset is not read when the send has
        // closed the screen or another one is in front.
        if (down && OpenCommentScreen() == screen && scroller->ScrollOffset() <= 0) std::cout << "scrolltop\n";
        if (BarScreen() && !Bar().Text().empty()) std::cout << "bar text " << Tools::JsonString(Bar().Text()) << '\n';
    }

    void RunPick(const std::string& gifId) {
        // all_of is true for an empty text, hence the separate test. isalnum is undefined for
        // negative values, which a plain char may have, so the parameter is unsigned char.
        // Allowing just these characters keeps the id a single path segment of the address built
        // below.
        if (gifId.empty() || !std::all_of(gifId.begin(), gifId.end(), [](unsigned char c) {
                return std::isalnum(c) || c == '_' || c == '-';
            }))
            throw UsageError{"pick takes a GIF id of letters, digits, _ and -: " + gifId};
        if (!stampPresenter || !stampPresenter->IsOpen()) throw UsageError{"the sticker picker is not open"};
        stampPresenter->SelectGif("https://media.giphy.com/media/" + gifId + "/200w.gif?is_verified");
    }

    // Reported once per creation of the native bar, and on each change of what the bar shows.
    void PollBar() {
        auto* screen = BarScreen();
        if (!screen) {
            // A closed bar is no longer shown.
            if (barSeen.shown == 1) std::cout << "bar hidden\n";
            barSeen = {};
            return;
        }
        auto* bar = screen->InputField();
        // Another instance id means a new bar screen. Forgetting the old values makes its first
        // state print even if it equals the last state of the old one.
        if (screen->GetInstanceID() != barSeen.screen) {
            barSeen = {};
            barSeen.screen = screen->GetInstanceID();
        }
        // The receiver name stands for one native bar, so a new name on the same screen is taken
        // as a fresh creation. An empty name means there is none yet.
        if (bar && !bar->ReceiverName().empty() && bar->ReceiverName() != barSeen.receiver) {
            barSeen.receiver = bar->ReceiverName();
            std::cout << "bar max " << bar->MaxTextCount() << '\n';
        }
        const int shown = screen->IsHide() ? 0 : 1;
        // shown starts at -1, which equals neither 0 nor 1, so the first poll of a new bar prints
        // a line in either case.
        if (shown != barSeen.shown) std::cout << "bar " << (shown ? "shown" : "hidden") << '\n';
        barSeen.shown = shown;
        const int keyboard = screen->IsKeyboardOpen().Value() ? 1 : 0;
        // A keyboard that is closed when first seen is not worth a line: with -1 remembered and 0
        // found nothing is printed, while -1 and 1 print "keyboard open". From then on each change
        // counts.
        if (keyboard != barSeen.keyboard && (barSeen.keyboard >= 0 || keyboard))
            std::cout << "keyboard " << (keyboard ? "open" : "closed") << '\n';
        barSeen.keyboard = keyboard;
    }

    void EnsureLikeList() {
        if (likePresenter) return;
        auto& user = *app->UserModel();
        // The lambda keeps a pointer to the application's network entity, which is valid because
        // the destructor drops this model before the application.
        likeModel = std::make_unique<Tamsine::LikeList::Model>(
            [network = &app->NetworkEntity()]() -> std::shared_ptr<Brivel::Net::IGrpcClient> {
                return network->GetClientEntity();
            },
            user.AccountEntity, user.FollowEntity, user.UserFanEntity);
        likePresenter = std::make_unique<Tamsine::LikeList::Presenter>(sceneId, *app->Layer(), user, *likeModel);
    }

    void RunLikes(const std::string& postId, std::int64_t count) {
        EnsureLikeList();
        // The task is kept in a member and not waited on. The Settle below, and not the end of the
        // task, decides when the list is printed.
        likeOpening = likePresenter->Open(postId, count, nullptr, [](const std::string&) {}, nullptr);
        Settle();
        PrintLikeList();
    }

    // Gives the commands an open screen or stops them with an error, so none of them has to test
    // for null. It covers likeend and follow before any likes as well.
    Tamsine::UI::UserListView& LikeScreen() {
        auto* screen = likePresenter ? likePresenter->View() : nullptr;
        if (!screen || screen->Closed()) throw UsageError{"the like list is not open"};
        return *screen;
    }

    void RunLikeEnd() {
        auto* list = LikeScreen().ScrollListView();
        if (!list) throw UsageError{"the like list shows no list"};
        // Reaching the end may make the list ask for more, so the rows are printed after the
        // application has settled and include what arrived.
        list->ToBottom();
        Settle();
        PrintLikeList();
    }

    // Finds the liker's row, scrolling when needed, and presses whichever of its two follow
    // buttons is visible. Every failure is reported as a script error that names the user.
    void RunFollow(const std::string& mid) {
        auto* list = LikeScreen().ScrollListView();
        if (!list) throw UsageError{"the like list shows no list"};
        const auto find = [&]() -> Tamsine::UI::LikeList::LikeListItem* {
            for (auto* cell : list->ActiveCells())
                if (auto* row = dynamic_cast<Tamsine::UI::LikeList::LikeListItem*>(cell))
                    if (row->CurrentItem() && row->CurrentItem()->Mid == mid) return row;
            return nullptr;
        };
        Tamsine::UI::LikeList::LikeListItem* row = find();
        // A row out of view is scrolled to, as a user would.
        for (int i = 0; !row && i < list->DataCount(); ++i) {
            list->ToIndex(i);
            Frame();
            row = find();
        }
        if (!row) throw UsageError{"the like list shows no row of " + mid};
        // Past the lock that follows the user's last tap.
        AwaitTransitions();
        // The two buttons stand for different follow states. The method returns after the first
        // visible one, so a press that swaps them cannot lead to a second press that undoes it.
        for (Tamsine::UI::ExButton* button : {row->followBtn.Get(), row->followStatusBtn.Get()})
            if (button && button->gameObject()->activeInHierarchy()) {
                button->onClick().Invoke();
                Settle();
                PrintLikeList();
                return;
            }
        throw UsageError{"the row of " + mid + " shows no follow button"};
    }

    void PrintLikeList() {
        auto& screen = LikeScreen();
        const auto textOf = [](const auto& text) { return text ? text->text() : std::string("-"); };
        std::cout << "likelist title " << textOf(screen.header->mainText) << " count " << textOf(screen.header->subText) << " empty "
                  << TextOfBool(screen.IsNoneObjectShown()) << '\n';
        // Goes through the model's data and not the cells on screen, so rows out of view are
        // printed too. Entries that are not likers are skipped.
        for (const auto& row : likeModel->LikeDisplayData()) {
            const auto* liker = dynamic_cast<const Tamsine::UI::LikeList::LikeListItemData*>(row.get());
            if (!liker) continue;
            std::string follow = "-";
            // A liker without a follow property counts as not followed. The user's own row keeps
            // the dash.
            if (!liker->IsMine) follow = TextOfBool(liker->OnFollowing && liker->OnFollowing->Value());
            std::cout << "liker " << row->id << ' ' << liker->Mid << " follow " << follow << '\n';
        }
    }

    // Loads a target's list into the model and shows it on a comment screen opened here, without
    // the presenter that open uses. The list is loaded before any screen is touched, so the screen
    // receives a filled collection.
    void RunThread(pb::CommentTargetId::TargetCase kind, const std::string& id, pb::SORT_TYPE sort) {
        // A re-initialisation ends the loads of the list it replaces, as the presenter does.
        loads.Cancel();
        // A cancelled source stays cancelled. Without a new one, the loads of this thread and of
        // the commands after it would be given a token that is already cancelled.
        loads = Engine::CancellationTokenSource();
        Tamsine::Post::Model::PostInfoPtr post;
        if (kind == pb::CommentTargetId::kPostId) post = Wait(posts->LoadPostAsync(id));
        Wait(model->InitThreadData(kind, id, sort, post, loads.Token()));
        // Stored once the load has finished, so a load that throws leaves the previous target in
        // place for say and reply.
        targetKind = kind;
        targetId = id;
        CloseReplyScreen();
        // The first thread opens the screen, and later ones reuse it and just exchange its
        // collection.
        if (!threadScreen.Get()) threadScreen = Open<Tamsine::Comment::CommentView>(Tamsine::SubLayerType::CommentView);
        threadScreen->SetScrollViewCollection(model->ThreadDisplayCollection());
        // The tab marks the order the list was loaded in, as a tap on it would.
        if (auto* tab = threadScreen->commentSortTab.Get())
            for (const auto& toggle : tab->toggles)
                if (toggle.Get() && toggle->SelectType() == sort) tab->OnToggle(toggle.Get());
    }

    // A comment screen on the Middle layer, as the comment presenter opens them.
    template <class Screen>
    Screen* Open(Tamsine::SubLayerType kind) {
        // The task is waited for in frames, so the opening runs under the test clock. A null
        // result is a failure of the application and not of the script, hence another exception
        // type than UsageError.
        Screen* screen = Wait(app->Layer()->AddFirstAsync<Screen>(Tamsine::LayerType::Middle, kind));
        if (!screen) throw Engine::InvalidOperationException("the comment screen did not open");
        return screen;
    }

    // Does nothing when reply has opened no screen. The reference is cleared after the removal has
    // finished, so the next reply opens a new screen instead of filling the removed one.
    void CloseReplyScreen() {
        if (!replyScreen.Get()) return;
        Wait(app->Layer()->RemoveAsync(true, Tamsine::LayerType::Middle, {Tamsine::SubLayerType::CommentReplyView}));
        replyScreen = nullptr;
    }

    void RunPost(Tamsine::Comment::Model::PostType type, const std::string& content, const std::string& replyTo) {
        // The post is addressed by the target id alone. It shares the token with the list loads,
        // and the result is printed under its protobuf name and not as a number.
        const auto result = Wait(model->PostComment(targetId, type, content, replyTo, loads.Token()));
        std::cout << "result " << pb::PostCommentResponse::ResultType_Name(result) << '\n';
    }

    void RunReply(const std::string& commentId) {
        // TARGET_NOT_SET is the starting value and lasts until a thread or open command stores a
        // target.
        if (targetKind == pb::CommentTargetId::TARGET_NOT_SET) throw UsageError{"reply needs a thread first"};
        // A null result ends the command before any screen is touched, so an open reply screen
        // keeps showing the comment it had.
        const auto replies = Wait(model->LoadReply(targetKind, targetId, commentId, loads.Token()));
        if (!replies) {
            std::cout << "reply none\n";
            return;
        }
        if (!replyScreen.Get())
            replyScreen = Open<Tamsine::Comment::CommentReplyView>(Tamsine::SubLayerType::CommentReplyView);
        replyScreen->SetScrollViewCollection(model->GetThreadReplyCollection(commentId));
    }

    void RunDispatch(const std::string& word) {
        const auto value = ParseInteger(word, INT32_MIN, INT32_MAX, "dispatch");
        try {
            // Passes the number on unchecked, because how the model treats unknown kinds is what
            // the command tests. Each callback prints its own line, so a kind that calls none and
            // throws nothing prints nothing.
            model->DispatchCommentTargetTypeInternal(
                static_cast<pb::CommentTargetId::TargetCase>(value), [] { std::cout << "dispatch post\n"; },
                [] { std::cout << "dispatch news\n"; }, [] { std::cout << "dispatch schedule\n"; });
        } catch (const Engine::ArgumentOutOfRangeException& error) {
            std::cout << "error ArgumentOutOfRange " << error.ParamName() << ' ' << value << '\n';
        }
    }

    template <class Rows>
    void PrintRows(const Rows& rows) {
        for (const auto& row : rows) std::cout << RowLine(*row) << '\n';
    }

    // KIND is the record's class without its namespace and its "Data" ending.
    static std::string RowLine(const Brivel::AsyncScrollListView::AsyncListItemData& row) {
        namespace Rows = Tamsine::Comment;
        std::string kind = Brivel::AsyncScrollListView::RowKind::OfRecord(row).Name();
        // Cuts everything up to the last "::", whose two characters explain the + 2, and then the
        // ending. A record named Tamsine::Comment::CommentCaptionItemData is printed as
        // CommentCaptionItem. Names without either part stay as they are.
        if (const auto colons = kind.rfind("::"); colons != std::string::npos) kind.erase(0, colons + 2);
        if (kind.ends_with("Data")) kind.resize(kind.size() - 4);
        std::string comment = "-";
        std::string good = "-";
        std::string mark = "-";
        std::string date = "-";
        // The row's real class decides which columns are filled, and the rest keep their dash, so
        // each line has the same number of columns.
        if (const auto* top = dynamic_cast<const Rows::CommentThreadTopItemData*>(&row)) {
            comment = top->commentId;
            // The count goes through the application's own shortening of large numbers, so the
            // column holds display text and not necessarily all the digits.
            good = Tamsine::StringUtility::ConvertLargeNumberToMinimumString(top->goodCount.Value(), false);
            mark = top->isGood.Value() ? "good" : top->isBad.Value() ? "bad" : "-";
            date = Tools::JsonString(DateText(top->commentDate));
        } else if (const auto* caption = dynamic_cast<const Rows::CommentCaptionItemData*>(&row)) {
            date = Tools::JsonString(DateText(caption->captionDate));
        } else if (const auto* open = dynamic_cast<const Rows::CommentThreadOpenReplyItemData*>(&row)) {
            comment = open->commentId;
        }
        return "row " + std::to_string(row.id) + ' ' + kind + ' ' + comment + ' ' + good + ' ' + mark + ' ' + date;
    }

    // Takes the text from the function in CommentCellText instead of formatting the date again
    // here. It depends on the local zone, which main sets before a Probe exists.
    static std::string DateText(Engine::DateTime date) { return Tamsine::Comment::CommentCellText::DateText(date); }

    void RunShot(const std::string& file) {
        if (!file.ends_with(".png")) throw UsageError{"shot takes FILE.png: " + file};
        // The native texts' pictures come a few a frame.
        for (int i = 0; i < 60; ++i) Frame();
        // Drawing is switched off for ordinary frames by the false given to Install, so the
        // picture has to be drawn explicitly before it is written.
        Engine::CameraRenderer::RenderFrame();
        if (!Engine::Screenshot::WritePng(file)) throw Engine::IOException("the screen could not be written to " + file);
        // Drops the four characters of ".png", which the first check guarantees are there:
        // out/a.png prints as out/a.
        std::cout << "shot " << file.substr(0, file.size() - 4) << '\n';
    }

    void SignIn(const std::string& uid) {
        // Hands Until to the helper as its way of waiting, so the sign-in advances in the same
        // frames as everything else and fails at the same limit.
        Tools::SignInUserModel(*app->UserModel(), uid, [this](auto done) { Until(done); });
    }

    void PrintSent() {
        // The cursor remembers how far the list of calls was printed, so each command shows just
        // the calls added since the last one.
        Tools::PrintSentCalls(server->rpcScript(), printedCalls);
    }

    template <class T>
    T Wait(Engine::Task<T> task) {
        // Frames run while the task is open, since the replies and continuations it depends on are
        // handled there; blocking on the result would stop them. T may be void, as C++ allows
        // returning a void expression.
        Until([&] { return task.IsCompleted(); });
        return task.Result();
    }

    void SyncServerClock() {
        // Converts ticks since the Unix epoch to milliseconds and drops the remainder. With
        // 10,000,000 ticks a second the divisor is 10,000, so one frame of about 166,667 ticks
        // counts as 16 ms.
        serverClock->SetUnixMilliseconds((Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) /
                                         (Engine::Clocks::TicksPerSecond / 1000));
    }

    // Both halves are needed. A call can be on its way while the main thread has nothing queued,
    // and an answered call may still have its handling waiting in the queue.
    bool Idle() const { return unaryCalls.Live() == 0 && Engine::MainThread::PendingCount() == 0; }

    // One step of the whole program. Outstanding calls are answered and handled before the time
    // moves, so a reply lands in the same frame however long the server really took, up to the
    // wait limit. The server's clock follows the new time, and polling comes last so that it sees
    // the finished frame.
    void Frame() {
        clock.PumpUntil([this] { return Idle(); }, DrainWaitSeconds);
        clock.Advance(FrameSeconds);
        SyncServerClock();
        Poll();
    }

    void Poll() {
        // Both tests matter during start-up, when frames already run but neither object exists.
        // The bar is polled from the first use of the presenter onwards.
        if (screenLines) screenLines->Poll();
        if (presenter) PollBar();
    }

    template <class Done>
    void Until(Done done) {
        // The condition is tested before each frame, so a task that is already done costs no time.
        // It is tested once more after the loop, so finishing in the very last frame still counts
        // as success.
        for (int i = 0; !done() && i < SettleFrameLimit; ++i) Frame();
        if (!done()) throw Engine::InvalidOperationException("the command did not finish");
    }

    // Runs at least two frames. The first gives the command's effects a chance to start their
    // calls, as Idle would be true before that; the last lets the screens take in what was
    // handled. Reaching the limit is no error here, unlike in Until.
    void Settle() {
        Frame();
        for (int i = 0; i < SettleFrameLimit && !Idle(); ++i) Frame();
        Frame();
    }

    // Members are destroyed in reverse order of declaration. The clock, the server and the call
    // counter stand before the application so that they outlive it, even when the constructor
    // throws and the destructor's body does not run.
    Engine::TestClock clock;
    // Texts are drawn, so a shot shows them as the app does.
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::NativeTextPlugin>();
    // Declared after nativeText, because it is made from that object, and therefore destroyed
    // before it.
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    std::shared_ptr<LocalServer::ManualServerClock> serverClock = std::make_shared<LocalServer::ManualServerClock>();
    std::unique_ptr<LocalServer::Server> server;
    Tools::UnaryCallCounter unaryCalls;
    Tamsine::ApplicationConfiguration configuration;
    Engine::ObjectRef<Engine::GameObject> root;
    std::unique_ptr<Tamsine::ApplicationOperator> app;
    Engine::Rx::Subject<Tamsine::Post::Model::PostEvent> postEvents;
    std::unique_ptr<Tamsine::Post::OnePostModel> posts;
    std::unique_ptr<Tamsine::Comment::Model> model;
    // Set by the thread command, as replyScreen is by reply. Screens the presenter opens are not
    // stored here; commands that tap look their screen up in the layers and find either kind.
    Engine::ObjectRef<Tamsine::Comment::CommentView> threadScreen;
    Engine::ObjectRef<Tamsine::Comment::CommentReplyView> replyScreen;
    // One source serves the list loads and the posts of a thread. The thread command cancels and
    // replaces it, and the destructor cancels the last one.
    Engine::CancellationTokenSource loads;
    // The same id goes to the sticker, comment and like list presenters.
    const Engine::Guid sceneId = Engine::Guid::NewGuid();
    std::optional<CommentProbe::ScreenLines> screenLines;
    std::unique_ptr<Tamsine::Stamp::Model> stampModel;
    std::unique_ptr<Tamsine::Stamp::Presenter> stampPresenter;
    std::unique_ptr<Tamsine::Comment::Presenter> presenter;
    std::unique_ptr<Tamsine::LikeList::Model> likeModel;
    std::unique_ptr<Tamsine::LikeList::Presenter> likePresenter;
    std::optional<Engine::Task<void>> likeOpening;
    Engine::Disposable countWatch;
    // What PollBar last printed. The -1 means not seen yet, which differs from both real states,
    // and assigning a fresh value forgets the bar.
    struct BarSeen {
        std::int32_t screen = 0;
        std::string receiver;
        int shown = -1;
        int keyboard = -1;
    } barSeen;
    // The target that reply, say and gif refer to, stored together with targetId by thread and by
    // open.
    pb::CommentTargetId::TargetCase targetKind = pb::CommentTargetId::TARGET_NOT_SET;
    std::string targetId;
    Tools::SentCallCursor printedCalls;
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
            // An empty value does not count, so --seed "" is reported as incomplete. The length
            // test has to stand first, as it guards the look into the next argument.
            const bool hasValue = i + 1 < argc && argv[i + 1][0] != '\0';
            if ((name == "--seed" || name == "--master") && hasValue) {
                (name == "--seed" ? arguments.seedFile : arguments.masterFolder) = argv[++i];
            } else if (name == "--tz" && hasValue) {
                arguments.zone = Tools::ParseZoneOffset(argv[++i]);
                // argv[i] is already the value here, since the line above moved i on, so the
                // message shows what was given for the zone.
                if (!arguments.zone) throw UsageError{"--tz takes ±HH:MM within ±14:00: " + std::string(argv[i])};
            } else {
                throw UsageError{"unknown or incomplete argument '" + name + "' (see --help)"};
            }
        }
        if (arguments.seedFile.empty()) throw UsageError{"--seed FILE is required (see --help)"};
    } catch (const UsageError& error) {
        std::cerr << "commentprobe: " << error.message << '\n';
        return 2;
    }
    // The device's zone is set before anything reads local time.
    if (arguments.zone) Tools::UseZone(*arguments.zone);
    // The Probe is built inside the function passed in, not before it, so a UsageError from
    // start-up reaches the same runner as one from a script line.
    return Tools::RunScriptLines<UsageError>("commentprobe", [&] {
        std::shared_ptr<Probe> probe;
        try {
            probe = std::make_shared<Probe>(arguments);
        } catch (const std::runtime_error& error) {
            // A seed the server refuses is a bad argument.
            if (std::string(error.what()).starts_with("seed: ")) throw UsageError{error.what()};
            // Other runtime errors keep their type and go on to the runner. The test above picks
            // out seed errors by the start of their message.
            throw;
        }
        // The handler holds the probe through a shared pointer, so the probe lives as long as a
        // copy of the handler does and is taken down with the last one.
        return [probe](const std::vector<std::string>& words, const std::string& line) { probe->Run(words, line); };
    });
}
