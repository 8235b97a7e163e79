// socialprobe: the shared user list layer, the follower and following lists, the profile and its
// edit screens, blocking and reporting, the fan clubs, the search screen and the caption's hashtag
// picker under the test clock, against an
// in-process seeded local server, signed in as the seed's first account, driven by a script on
// stdin through uikit-probe's harness.
//
//   socialprobe --seed FILE [--master DIR] [--tz ±HH:MM] [--out DIR] [--store DIR] < SCRIPT
//
// Exit codes: 0 done, 1 the app or the engine failed, 2 a bad argument or a malformed line.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "tools/ToolSupport.h"
#include "tools/ToolTime.h"
#include "tools/socialprobe/SocialScene.h"
#include "tools/uikit-probe/ProbeHarness.h"
#include "tools/uikit-probe/SeededProbe.h"

namespace {

// Starts a script-driven probe of the app's social screens: it turns the command line into
// settings, prepares the process and hands over to the seeded-probe runner. Arguments are read in
// two passes, first the two folder options known only here, then everything else through the
// parser the seeded probes share. The store folder, the time zone and the log handler are put in
// place before the runner is called, because the scene starts its server and signs in while it is
// being built. From then on the scene carries out the script, and the runner's result becomes the
// exit code.
constexpr const char* Usage =
    "usage: socialprobe --seed FILE [--master DIR] [--tz ±HH:MM] [--out DIR] [--store DIR] < SCRIPT\n"
    "\n"
    "Runs the app's user list layer, follow lists, profile and its edit screens, blocking, the fan\n"
    "clubs, the search screen and the caption's hashtag picker under the test clock (frames of 1/60 s from 2026-01-01T00:00:00Z) on a 750 x 1334\n"
    "screen, against an in-process local server seeded from FILE, signed in as the seed's first\n"
    "account; follow toggles and their toasts are the app's own. --tz makes that offset the device's\n"
    "time zone; --out is where shot writes (default .); --store writes each upload the object store takes as DIR/N.bin with its content\n"
    "type in DIR/N.type, N counting from 1; --master serves the master tables in DIR (one JSON\n"
    "MasterData per file, as userprobe serves them) and loads them before the script, the tag\n"
    "campaigns among them. Each frame waits for the calls in flight (held ones\n"
    "aside); a command that awaits runs frames until it ends (600 at most). JSON is a JSON string\n"
    "literal (one word), printed as UTF-8 as it is. Each line is echoed as \"> LINE\"; events print as\n"
    "\"F WHAT\", F the frame they happened in.\n"
    "Common commands: frames N, wait SECONDS, timescale S, down|move|up X Y [ID], tap X Y,\n"
    "  drag X1 Y1 X2 Y2 STEPS, back, shot NAME (the screen into DIR/NAME.png), print.\n"
    "Layer (a user list layer the script owns):\n"
    "  layer open                  opens one on the Back layer\n"
    "  layer option FLAG|... TITLE COUNT PLACEHOLDER\n"
    "                              SetupOption; FLAG one of Tab SearchBar SortBar BackButton\n"
    "                              NormalInput HeaderInput FooterLess HeaderSearch TabSort Minimum;\n"
    "                              TITLE COUNT PLACEHOLDER JSON\n"
    "  layer rows MID...           one account row per seeded mid, appended; the list shows them\n"
    "  layer select on|off         select mode\n"
    "  layer type body|header JSON replaces the field's text as typing would\n"
    "  layer desc add FanRequestDesc | layer desc show|hide   description copies\n"
    "  layer close                 closes it with its transition\n"
    "Follow lists (through the presenter, as the home scene opens them):\n"
    "  follows MID NAME follower|following   opens the lists of MID (NAME a word or JSON)\n"
    "  tab follower|following      a tap on that tab\n"
    "  sort asc|desc               a tap on that sort button\n"
    "  scroll end                  drags until the list's last row is laid out, then 10 frames\n"
    "  press MID row|follow|status a click on that part of the first row of MID in the shown list\n"
    "  menu press                  the open overlay menu's button\n"
    "  block MID                   removes MID from both lists, as a block does\n"
    "  close                       the back key\n"
    "Profile (through the profile presenter, as the home scene opens it):\n"
    "  profile MID [select]        opens the profile of MID (me: the signed-in user's), with a\n"
    "                              select button that prints \"F selected\" with select; the\n"
    "                              posts' grid and viewer open behind it, as the home scene opens\n"
    "                              them (profile press post brings the viewer to that post)\n"
    "  profile scroll end          drags until the profile's last row is laid out, then 10 frames\n"
    "  profile fold                a tap on the self-introduction's fold button\n"
    "  profile tab mypost|mixed    a tap on that post tab\n"
    "  profile filter ALL|SOLO|MIX|MASH_UP   a tap on that filter toggle\n"
    "  profile press follow|unfollow|message|present|fanjoin|link|option|achievement|followers|\n"
    "                following|edit|download|select|post POSTID   a tap on that button of the\n"
    "                              profile (unfollow: the follow state's button, which opens its\n"
    "                              menu; select: the select button profile MID select shows)\n"
    "  linksheet press N           a tap on the link sheet's Nth link, from 1\n"
    "  option report|block         a tap on that button of the option dialog\n"
    "  menu press                  the open overlay menu's button (the follow-state menu as well)\n"
    "  profile back                the profile's back button\n"
    "Edits of the own profile (the profile model's; each awaits the server and answers\n"
    "\"result NAME\", the result by name, NONE for a failed call or a link it does not hold):\n"
    "  edit name|comment|checkid|changeid JSON   the name, self-introduction, id check, id\n"
    "  edit addlink TITLE URL      a link appended (TITLE URL JSON)\n"
    "  edit changelink N TITLE URL | edit deletelink N   the Nth link, from 1\n"
    "  edit thumb FILE.png         the picture, uploaded as the app uploads it\n"
    "Edit screens of the own profile (as a user taps them; profile me first):\n"
    "  editmenu open               a tap on the own profile's edit button (the edit menu)\n"
    "  editmenu press thumb|name|id|comment|link|avatar ID   a tap on that button of the edit\n"
    "                              menu (avatar ID: the own avatar of that id)\n"
    "  field type [N] JSON         replaces the text of the open dialog's field N (from 1, in the\n"
    "                              dialog's order, the link dialog's URL first; 1 without N) as\n"
    "                              typing would, so the dialog's own change handlers run\n"
    "  field clear [N]             a tap on that field's clear button (emptied as typing would\n"
    "                              where it has none)\n"
    "  dialog done|back            the open dialog's done button | the back key over the\n"
    "                              front-most edit screen (the menu, link list and crop as well)\n"
    "  confirm ok|back             the id confirmation's button | the back key over it\n"
    "  linklist press INDEX|add    a tap on the link list's INDEXth edit button (from 0) | its add\n"
    "                              button\n"
    "  linkedit delete             a tap on the link dialog's delete button\n"
    "  delete confirm|cancel       a tap on the open delete dialog's \"削除\" | \"キャンセル\"\n"
    "  message ok                  a tap on the open message dialog's one button\n"
    "  gallery next FILE|cancel|denied   the gallery stand-in's answer from now on: FILE picked,\n"
    "                              the pick cancelled, the permission denied\n"
    "  crop drag DX DY             a swipe of the crop frame's picture by (DX, DY) screen units\n"
    "  crop pinch DELTA            a pinch of the crop frame by DELTA (positive spreads)\n"
    "  crop done                   a tap on the crop frame's done button\n"
    "Blocking and reporting (through the report presenter and the blocked-accounts list, as the home\n"
    "scene opens them; a block runs the home model's clean-up):\n"
    "  blocklist open              opens the blocked-accounts list and awaits its first page\n"
    "  blocklist scroll end        drags until its last row is laid out, then awaits the pages\n"
    "  blocklist unblock MID       a click on the unblock button of that row\n"
    "  blocklist back              a tap on the list's back button\n"
    "  report user MID NAME | report post POSTID MID | report comment CID MID NAME |\n"
    "  report message MSGID MID NAME   opens that report view (NAME JSON or a word); a block from\n"
    "                              it prints \"F action MID\"\n"
    "  report reason NAME          a tap on that reason's toggle (SPAM, ABUSE, ..., STAMP_ABUSE)\n"
    "  report send | report back   a tap on the report button | the back key\n"
    "  blockdialog MID NAME        opens the block dialog, not optional; a block prints \"F action MID\"\n"
    "  blockdialog press|back      a tap on its block button | the back key\n"
    "  relation MID                answers relation MID following=B followed=B (the follow marks)\n"
    "Fan clubs (through the fan presenter, as the home scene opens them; each awaits its pages):\n"
    "  fan my Fan|Request          opens the own club on that tab\n"
    "  fan joined                  opens the clubs joined\n"
    "  fan tab fan|request | fan sort asc|desc   a tap on that tab | sort button of the own club\n"
    "  fan scroll end              drags until the list's last row is laid out, then awaits the pages\n"
    "  fan accept|reject MID       a tap on that button of the request row of MID\n"
    "  fan menu MID                a tap on the menu button of the member row of MID (the option\n"
    "                              dialog)\n"
    "  fanoption delete|withdraw   a tap on that button of the open fan option dialog\n"
    "  dialog press N              a tap on button N of the open common dialog, from 0\n"
    "  fan join MID [follow]       opens the join dialog of MID's club, with follow when given\n"
    "  joindialog press            a tap on the join dialog's button\n"
    "  fan back                    a tap on the list's back button\n"
    "  fanstatus JSON              answers status N: the side menu's fan-club flags of that\n"
    "                              UserFanclubSummary (protobuf's JSON form)\n"
    "Hashtags and search (through the search and picker presenters over the app's hashtag service,\n"
    "as the home scene and the outfit finish screen open them; each awaits its calls, those the\n"
    "server keeps back aside; N a row of the shown list, from 0):\n"
    "  search open Tag|User        opens the search screen on that tab\n"
    "  search select               opens it to choose an account; the choice prints \"F selected MID\"\n"
    "  search type JSON            replaces the header field's text as typing would\n"
    "  search tab tag|user         a tap on that tab\n"
    "  search tap N                a tap on row N (a tag row; a campaign row's news button; an\n"
    "                              account row's profile button)\n"
    "  search delete N             a tap on row N's delete button\n"
    "  search account N profile|select   a tap on that button of account row N\n"
    "  search back                 a tap on the screen's back button\n"
    "  picker open                 opens the caption's hashtag picker\n"
    "  picker type JSON            replaces the picker's field text as typing would\n"
    "  picker tap N | picker delete N   a tap on row N | on its delete button (the search\n"
    "                              presenter, listening to the same rows, deletes the history entry\n"
    "                              as the outfit finish screen does)\n"
    "  picker done | picker back   a tap on the done button | the back button\n"
    "  tags clear                  the hashtag service forgets its answers and cancels its calls\n"
    "  tags count JSON             answers count N: the posts carrying that tag\n"
    "  hide TAGID                  hides that tag's campaign for the signed-in user\n"
    "Server (the call script; METHOD a bare RPC name such as GetFollowList or Follow):\n"
    "  server fail METHOD N        the next N calls fail UNAVAILABLE\n"
    "  server hold METHOD | server release METHOD   the next call waits | the held one answers\n"
    "  server answer METHOD JSON   the next call is answered with that response, protobuf's JSON\n"
    "                              form of the method's response type (an object, or a JSON\n"
    "                              string of it); METHOD a ProfileService method but\n"
    "                              GetLoginStatus, or GetPostList\n"
    "Events:\n"
    "  F rpc METHOD key=value...   each unary call the server received, its set fields in field\n"
    "                              order, enums by name, texts JSON\n"
    "  F toast top JSON SECONDS    a top toast opened\n"
    "  F menu UnFollow|JoiningFanClub|Pending   an overlay menu opened with that view\n"
    "  F select MID | F openfanlist   the presenter's streams\n"
    "  F moreload | F inputvalue JSON   the owned layer's paging trigger and input value\n"
    "  F warn JSON                 a developer warning\n"
    "  F browser URL               the browser stand-in opened that address\n"
    "  F browser refused JSON      a link pressed was refused: JSON its address\n"
    "  F track EVENT               a user event sent\n"
    "  F stream NAME PAYLOAD...    the profile presenter's streams: OpenPresent MID NAME\n"
    "                              maySend=B joinedFan=B, OpenMessage MID, OpenFollow MID NAME\n"
    "                              follower|following, OpenFanJoinDialog MID NAME, OpenFanList,\n"
    "                              OpenDlThumb, OpenAchievement MID, OpenReport MID NAME,\n"
    "                              OpenBlock MID NAME (NAME JSON)\n"
    "  F dialog JSON               a dialog opened, JSON its message\n"
    "  F reportview open|closed    a report view opened | its closing ended\n"
    "  F toggles NAME,...          the reason toggles the report view shows at opening, in order\n"
    "  F selected NAME             the reason shown selected changed\n"
    "  F blockdialog title=JSON optional=B | F blockdialog closed   a block dialog opened (its\n"
    "                              title, its optional text shown) | its closing ended\n"
    "  F blocked MID | F action MID   the report presenter's block stream | the caller's action\n"
    "  F cleanup posts|follows|comments|fans|requests MID   a step of the clean-up after a block\n"
    "  F options Report,Block      an option dialog opened with those buttons shown\n"
    "  F message JSON              a message the profile model shows\n"
    "  F selected                  the profile's select button was pressed\n"
    "  F toast bottom JSON SECONDS a bottom toast opened, for SECONDS\n"
    "  F opened KIND | F closed KIND   an edit screen opened | started closing, KIND its kind's\n"
    "                              name (ProfileEditView, ProfileIdEditView, ProfileIdDialog,\n"
    "                              ProfileNameEditView, ProfileCommentEditView, ProfileLinkView,\n"
    "                              ProfileLinkEditView, ProfileIconEditView,\n"
    "                              AvatarProfileNameEditView)\n"
    "  F field shown|hidden KIND   the text fields of the open dialog of KIND were shown | hidden\n"
    "  F result NAME               an edit through the edit screens was answered: its result code\n"
    "  F selecttag JSON | F selectaccount MID action|none | F opennews ID   the search screen's\n"
    "                              streams: a tag chosen, an account chosen with or without the\n"
    "                              select action its profile offers, a news item to open\n"
    "  F pickertag JSON            the picker's tag, without its \"#\"\n"
    "  F closed UserListView|CoordHashtagSearchView   the search screen | the picker started closing\n"
    "  F editdata CX CY TW TH SW SH   the crop frame's done: the frame's centre, the picture's\n"
    "                              total size and the trimmed size, in pixels of the trimmed square\n"
    "print -> layer tab=shown|hidden sort=shown|hidden back=shown|hidden title=JSON|hidden\n"
    "         sub=JSON|hidden field=header|body|none placeholder=JSON none=shown|hidden text=JSON\n"
    "         desc=N:shown|hidden (of the owned layer, else of the follow lists' layer; \"layer none\"\n"
    "         without one), then per row of its collection, laid out or not:\n"
    "         row ID MID name=JSON namewidth=W relation=JSON|hidden login=JSON (account rows; a row\n"
    "         not laid out: row ID MID name=JSON offscreen),\n"
    "         row ID MID name=JSON status=JSON|follow=JSON|mine (follow rows), row ID loading.\n"
    "         An open profile prints first: profile mid=M self=B followers=N following=N\n"
    "         filter=NAME fold=none|folded|unfolded comment=JSON link=JSON|hidden thumb=URL|texture\n"
    "         name=JSON id=JSON (its header card's and link row's texts as drawn), then per row of\n"
    "         its list\n"
    "         prow ID content|link|edit|buttons JSON|fan|tab|none|loading|initloading (JSON the\n"
    "         follow button's label) or prow ID group POSTID,...\n"
    "         The open edit screens follow, lowest first: per dialog with text fields\n"
    "         edit KIND done=enabled|disabled caution=none|length|format|taken status=None|Checking|\n"
    "         Available|Unavailable counter=JSON|none header=JSON|none fields=shown|hidden (the id\n"
    "         dialog's cautions shown, comma separated, and its check status; the comment's counter;\n"
    "         the link dialog's header), for the crop frame crop x=X y=Y w=W h=H scale=S (the\n"
    "         picture's position, size and scale), for the link list links N add=enabled|disabled.\n"
    "         An open blocked-accounts list follows them: blocklist rows=N hasnext=B loading=B\n"
    "         none=shown|hidden text=JSON, then per row brow ID MID name=JSON (ID the block's id)\n"
    "         or brow loading.\n"
    "         An open fan club list follows: fanlist tab=fan|request|joined rows=N none=shown|hidden\n"
    "         text=JSON desc=shown|hidden, then per row of the shown list frow ID MID name=JSON\n"
    "         date=JSON remain=JSON|none color=red|gray|none (the date and remaining time as the cell\n"
    "         draws them, the remaining time's colour) or frow ID loading; an open join dialog:\n"
    "         joindialog name=JSON id=JSON label=JSON follow=label|status:JSON.\n"
    "         An open search screen, then an open picker: list result=NAME rows=N none=shown|hidden\n"
    "         text=JSON done=enabled|disabled field=JSON left=JSON color=default|limit (the hashtag\n"
    "         answer's result, OK or NONE on the account tab; the empty text; the field; the\n"
    "         picker's characters left and their colour), then per row of the shown list\n"
    "         trow ID header JSON, trow ID caution JSON, trow ID tag Normal|History|Campaign JSON\n"
    "         count=JSON delete=shown|hidden hidden=B (the name and count as drawn), trow ID\n"
    "         campaign JSON news=ID|none, trow ID account MID name=JSON select=shown|hidden.\n"
    "Blank lines are skipped. Exit 0 done, 1 the app failed, 2 a bad argument or line (a line on\n"
    "stderr).\n";

}  // namespace

// Ends in one of three ways: 0 after printing the help, 2 when an argument or the store folder is
// refused, or whatever the runner returns once the scene has been started. Both refusals come
// before the runner is called, so a bad command line ends the process without a scene having been
// built and without any of the script being carried out.
int main(int argc, char** argv) {
    // Asked before any parsing, so help is given even when the other arguments are incomplete, for
    // instance when --seed is absent. Nothing has been created or changed at this point, neither
    // the store folder nor the time zone.
    if (Tools::AsksForHelp(argc, argv)) {
        // Written with fputs and not printf, so the text is never taken as a format string and a
        // percent sign added to it would print as it stands. The text is the reference for script
        // writers and is kept by hand: the command words and event lines have to follow the
        // scene's code, and the "600 at most" in it repeats SocialScene::AwaitFrameLimit, so
        // changing that constant leaves the text behind.
        std::fputs(Usage, stdout);
        // Help counts as success, in contrast to the code 2 that a wrong argument gives, so a
        // calling script can tell the two apart.
        return 0;
    }
    // Declared outside the try block because the folder check, the zone and the runner all read it
    // after parsing. Both paths start empty, which is how the scene is told that uploads are
    // written nowhere and that no master tables are served, so leaving an option out needs no
    // further handling.
    SocialProbe::Arguments arguments;
    // Covers both passes, since the second one reports a wrong command line by throwing. Only
    // UsageError is caught, so a failure of another kind is not turned into a message about the
    // arguments.
    try {
        // --store and --master are the probe's own; the rest as the seeded probes read them.
        std::vector<char*> rest{argv[0]};
        // The header has no increment because the step depends on the word: two for an option
        // taken here with its value, one for a word passed on. With "socialprobe --seed s.json
        // --store up --tz +09:00", words 1 and 2 are passed on, word 3 takes word 4 and moves i to
        // 5, and words 5 and 6 are passed on. That leaves five entries in rest: the program name,
        // --seed, s.json, --tz and +09:00.
        for (int i = 1; i < argc;) {
            // Made a std::string so that the comparisons below look at the characters; comparing
            // the raw argv pointer with a literal would compare addresses.
            const std::string name = argv[i];
            // The order of the tests matters: i + 1 < argc has to hold before the next word's
            // first character is read. An option that is last on the line, or whose value is an
            // empty string, does not match and is passed on like any other word, so it is not
            // silently read as "no folder", which is what an empty path means later. Both members
            // are paths, so the conditional below names the one to assign. An option given twice
            // keeps its last value.
            if ((name == "--store" || name == "--master") && i + 1 < argc && argv[i + 1][0] != '\0') {
                (name == "--store" ? arguments.store : arguments.master) = argv[i + 1];
                // Steps over the value as well, so it is neither looked at as an option nor passed
                // on. The value is taken whatever it looks like: after --store, a word beginning
                // with dashes is still the folder's name.
                i += 2;
            } else {
                // Words are passed on in their original order, which keeps every remaining option
                // next to its value. The entries are argv's own pointers and not copies; they stay
                // valid because argv lives as long as main runs.
                rest.push_back(argv[i++]);
            }
        }
        // The cast narrows the assignment to the SeededArguments part of the object. The shared
        // parser returns only that part, and assigning it this way leaves store and master, filled
        // by the loop above, as they are. The parser is given rest's own count, program name
        // included, in the same layout as argc and argv; rest has no null pointer after its last
        // entry as argv has, so the count is what bounds it.
        static_cast<UikitProbe::SeededArguments&>(arguments) =
            UikitProbe::ParseSeededArguments(static_cast<int>(rest.size()), rest.data(), true);
    } catch (const UikitProbe::UsageError& error) {
        // The shared helper gets the probe's name, the text the parser threw and the exit code for
        // a bad argument, and main ends here, before a folder is created or the process is
        // changed.
        return UikitProbe::FailProbe("socialprobe", error.message, 2);
    }
    // Without --store there is nothing to prepare, and an empty path must not reach the calls
    // below: it names no directory, so the check would refuse a run that never asked for one. The
    // --master folder is not looked at here; it goes to the scene as given.
    if (!arguments.store.empty()) {
        // With an error code passed in, the filesystem calls report failures through it and do not
        // throw, so a folder that cannot be made ends in the one-line message below and exit code
        // 2, not in an uncaught exception.
        std::error_code error;
        // Makes missing parents too: for "out/up" with neither present, both are created. A folder
        // that is already there is no error, and the files in it are left alone. The outcome is
        // not read here, because the next test decides.
        std::filesystem::create_directories(arguments.store, error);
        // Asks for the state that matters, whether a folder is there now, and so covers an
        // existing folder, a new one and a failed creation alike. If the path names an ordinary
        // file, creation fails, this answers false and the run is refused. An error while asking
        // also counts as false.
        if (!std::filesystem::is_directory(arguments.store, error))
            return UikitProbe::FailProbe("socialprobe", "--store: " + arguments.store.string() + " cannot be a folder", 2);
    }
    // Dereferenced only when --tz was given; otherwise UseZone is not called at all. It has to
    // come before the runner, so that the scene's start-up already sees the zone. The test clock's
    // start does not move with it: with --tz +09:00, the first instant, 2026-01-01T00:00:00Z, is
    // 09:00 on 1 January in local time.
    if (arguments.zone) Tools::UseZone(*arguments.zone);
    // Installed before the scene exists, so errors logged while the server starts and the app
    // signs in are reported as well. The handler is a static member, so it needs no scene object
    // and can be set this early.
    Engine::Debug::SetLogHandler(&SocialProbe::SocialScene::ReportFailure);
    // Settings for the harness itself, apart from the scene's arguments. Only the output folder is
    // filled in; whatever else Options holds keeps its defaults.
    UikitProbe::Options options;
    // The folder that the shot command writes to. Unlike the store folder, it is neither created
    // nor checked here.
    options.out = arguments.out;
    // The scene type is given as a template argument, so the shared runner can work with a scene
    // class it does not know by name. The full Arguments object is passed, not only its seeded
    // part, because the scene's constructor also needs store and master. The object belongs to
    // main and outlives the call, so references to it hold for the whole run. The result is
    // returned unchanged as the process's exit code.
    return UikitProbe::RunSeededScene<SocialProbe::SocialScene>("socialprobe", options, arguments);
}
