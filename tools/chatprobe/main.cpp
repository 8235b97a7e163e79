// chatprobe: the chat stream client, the chat room model, the voice recorder sheet, the chat
// screen and the talk list under the test clock, against an in-process seeded local server, signed in as the seed's
// first account, driven by a script on stdin through uikit-probe's harness.
//
//   chatprobe --seed FILE [--tz ±HH:MM] [--out DIR] [--clips DIR] [--store DIR] [--sink FILE]
//             [--screen W H] [--safe-area X Y W H] < SCRIPT
//
// Exit codes: 0 done, 1 the app or the engine failed, 2 a bad argument or a malformed line.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Settings.h"
#include "tools/ToolSupport.h"
#include "tools/ToolTime.h"
#include "tools/chatprobe/ChatScene.h"
#include "tools/uikit-probe/ProbeHarness.h"
#include "tools/uikit-probe/SeededProbe.h"

namespace {

// One string literal joined from adjacent pieces, so each piece carries its own \n and a piece
// without one would run into the next line. It goes out through fputs and not printf, so a percent
// sign here would need no doubling. Some facts are repeated from the code below and have to change
// with it: the fallback GIF address, the exit code 2 for a bad argument, and the --store and
// --sink options that main reads itself.
constexpr const char* Usage =
    "usage: chatprobe --seed FILE [--tz ±HH:MM] [--out DIR] [--clips DIR] [--store DIR] [--sink FILE]\n"
    "                 [--screen W H] [--safe-area X Y W H] < SCRIPT\n"
    "\n"
    "Runs the app's chat stream client, chat room model, voice recorder sheet, chat screen and talk\n"
    "list (the chat screen's presenter over the app's layers and templates, with the in-app message\n"
    "bar, a stand-in for the picker's picks and a clipboard of the probe's own) under the test\n"
    "clock (frames of 1/60 s from 2026-01-01T00:00:00Z; every client clock, real, scene, monotonic\n"
    "and wall, moves with them) against an in-process local server seeded from FILE (its people,\n"
    "chats and ngwords too), signed in as the seed's first account, with the local database of\n"
    "PLUMETTA_DATA, so that a second run sees the first one's cache. --tz makes that offset the\n"
    "device's time zone, which the date rows are local to. --out is where shot writes (default .);\n"
    "--clips DIR writes each clip the recorder sends as DIR/N.wav (N from 1; 16-bit PCM, the whole\n"
    "clip, its silent tail kept). --store DIR writes each object-store upload the server takes as\n"
    "DIR/N.bin with its content type in DIR/N.type (N from 1). --sink FILE writes what the app played\n"
    "(the null sink's output: 44,100 Hz stereo) as a 16-bit WAV file at exit. --screen and --safe-area\n"
    "as uikit-probe's (screen pixels, 750 x 1334 and the full screen unless given), whose touch\n"
    "commands apply (down, move, up, multi, release, tap, drag; positions in screen pixels from the\n"
    "top-left). The setting GifBaseUrl defaults to https://gif.invalid. Each frame\n"
    "waits for what the server has in flight and for the recorder's silence test (game time stands\n"
    "still meanwhile); a command that awaits runs frames until it ends (600 at most). TEXT is the\n"
    "rest of the line. Each line is echoed as \"> LINE\"; events print as \"F WHAT\", F the frame\n"
    "they happened in.\n"
    "Common commands: frames N, wait SECONDS, timescale S, print, shot NAME (a PNG in --out), back\n"
    "(the back key: it closes the recorder sheet).\n"
    "Client:\n"
    "  client new                  a new stream client (the app's session, its access token stream)\n"
    "  client ref | client dispose one owner more | one owner less\n"
    "  client send MID TEXT        a raw text message to MID on the stream\n"
    "  token                       the app refreshes its access token: a new one on the token stream\n"
    "  wallclock ±SECONDS          shifts the device's wall clock only\n"
    "Server:\n"
    "  server refuse N             the next N stream calls fail UNAVAILABLE\n"
    "  server drop                 open stream calls end at once, UNAVAILABLE\n"
    "  server keepalive on|off     the server's keep-alive every 30 s of server time (on at start)\n"
    "  server senderror FAILED|NGWORD   the next message a stream sends is refused with that error\n"
    "  peer MID say TEXT | peer MID gif URL | peer MID typing | peer MID read MSGID\n"
    "                              the partner MID acts on its own stream\n"
    "  peer MID voice FILE         the partner packs the WAV FILE as the app packs voice (one entry\n"
    "                              voice.wav under the room's voice password), uploads it to the\n"
    "                              object store and, once it is taken, sends its address as a voice\n"
    "                              message\n"
    "  upload hold | upload release   the object store holds every upload until released\n"
    "Room (each makes a client first if there is none):\n"
    "  open MID [ROOM]             opens the room with MID -> open true|false; then each start of the\n"
    "                              stream catches the room up -> refresh true|false\n"
    "  more                        the next older page -> more true|false\n"
    "  refresh                     catches up with the server -> refresh true|false\n"
    "  say TEXT | gif URL | voice URL   -> sent true|false\n"
    "  typing                      a typing notice to the partner\n"
    "  read MSGID                  a read mark to the partner\n"
    "  receipt MSGID               the partner read up to MSGID -> reread MSGID,... (rows newly read)\n"
    "  approve | reject            answers the partner's request -> answer RESULT\n"
    "  close                       resets the model (leaves the room)\n"
    "Microphone (the settings the engine reads; without mic devices the desktop's own devices):\n"
    "  mic devices NAME,...|none   scripted microphones, the first one used (NAME may hold spaces),\n"
    "                              or none at all\n"
    "  mic source tone HZ AMP | silence | wav FILE   what they hear (mono; AMP 0 to 1); changeable\n"
    "                              while recording\n"
    "  mic permission granted|denied|denied-forever  the answer to the next permission prompt\n"
    "Recorder:\n"
    "  recorder check              whether the app may record, asking for the permission when it is\n"
    "                              not granted yet -> canuse true|false\n"
    "  recorder open               the voice recorder sheet on the Front layer, as the chat screen\n"
    "                              opens it (the start-up splash is taken down)\n"
    "  rec mic|stop|play|discard|send   a tap on that button of the open sheet, once the app's lock\n"
    "                              against quick taps has passed; a hidden or greyed one takes none\n"
    "Events:\n"
    "  F start                     the stream (re)started\n"
    "  F server open S | F server close S   each stream call (refused ones too; S counts from 1)\n"
    "  F server got S message MID TYPE JSON | keepalive | typing MID | read MID ID\n"
    "                              what the server read (MID the send_mid, TYPE the wire number)\n"
    "  F rpc METHOD key=value...   each unary call, its set fields in order (secrets redacted)\n"
    "  F message ID FROM | F senderror TYPE | F typing | F receipt ID FROM   the room's live events;\n"
    "                              on F typing the typing row shows (or its countdown restarts), as\n"
    "                              the room screen has it\n"
    "  F permission asked          the permission prompt was shown\n"
    "  F log JSON                  the app's log lines (the recorder's device lines)\n"
    "  F recorder open | F recorder closed\n"
    "  F rec state First|Recording|Recorded|Preview | F rec error shown|hidden\n"
    "  F rec time \"MM:SS\"          each change of the sheet's time text\n"
    "  F rec buttons dispose=on|off send=on|off centre=mic|stop|play   (on: shown and interactable)\n"
    "  F rec loading shown|hidden  the indicator of the silence test\n"
    "  F clip N SECONDS            the sheet sent its Nth clip, SECONDS its length to 3 decimals\n"
    "                              (none: the sheet had no clip)\n"
    "  F mic start DEVICE | F mic end   the sheet's microphone\n"
    "  F preview start | F preview stop   the sheet's playback\n"
    "  The sheet's lines print when it opens and then on each change.\n"
    "Chat screen (its presenter is made on the first of these):\n"
    "  screen open MID|\"\" [ROOM] [shared]   opens the chat with MID (\"\": none); shared hands it the\n"
    "                              probe's own stream client (made when there is none), else it makes\n"
    "                              its own; the start-up splash is taken down\n"
    "  screen close                closes the chat view\n"
    "  bar type JSON               selects the bar's input and types the text into it\n"
    "  bar send | bar sticker | bar voice   a tap on the bar's send, sticker or microphone button\n"
    "                              (send and the microphone share a place: a tap reaches what shows)\n"
    "  picker pick URL             a confirmed pick of that GIF address in the open picker\n"
    "  hold MSGID                  a finger held on that message's laid-out row for 0.5 s and more\n"
    "  menu copy|report|close      a tap on the message menu's button, or beside the menu\n"
    "  request approve|delete      a tap on the request dialog's button\n"
    "  header back|profile         a tap on the header's back or profile button\n"
    "  focus lost|gained           the app loses or regains the device's focus\n"
    "  keyboard PX                 the bar reports PX pixels covered at the bottom (keyboard up; 0 down)\n"
    "  scroll top|bottom | scroll up PX   the list to its first or last row, or drawn down PX pixels\n"
    "  anchor X Y                  the menu's pivot for a press at X Y (canvas units from the menu\n"
    "                              layer's centre) -> pivot PX PY\n"
    "  voice play|pause MSGID|last   a tap on the voice button of that (or the last) laid-out voice row,\n"
    "                              when it is not playing (play) or playing (pause)\n"
    "Chat screen events (printed on change, after each frame):\n"
    "  F view open|closed | F header open|closed | F bar created|destroyed|shown|hidden\n"
    "  F notice shown|hidden       the request notice on the menu layer\n"
    "  F dialog JSON               a dialog opened: its title, body and buttons joined by \"|\"\n"
    "  F requestdialog JSON        the request dialog opened, with its title\n"
    "  F menu Copy,Report|Copy|Report   the message menu showed with those buttons\n"
    "  F clipboard JSON            the app copied that text\n"
    "  F toast bottom JSON SECONDS   a bottom toast went, SECONDS how long it was shown (0.1 s)\n"
    "  F openprofile MID | F openreport MSGID MID JSON | F approve MID | F delete MID   the screen's\n"
    "                              requests to the rest of the app (JSON the partner's name)\n"
    "  F scrolled bottom|index N   the list came to its last row, or to row N first on screen\n"
    "  F tip voice                 the voice message tip opened\n"
    "  F refs N                    the probe's stream client's reference count\n"
    "  F put N TYPE BYTES          the object store took its Nth upload\n"
    "  F get URL                   the object store served a download\n"
    "  F voice sent URL | F voice dropped REASON   what became of a recorded clip (empty,\n"
    "                              nopassword, upload, closed, room, disposed)\n"
    "  F voice playing MSGID       that voice row started playing\n"
    "Talk list (its presenter over the app's layers, and the chat screen, are made on the first talk or\n"
    "requests line; the chat badge then stands raised, as the activity stream raises it, and is raised\n"
    "again after each reset):\n"
    "  talk open | talk reload | talk clear   opens the talk list on the Back layer, loads it again, or\n"
    "                              closes it (with the request list above it)\n"
    "  talk back                   the back key on the talk list in front\n"
    "  talk tap MID                a finger's tap on that partner's laid-out row; the chat screen then\n"
    "                              opens on the list's stream client, and its closing reloads the list,\n"
    "                              as the home scene has it\n"
    "  talk requests               a tap on the request entry: the request list opens above the list\n"
    "  requests scroll end         drags the request list until its last row is laid out, then 10 frames\n"
    "  requests tap MID            a tap on that partner's laid-out request row (the chat opens as above)\n"
    "  requests back               the back key on the request list in front\n"
    "  requests remove MID         takes the partner's request off the list, as the home scene does once\n"
    "                              the chat screen reports an approval or a deletion\n"
    "  scroll up PX                without the chat screen, draws the list in front (the request list,\n"
    "                              else the talk list)\n"
    "Talk list events:\n"
    "  F select MID ROOM           a tapped row asked for the chat with MID in ROOM\n"
    "  F badge CHAT                the chat badge was reset\n"
    "  F talk open|closed | F requestlist open|closed\n"
    "  F scrolled top              a partner's message moved their row up and the talk list stands at\n"
    "                              its top\n"
    "  F refs N                    the reference count of the list's stream client (0 once it is gone);\n"
    "                              the probe's own client (client new, open) prints its own as well\n"
    "print -> model mid=M room=R hasnext=B loading=B voice=B permission=NAME login=NAME name=JSON\n"
    "         fan=B items=N, then per row: row ID date YYYY-MM-DD (local day), row ID unread,\n"
    "         row ID typing, row ID text|gif|deleted|voice MSGID own|other read|unread stream|page JSON\n"
    "         (the text, the address, or \"\"); then, while the chat screen is open,\n"
    "         screen bar=none|shown|hidden text=JSON offsetmin=Y frontlayer=B rows=N, and per laid-out\n"
    "         cell in row order: cell ROWID text|gif|deleted own|other balloon=1|-1|none\n"
    "         align=lower-right|lower-left time=JSON readmark=shown|hidden icon=shown|hidden JSON,\n"
    "         cell ROWID voice own|other playing=B pos=SECONDS slider=F time=\"MM:SS\",\n"
    "         cell ROWID date JSON, cell ROWID unread, cell ROWID typing REMAIN; then, while the talk\n"
    "         list is open, talk rows=N none=shown|hidden text=JSON first=I (the empty-list text, the\n"
    "         first laid-out row's index) and each row in order, laid out or not: trow ID request\n"
    "         badge=JSON|hidden, trow ID MID room=R name=JSON msg=JSON date=JSON|hidden\n"
    "         badge=JSON|hidden login=NAME (a laid-out row's drawn texts; another's as its cell would\n"
    "         show them, name and message uncut); then, while the request list is open, requests\n"
    "         rows=N hasnext=B loading=B none=shown|hidden and per row rrow ID MID msg=JSON\n"
    "         badge=JSON|hidden or rrow ID loading\n"
    "Blank lines are skipped. Exit 0 done, 1 the app failed, 2 a bad argument or line (a line on\n"
    "stderr).\n";

// Used when GifBaseUrl has no setting. The .invalid ending is reserved and never resolves in
// public DNS, so a request that slipped past the in-process server would fail instead of reaching
// a real host. The usage text states the same address.
constexpr const char* DefaultGifBaseUrl = "https://gif.invalid";

}  // namespace

// Works in a fixed order: help, arguments, folders, the sink file, process-wide settings, then the
// scene. Each step before the scene that finds a fault ends the run through FailProbe with code 2,
// so a bad command line is reported before any line of the script is played. Once the scene
// starts, its own result becomes the exit code.
int main(int argc, char** argv) {
    // Asked first, so a request for help succeeds even when --seed is absent or another argument
    // is malformed. The text goes to stdout with code 0, while the failures below end with 2.
    if (Tools::AsksForHelp(argc, argv)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    // Filled in two passes: the loop below sets store and sink, then the shared seeded parser
    // supplies the rest through the base type. Both paths stay empty when their option is not
    // given, and the later steps read empty as "not wanted".
    ChatProbe::Arguments arguments;
    // Collects what ParseScreenOption recognises during the loop. Its out folder is not known
    // until the seeded parser has run, so that one field is copied over near the end of main.
    UikitProbe::Options options;
    // Covers the loop, the safe area check and the seeded parser together, so a UsageError from
    // any of them ends in the same handler. Other exception types are not caught here.
    try {
        // The screen's options and the tool's files are read here, the rest as the seeded probes do.
        std::vector<char*> rest{argv[0]};
        // There is no increment in the header because each branch consumes a different number of
        // words and moves i itself. A new branch has to advance i too, or the loop would never
        // end. For --seed s.json --sink a.wav --tz +09:00, rest ends up as the program name,
        // --seed, s.json, --tz, +09:00, and the sink pair is held back.
        for (int i = 1; i < argc;) {
            // Copied into a std::string so that the comparisons below compare text; == on the raw
            // char pointers would compare addresses.
            const std::string name = argv[i];
            // The result is the number of words used up, and 0 means the word is not a screen
            // option, which sends it on to the next branch. The screen parser gets the first look
            // at each word, so a name it claims never reaches the --store and --sink test.
            if (const int taken = UikitProbe::ParseScreenOption(argc, argv, i, options)) {
                // Steps over the option together with its values. With --screen 750 1334 a count
                // of 3 puts i on the word after 1334, so neither number is mistaken for an
                // argument of its own.
                i += taken;
            } else if ((name == "--store" || name == "--sink") && i + 1 < argc && argv[i + 1][0] != '\0') {
                (name == "--store" ? arguments.store : arguments.sink) = argv[i + 1];
                // Skips the name and its value; the test on i + 1 guarantees that the value
                // exists. When the option is given twice, the later value replaces the earlier
                // one. With the value absent or empty, the name falls through to the last branch
                // instead and is left to the seeded parser.
                i += 2;
            } else {
                // Passes one word at a time and in the original order, so an option meant for the
                // seeded parser is still followed by its value there.
                rest.push_back(argv[i++]);
            }
        }
        // Runs after the loop, when the screen size and the safe area have both been read, so the
        // two options may come in either order on the command line.
        UikitProbe::CheckSafeArea(options);
        // Assigns through the base reference, which replaces only the SeededArguments part and
        // leaves the fields ChatProbe::Arguments adds, already set by the loop, as they are. rest
        // begins with argv[0], so the parser sees the usual layout with the first real argument at
        // index 1. Unlike argv, rest has no null pointer after its last element, so the count
        // passed along is the only bound.
        static_cast<UikitProbe::SeededArguments&>(arguments) =
            UikitProbe::ParseSeededArguments(static_cast<int>(rest.size()), rest.data(), true, true);
    } catch (const UikitProbe::UsageError& error) {
        // Nothing has been created or truncated on disk by main at this point, so a mistyped
        // option leaves the files of an earlier run alone.
        return UikitProbe::FailProbe("chatprobe", error.message, 2);
    }
    // Goes over pointers to the two paths, so neither is copied. arguments.out is not in the list,
    // so this loop does not create the --out folder.
    for (const std::filesystem::path* folder : {&arguments.clips, &arguments.store}) {
        // An empty path means the option was not given. Without this skip the folder test below
        // would fail for it and end every run that leaves out --clips or --store.
        if (folder->empty()) continue;
        // Selects the overloads that report through an error code, so a file system failure
        // becomes the message below and not an exception leaving main.
        std::error_code error;
        // The return value is ignored on purpose: it is false both when the folder already exists
        // and when it could not be made. Missing parent folders are created as well.
        std::filesystem::create_directories(*folder, error);
        // This test alone decides, whatever the call above reported. An existing folder passes; a
        // path such as clips.txt that is already an ordinary file does not, and the run ends with
        // 2.
        if (!std::filesystem::is_directory(*folder, error))
            return UikitProbe::FailProbe("chatprobe", folder->string() + " cannot be a folder", 2);
    }
    // Opening with trunc creates the file or empties an existing one, so the previous run's sound
    // is gone from here on even if this run fails later. The stream closes at the end of the
    // block, before the scene starts. Parent folders are not created, so a path into a missing
    // folder is refused.
    if (!arguments.sink.empty()) {
        // Found unwritable now rather than at the end of the run.
        std::ofstream sink(arguments.sink, std::ios::binary | std::ios::trunc);
        // A failed open does not throw by default; it only sets the stream's fail state, which
        // this test reads.
        if (!sink) return UikitProbe::FailProbe("chatprobe", "--sink: cannot write " + arguments.sink.string(), 2);
    }
    // The device's zone and the GIF service are set before anything reads them.
    if (arguments.zone) Tools::UseZone(*arguments.zone);
    // A GifBaseUrl that is already set wins over the default. The value goes in through the
    // environment, under the name the settings class gives for that key. setenv copies both
    // strings, so the temporary std::string behind c_str() only has to last for the call.
    if (!Engine::Settings::Get("GifBaseUrl")) setenv(Engine::Settings::EnvironmentName("GifBaseUrl").c_str(), DefaultGifBaseUrl, 1);
    // Installed before the scene runs, so that log lines written while it starts up reach
    // ReportFailure too.
    Engine::Debug::SetLogHandler(&ChatProbe::ChatScene::ReportFailure);
    // The seeded parser reads --out into arguments, while the harness takes its folder from
    // options. The copy has to follow the parsing above, or options would keep its initial value.
    options.out = arguments.out;
    // The scene type is the template argument, so the harness is shared and only ChatScene is
    // particular to this tool. The whole of arguments goes along, including the store and sink
    // paths read here. The returned value is passed on unchanged as the exit code.
    return UikitProbe::RunSeededScene<ChatProbe::ChatScene>("chatprobe", options, arguments);
}
