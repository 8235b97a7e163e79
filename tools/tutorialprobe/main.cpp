// tutorialprobe: the tutorial progress models over a user's tutorial record, the tutorial overlay
// over the app's layers, and the tutorials' hints over stand-in screens, driven by a script on stdin
// under the test clock.
//
//   tutorialprobe --data DIR --user MID SCENE [OPTION...] < SCRIPT
//
// Exit codes: 0 done, 1 the app or the engine failed, 2 a bad argument or a malformed line.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "tools/ToolSupport.h"
#include "tools/tutorialprobe/Script.h"

namespace {

// The help text, printed whole by main. It goes out through fputs, so a percent sign needs no
// escaping. The scenes carry out the commands themselves, so a command added or changed in a scene
// needs its lines changed here too.
constexpr const char* Usage =
    "usage: tutorialprobe --data DIR --user MID SCENE [OPTION...] < SCRIPT\n"
    "\n"
    "Runs the app's tutorial models, its tutorial overlay or its hints under the test clock (frames\n"
    "of 1/60 s from 2026-01-01T00:00:00Z), with the local database of user MID in the data folder DIR\n"
    "(made when missing; the password setting LocalDbPassword, else the folder's own). One command a\n"
    "line; blank lines and lines starting with # are skipped. TEXT is the rest of the line.\n"
    "\n"
    "Scene record: the home bundle's models Post, PostCreate and Shop, a second feed model Post2, a\n"
    "second post-creation model PostCreate2 (as the outfit scene builds one), and Item, Achievement,\n"
    "Challenge and Inventory, all over one store of the record.\n"
    "  call MODEL.OP       runs the operation OP of MODEL -> MODEL.OP VALUE (true, false, a number,\n"
    "                      N,B for a pair, ok for an operation without result)\n"
    "  record              from a new accessor on the database file (not the models' cache): for\n"
    "                      every field of the seven parts, in stored order, PART.FIELD VALUE\n"
    "  reopen              drops every model and the store and opens them again\n"
    "  Events, as they fire: event PostCreate|PostCreate2 OpenPostCreateMenu|ShowItemSelect\n"
    "\n"
    "Scene overlay [--screen W H]: screen W x H pixels (default 750 1334), the layers as the app sets\n"
    "them up (canvas scaler reference 750 x 1334, match mode Expand) drawn through the UI camera, and\n"
    "a screen on the Back layer holding the anchors. Positions X Y are screen pixels from the\n"
    "bottom-left; DX DY too.\n"
    "  anchor NAME X Y W H a rectangle of W x H pixels centred at X Y on the Back screen\n"
    "  open Back|Middle|Front   opens an overlay on the layer -> overlay K (from 1) | overlay none\n"
    "  tail K center|left|top Black|White ANCHOR follow|fixed TX TY PX PY TEXT\n"
    "                      a tail pop on overlay K (the colour is ignored for left), anchored to\n"
    "                      ANCHOR (- for none) with tail offset TX TY and pop offset PX PY in\n"
    "                      overlay units -> pop K.J (J counts that overlay's tail pops from 1)\n"
    "  icontail K ICON Black|White ANCHOR follow|fixed TX TY PX PY TEXT\n"
    "                      a centre-tailed pop with the icon ICON (None Swipe Tap Pinch Notice)\n"
    "  fixedpop K Top|Center ICON TEXT   the fixed pop at that place\n"
    "  shop K ANCHOR       the shop panel at the anchor\n"
    "  toast K TEXT        the toast\n"
    "  desc K single|multi the outfit-description or the multi-outfit-description panel\n"
    "  move NAME DX DY     moves an anchor; hide NAME | show NAME hides or shows it\n"
    "  frames N            runs N frames\n"
    "  close K             closes overlay K with its transition; dispose K force-closes it\n"
    "  tap X Y             a tap at the point -> tap NAME (the anchor that got the click) | tap none\n"
    "  print               per overlay: overlay K open|closing|closed; then per pop:\n"
    "                      pop K.J TEMPLATE shown|hidden TAIL_X TAIL_Y BODY_X BODY_Y SCALE TEXT\n"
    "                      (overlay root units from its centre, two decimals; TAIL the pop's\n"
    "                      anchored position, BODY that plus its bubble's offset; fixed pops, the\n"
    "                      panels and the toast have J -); last: below drawing|hidden (the Back\n"
    "                      screen)\n"
    "\n"
    "Scene hints: stand-in screens on the app's layers (750 x 1334) with the tutorial presenters wired as\n"
    "the home scene, the chat presenter and the item detail service wire them: the home feed (posts\n"
    "post1..post30 with like anchors), its footer (create, notice, profile) and header (menu), the\n"
    "notification screen with its activity list, the sharing view, the shop's draw confirmation with\n"
    "its currency header, the shop detail with its gauge, a chat with its voice button and the item\n"
    "detail with its wish toggle; and the app's own new-post menu (Front), choice view (Front) and\n"
    "outfit item list (Middle), with a post-creation presenter of the outfit scene over the same record.\n"
    "Their anchors: create, notice, profile, menu, postN.like, capture, itemlist (the sharing view's\n"
    "capture and item-list buttons), currency, gauge, voice, wish, custom (the choice view's customise\n"
    "button), changeavatar, itemselect, categorytab, accessory, translate, finishbutton (the item list's).\n"
    "  load                the home load's wiring of the feed tutorial\n"
    "  swipe               the feed moves to the next post\n"
    "  tab                 another home tab than the recommended feed is chosen\n"
    "  current POST        the feed cell of POST becomes current\n"
    "  like POST           POST is liked on the feed\n"
    "  createbutton        the footer's create button: the new-post menu opens\n"
    "  notice open|close   the notification screen opens or closes\n"
    "  activity load challenge|achievement|none   its activity list's first page loads with such rows\n"
    "  activity open challenge|achievement        a row of the list is opened\n"
    "  profile open        the user's own profile opens\n"
    "  submenu open        the side menu opens\n"
    "  post tap            a post is tapped to open its sharing view\n"
    "  share open [shop]   the sharing view of the current post (of a shop post) opens\n"
    "  share capture|itemlist|close   a capture button or the item-list button is clicked, or it closes\n"
    "  shop confirm|confirmclose|detail|detailclose|gaugetap\n"
    "                      a draw confirmation with its header opens or closes; a shop detail with its\n"
    "                      gauge opens or closes; the gauge is tapped\n"
    "  chat open|voice|close   a chat opens; its voice button is tapped (voice not possible); it closes\n"
    "  item open [hiddenwish]|wish|close   an item detail opens (its wish toggle hidden); the wish\n"
    "                      toggle is tapped; it closes\n"
    "  newpost open|multi|close   the home's new-post menu opens (the create button counts as tapped,\n"
    "                      then its panel); the editor's menu for a further page of a post of several\n"
    "                      pictures opens (its panel); the open menu closes\n"
    "  choice open solo|mix|mashup   the editor's choice view of a solo post, a mix or a mash-up opens,\n"
    "                      with its suggestions, the first chosen\n"
    "  choice customise|close   its customise button is tapped; it closes\n"
    "  editor open [trial] [second]   the editor's item list opens (of the initial trial, of the\n"
    "                      second-avatar trial); its hints start once no choice view, post history or\n"
    "                      finish screen is open\n"
    "  category NAME       the editor changes the list's category (an ItemCategory name: DRESS, HAIR_ACC,\n"
    "                      EYE, SKIN, SPACE, THEME_ALL ...)\n"
    "  select ID           the item ID is chosen in the list\n"
    "  changeavatar        the list's change-avatar button is tapped (shown in the second-avatar trial)\n"
    "  cover | uncover     the editor's post history opens over the list (a full screen) or closes\n"
    "  editor close        the item list closes\n"
    "  setcount N          writes N (0 to 2147483647) as the record's PostCreateCount\n"
    "  finish open [trial] [second] [avatars N]\n"
    "                      the outfit scene's finish screen opens for a solo post, in the initial\n"
    "                      trial or the second-avatar trial, with N (1 or 2, default 1) of the\n"
    "                      user's avatars; the posts made come from the record (PostCreateCount).\n"
    "                      Its anchors: stamp, decotext, hashtag, layermode, decolist, postbutton,\n"
    "                      disablepost, addavatar; the avatar list's avatarlist.first, the post\n"
    "                      dialog's dialog.save\n"
    "  finish drag|deselect|select   the current avatar is dragged; another element becomes\n"
    "                      current (its frame hides); it is selected again\n"
    "  finish addavatar    the user's second avatar is added to the picture\n"
    "  finish decolist custom N|normal   through the layer-mode button to the custom mode with N\n"
    "                      text decorations in the picture, or back to the default mode\n"
    "  finish text open|add   the text button opens the text editor; the editor adds a text\n"
    "  finish posttap disabled   the disabled post button is tapped\n"
    "  finish avatarlist open|choose|close   the avatar list for adding opens; its first avatar\n"
    "                      not in the picture is chosen (and added); it closes\n"
    "  finish dialog [close]   the post dialog opens, or closes\n"
    "  finish close        the finish screen closes\n"
    "  dispose             the tutorial presenters are disposed\n"
    "  frames N            runs N frames; advance S runs S seconds of frames\n"
    "  record              as in the record scene\n"
    "  As they happen (T game seconds, two decimals; K counts overlays from 1):\n"
    "    t=T open K LAYER | t=T close K      an overlay opens; it starts closing or is removed\n"
    "    t=T pop K TEMPLATE ANCHOR TEXT      a pop set up on overlay K at the stand-in ANCHOR (- for\n"
    "                                        none), its line breaks as \\n\n"
    "    t=T hide K | t=T show K             the overlay is hidden or shown again\n"
    "    t=T track EVENT                     a user event handed to the trackers\n"
    "\n"
    "Exit 0 done, 1 the app failed, 2 a bad argument or line (one line on stderr).\n";

// Writes the error line and hands the code back instead of ending the process, so main can write
// return Fail(...) and its local objects are still destroyed on the way out.
int Fail(const std::string& message, int code) {
    std::cerr << "tutorialprobe: " << message << '\n';
    return code;
}

}  // namespace

// Options come first, in either order, then the scene name, and what follows the name belongs to
// the scene. With the arguments --data d --user u overlay --screen 800 600, the loop stops at
// index 5 and the scene gets --screen, 800 and 600. The steps after that depend on their order:
// folder, data path, scene, then the script lines one by one.
int main(int argc, char** argv) {
    // Help is answered before the other checks, so it needs no folder, user or scene name, and
    // main makes no folder for it.
    if (Tools::AsksForHelp(argc, argv)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    // Left empty until the option is seen, which is how the checks after the loop tell a missing
    // option from a given one. An empty value is refused in the loop, so a filled one holds at
    // least one character.
    std::optional<std::string> data;
    std::optional<std::string> user;
    // Declared outside the loop because its final value is used afterwards: it is the index of the
    // scene name, or argc when the arguments ran out first.
    int at = 1;
    for (; at < argc; ++at) {
        const std::string arg = argv[at];
        if (arg == "--data" || arg == "--user") {
            // The bound is tested first, as argv[argc] is a null pointer that must not be read
            // through. The value is then taken by stepping the index, so the loop does not look at
            // it as an argument of its own. An option given twice keeps its last value.
            if (at + 1 >= argc || argv[at + 1][0] == '\0') return Fail(arg + " needs a value (see --help)", 2);
            (arg == "--data" ? data : user) = argv[++at];
        } else if (arg.starts_with("-")) {
            // Reached just for dashed words before the scene name; a scene's own options, such as
            // --screen, come after the break and are left to the scene.
            return Fail("unknown option: " + arg + " (see --help)", 2);
        } else {
            break;
        }
    }
    // These checks run before the folder is made, so an incomplete command line leaves nothing
    // behind on disk. When several things are missing, the first in this order is the one
    // reported.
    if (!data) return Fail("missing --data DIR (see --help)", 2);
    if (!user) return Fail("missing --user MID (see --help)", 2);
    if (at >= argc) return Fail("missing SCENE: record, overlay or hints (see --help)", 2);
    const std::string sceneName = argv[at];
    // A copy of the words after the scene name. When the name is the last argument both ends of
    // the range meet and the list is empty.
    const std::vector<std::string> options(argv + at + 1, argv + argc);
    {
        // A folder made here is the user's alone, as the app makes its own data folder.
        std::error_code error;
        // create_directories returns true when it made a folder and false when the folder was
        // already there, so the permissions of an existing folder stay as they are. The error_code
        // forms are used because this runs outside the try block, where a thrown filesystem error
        // would not be turned into an exit code.
        if (std::filesystem::create_directories(*data, error))
            std::filesystem::permissions(*data, std::filesystem::perms::owner_all, error);
        // This decides for the step above as well: whether making the folder failed or the path
        // names a plain file, there is no folder here and the run ends with code 2.
        if (!std::filesystem::is_directory(*data, error)) return Fail(*data + " cannot be a folder", 2);
    }
    // Set before a scene is built, since the scenes are given the user's name but not the folder.
    // The path is made absolute so that a relative DIR keeps its meaning if the working directory
    // changes.
    Engine::Paths::SetPersistentDataPath(std::filesystem::absolute(*data));

    // Stays 0 until the first script line is read, which the ScriptError handler uses to tell a
    // bad option from a bad line. It sits outside the try block so that the handler can see it.
    int line = 0;
    try {
        // Owned inside the try block, so when a command throws, the scene is destroyed before the
        // handler's body runs, and whatever it prints while closing comes ahead of the error line.
        std::unique_ptr<TutorialProbe::Scene> scene;
        // The factories get the scene's options unchecked and may throw ScriptError for them; that
        // is reported without a line number. A new scene needs a branch here, a declaration in
        // Script.h and its name in the messages and the help text.
        if (sceneName == "record") scene = TutorialProbe::MakeRecordScene(*user, options);
        else if (sceneName == "overlay") scene = TutorialProbe::MakeOverlayScene(*user, options);
        else if (sceneName == "hints") scene = TutorialProbe::MakeHintsScene(*user, options);
        else return Fail("unknown scene: " + sceneName + " (record, overlay, hints)", 2);
        // A last line without a line break is still run, and an empty script runs no command and
        // ends with code 0.
        for (std::string text; std::getline(std::cin, text);) {
            ++line;
            const std::vector<std::string> words = TutorialProbe::Words(text);
            // The empty test must come first, as words[0] does not exist for a blank line. It also
            // gives Run its precondition of at least one word, which ExpectWords and ExpectAtLeast
            // rely on. The # is looked for in the first word, so an indented comment is skipped
            // too, while a # later in the line stays part of the command.
            if (words.empty() || words[0].starts_with("#")) continue;
            // A throw from here ends the whole script: the lines after the bad one are not run,
            // and what earlier commands did is not undone.
            scene->Run(words);
            // Sends a command's output out before the next line is handled, so a program driving
            // the probe through a pipe can read the answer before it writes its next command.
            std::cout.flush();
        }
        scene.reset();
    } catch (const TutorialProbe::ScriptError& error) {
        // Output still buffered goes out before the error is written, so when both streams end in
        // the same place the error follows the output that led up to it.
        std::cout.flush();
        return Fail(line ? "line " + std::to_string(line) + ": " + error.message : error.message, 2);
    } catch (const std::exception& error) {
        std::cout.flush();
        // Code 1 keeps failures of the app or the engine apart from mistakes in the script or the
        // arguments, which end with 2.
        return Fail(Engine::ExceptionMessage(error), 1);
    }
    return 0;
}
