// chatprobe: the chat stream client, the chat room model and the voice recorder sheet under the
// test clock, against an in-process seeded local server, signed in as the seed's first account,
// driven by a script on stdin through uikit-probe's harness.
//
//   chatprobe --seed FILE [--tz ±HH:MM] [--out DIR] [--clips DIR] < SCRIPT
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
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Settings.h"
#include "tools/ToolSupport.h"
#include "tools/ToolTime.h"
#include "tools/chatprobe/ChatScene.h"
#include "tools/uikit-probe/ProbeHarness.h"
#include "tools/uikit-probe/SeededProbe.h"

namespace {

constexpr const char* Usage =
    "usage: chatprobe --seed FILE [--tz ±HH:MM] [--out DIR] [--clips DIR] < SCRIPT\n"
    "\n"
    "Runs the app's chat stream client, chat room model and voice recorder sheet under the test\n"
    "clock (frames of 1/60 s from 2026-01-01T00:00:00Z; every client clock, real, scene, monotonic\n"
    "and wall, moves with them) against an in-process local server seeded from FILE (its people,\n"
    "chats and ngwords too), signed in as the seed's first account, with the local database of\n"
    "PLUMETTA_DATA, so that a second run sees the first one's cache. --tz makes that offset the\n"
    "device's time zone, which the date rows are local to. --out is where shot writes (default .);\n"
    "--clips DIR writes each clip the recorder sends as DIR/N.wav (N from 1; 16-bit PCM, the whole\n"
    "clip, its silent tail kept). The setting GifBaseUrl defaults to https://gif.invalid. Each frame\n"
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
    "print -> model mid=M room=R hasnext=B loading=B voice=B permission=NAME login=NAME name=JSON\n"
    "         fan=B items=N, then per row: row ID date YYYY-MM-DD (local day), row ID unread,\n"
    "         row ID typing, row ID text|gif|deleted|voice MSGID own|other read|unread stream|page JSON\n"
    "         (the text, the address, or \"\")\n"
    "Blank lines are skipped. Exit 0 done, 1 the app failed, 2 a bad argument or line (a line on\n"
    "stderr).\n";

constexpr const char* DefaultGifBaseUrl = "https://gif.invalid";

}  // namespace

int main(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    UikitProbe::SeededArguments arguments;
    try {
        arguments = UikitProbe::ParseSeededArguments(argc, argv, true, true);
    } catch (const UikitProbe::UsageError& error) {
        return UikitProbe::FailProbe("chatprobe", error.message, 2);
    }
    if (!arguments.clips.empty()) {
        std::error_code error;
        std::filesystem::create_directories(arguments.clips, error);
        if (!std::filesystem::is_directory(arguments.clips, error))
            return UikitProbe::FailProbe("chatprobe", "--clips: " + arguments.clips.string() + " cannot be a folder", 2);
    }
    // The device's zone and the GIF service are set before anything reads them.
    if (arguments.zone) Tools::UseZone(*arguments.zone);
    if (!Engine::Settings::Get("GifBaseUrl")) setenv(Engine::Settings::EnvironmentName("GifBaseUrl").c_str(), DefaultGifBaseUrl, 1);
    Engine::Debug::SetLogHandler(&ChatProbe::ChatScene::ReportFailure);
    UikitProbe::Options options;
    options.out = arguments.out;
    return UikitProbe::RunSeededScene<ChatProbe::ChatScene>("chatprobe", options, arguments);
}
