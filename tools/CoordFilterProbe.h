#pragma once

// The filter scene of coordprobe: the item filter and the theme lists over an item set from a file.

namespace CoordFilterProbe {

extern const char* const Usage;

// `coordprobe filter --items FILE`: runs the script on stdin; 2 for a bad file, option or line.
int Run(int argc, char** argv);

}  // namespace CoordFilterProbe
