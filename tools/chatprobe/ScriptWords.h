#pragma once

// chatprobe's command files check their lines with the harness's shared words.

#include "tools/uikit-probe/ScriptWords.h"

namespace ChatProbe {

using UikitProbe::Arity;
using UikitProbe::Bool;
using UikitProbe::Malformed;

inline const char* ShownHidden(bool shown) { return shown ? "shown" : "hidden"; }

}  // namespace ChatProbe
