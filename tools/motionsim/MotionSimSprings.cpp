// motionsim springs: replaced once the spring bones are in.

#include <istream>
#include <ostream>

#include "tools/motionsim/MotionSim.h"

int RunSpringsScript(std::istream&, std::ostream&, std::ostream& err) {
    err << "motionsim: springs is not available\n";
    return 1;
}
