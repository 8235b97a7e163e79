/*
 * Copies SDL's clipboard text into a std::string and frees SDL's buffer; when the clipboard holds
 * no text, the result is empty.
 */
#include "engine/window/SdlClipboardBackend.h"

#include <SDL2/SDL_clipboard.h>
#include <SDL2/SDL_stdinc.h>

namespace Engine {

std::string SdlClipboardBackend::GetText() {
    if (!SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

void SdlClipboardBackend::SetText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

}  // namespace Engine
