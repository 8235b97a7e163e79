// motionsim clips: replaced once the clip player is in.

#include <istream>
#include <ostream>

#include "tools/motionsim/MotionSim.h"

int RunClipsScript(std::istream&, std::ostream&, std::ostream& err) {
    err << "motionsim: clips is not available\n";
    return 1;
}
