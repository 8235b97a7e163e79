#pragma once

#include <string>

namespace Engine {

// Where the system copy buffer lives. The engine keeps it in the process by default; a window
// layer plugs in the desktop's clipboard. Called on the main thread only.
class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // The current text, "" when the clipboard holds none.
    virtual std::string GetText() = 0;
    // Text is valid UTF-8.
    virtual void SetText(const std::string& text) = 0;
};

}  // namespace Engine
