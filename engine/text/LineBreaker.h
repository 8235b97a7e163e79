#pragma once

#include <string_view>
#include <vector>

namespace Engine {

// One line of a visible text, in 16-bit units: [start, end) is on the line, [start, contentEnd)
// without its trailing white space, and the next line begins at next (after a line separator,
// or at end for a wrapped line).
struct LineRange {
    int start = 0;
    int contentEnd = 0;
    int end = 0;
    int next = 0;
    bool endsWithSeparator = false;
};

// Breaks a text into lines no wider than maxWidth (unbounded when infinite), at the break
// opportunities of ICU's strict Japanese rules: no line starts with closing punctuation, a small
// kana or a prolonged sound mark, and words stay whole. A word wider than a line is broken
// between text elements, never inside one, keeping at least one element per line; such a forced
// break still keeps those rules (and ends no line with an opening bracket, splits no …… or ——)
// wherever a break that keeps them leaves something on the line, and breaks them only when none
// does. Trailing white space hangs past the width. Widths come from prefixWidth (advance before
// each unit, times `scale`).
class LineBreaker {
public:
    static std::vector<LineRange> Break(std::u16string_view text, const std::vector<double>& prefixWidth,
                                        double scale, double maxWidth);
};

}  // namespace Engine
