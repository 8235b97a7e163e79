#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class ClipboardBackend;

// The system copy buffer (clipboard). Main thread only.
class GUIUtility {
public:
    // Always valid UTF-8, whatever the backend hands back.
    static std::string systemCopyBuffer();
    // Ill-formed UTF-8 is stored with U+FFFD in its place.
    static void SetSystemCopyBuffer(std::string_view text);

    // Replaces where the copy buffer lives; nullptr, and every engine shutdown, go back to an empty
    // in-process buffer.
    static void SetClipboardBackend(std::shared_ptr<ClipboardBackend> backend);
    static std::shared_ptr<ClipboardBackend> clipboardBackend();
};

}  // namespace Engine
