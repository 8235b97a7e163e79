// motionsim: runs a script of avatar motion (spring bones or the clip player) under the test
// clock and prints its results (usage below).

#include <iostream>
#include <string_view>

#include "tools/ToolSupport.h"
#include "tools/motionsim/MotionSim.h"

namespace {

// Chooses between the two script runners by a single argument and connects the chosen one to the
// standard streams. A help request is answered first, then the argument count and the mode are
// checked; the script is read from standard input only after that. The runner's result becomes the
// exit status, and a wrong command line gives 2, the same as a bad script line. The text below
// describes the commands that the runners parse, so the two must be changed together.
constexpr std::string_view kUsageMotionSim =
    "usage: motionsim springs|clips < SCRIPT\n"
    "Runs a motion script read from stdin and prints only its results; numbers have 6 decimals.\n"
    "A bad line gives one line on stderr and exit 2.\n"
    "\n"
    "springs: a spring manager on node \"root\" at the origin.\n"
    "  bone NAME PARENT X Y Z     a node with a spring bone, appended to the manager\n"
    "  node NAME PARENT X Y Z     a plain node\n"
    "  set NAME FIELD VALUE...    a spring bone field (vectors as three values, booleans 0 or 1)\n"
    "  collider X Y Z RADIUS      a spring collider\n"
    "  wind FIELD VALUE...        the wind volume at the origin (rotation X Y Z: Euler angles)\n"
    "  ratio R                    the avatar's spring ratio (above 0 resets the bones)\n"
    "  turn NAME Z                a node's local rotation about z, in degrees\n"
    "  frames N DT                N frames of DT seconds\n"
    "  print                      bone NAME TX TY TZ ROTZ per bone, then wind FX FY FZ CALM\n"
    "\n"
    "clips: one clip player on an animator.\n"
    "  clip NAME LENGTH [loop] [event TIME FUNCTION]...\n"
    "  play NAME [sub NAME] [blend S] [loop] [finish]\n"
    "  default NAME | pause 0|1 | speed S | jump N | frames N DT\n"
    "  print                      main CLIP:WEIGHT:TIME CLIP:WEIGHT:TIME, sub WEIGHT PAUSED, current NAME\n";

}  // namespace

int main(int argc, char** argv) {
    // Tested before the argument count, so asking for help succeeds with status 0 and prints to
    // standard output.
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << kUsageMotionSim;
        return 0;
    }
    // argc includes the program's name, so exactly one argument gives 2. This check is also what
    // makes argv[1] valid below.
    if (argc != 2) {
        std::cerr << "motionsim: expected one of springs, clips (see --help)\n";
        return 2;
    }
    // A string_view makes the comparisons below compare text, not pointers.
    const std::string_view mode = argv[1];
    if (mode == "springs") return RunSpringsScript(std::cin, std::cout, std::cerr);
    if (mode == "clips") return RunClipsScript(std::cin, std::cout, std::cerr);
    std::cerr << "motionsim: unknown mode or option: " << mode << "\n";
    return 2;
}
