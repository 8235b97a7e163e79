#pragma once

// The two script runners of motionsim. Each reads its script from `in`, prints its results on
// `out` and a message for a bad line on `err`; the result is the program's exit status (0 done,
// 1 could not run, 2 a bad line).

#include <iosfwd>

int RunSpringsScript(std::istream& in, std::ostream& out, std::ostream& err);
int RunClipsScript(std::istream& in, std::ostream& out, std::ostream& err);
