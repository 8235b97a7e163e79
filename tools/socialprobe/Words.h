#pragma once

// How socialprobe prints words that come from a server's reply.

#include <string>

#include "tools/uikit-probe/ProbeHarness.h"

namespace SocialProbe {

// An address or a mid printed as it stands, unless a blank or a control character would split the
// line: both may come from a server's reply.
inline std::string Word(const std::string& text) {
    if (text.empty()) return "\"\"";
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7F || c == '"') return UikitProbe::Text(text);
    return text;
}

}  // namespace SocialProbe
