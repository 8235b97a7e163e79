// chatprobe: the chat stream client and the chat room model under the test clock, against an
// in-process seeded local server, signed in as the seed's first account, driven by a script on
// stdin through uikit-probe's harness.
//
//   chatprobe --seed FILE [--tz ±HH:MM] < SCRIPT
//
// Exit codes: 0 done, 1 the app or the engine failed, 2 a bad argument or a malformed line.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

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
    "usage: chatprobe --seed FILE [--tz ±HH:MM] < SCRIPT\n"
    "\n"
    "Runs the app's chat stream client and chat room model under the test clock (frames of 1/60 s\n"
    "from 2026-01-01T00:00:00Z; every client clock, real, scene, monotonic and wall, moves with them)\n"
    "against an in-process local server seeded from FILE (its people, chats and ngwords too), signed\n"
    "in as the seed's first account, with the local database of PLUMETTA_DATA, so that a second run\n"
    "sees the first one's cache. --tz makes that offset the device's time zone, which the date rows\n"
    "are local to. The setting GifBaseUrl defaults to https://gif.invalid. Each frame waits for what\n"
    "the server has in flight (game time stands still meanwhile); a command that awaits runs frames\n"
    "until it ends (600 at most). TEXT is the rest of the line. Each line is echoed as \"> LINE\";\n"
    "events print as \"F WHAT\", F the frame they happened in.\n"
    "Common commands: frames N, wait SECONDS, timescale S, print.\n"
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
    "Events:\n"
    "  F start                     the stream (re)started\n"
    "  F server open S | F server close S   each stream call (refused ones too; S counts from 1)\n"
    "  F server got S message MID TYPE JSON | keepalive | typing MID | read MID ID\n"
    "                              what the server read (MID the send_mid, TYPE the wire number)\n"
    "  F rpc METHOD key=value...   each unary call, its set fields in order (secrets redacted)\n"
    "  F message ID FROM | F senderror TYPE | F typing | F receipt ID FROM   the room's live events;\n"
    "                              on F typing the typing row shows (or its countdown restarts), as\n"
    "                              the room screen has it\n"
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
        arguments = UikitProbe::ParseSeededArguments(argc, argv, false);
    } catch (const UikitProbe::UsageError& error) {
        return UikitProbe::FailProbe("chatprobe", error.message, 2);
    }
    // The device's zone and the GIF service are set before anything reads them.
    if (arguments.zone) Tools::UseZone(*arguments.zone);
    if (!Engine::Settings::Get("GifBaseUrl")) setenv(Engine::Settings::EnvironmentName("GifBaseUrl").c_str(), DefaultGifBaseUrl, 1);
    Engine::Debug::SetLogHandler([](Engine::LogType type, const std::string& message, const Engine::Object*) {
        if (type == Engine::LogType::Error || type == Engine::LogType::Exception || type == Engine::LogType::Assert)
            std::fprintf(stderr, "chatprobe: %s\n", message.c_str());
    });
    return UikitProbe::RunSeededScene<ChatProbe::ChatScene>("chatprobe", UikitProbe::Options{}, arguments);
}
