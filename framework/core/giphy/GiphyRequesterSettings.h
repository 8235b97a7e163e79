#pragma once

#include <string>

namespace GiphyRequester {

// Where the GIF service is and the key it is reached with. Both are settings of the install, never
// part of the code: "GifBaseUrl" (an http or https address, e.g. "https://host") and "GifKey" (a
// secret: when unset, a per-install random value). The key is never logged.
struct GiphyRequesterSettings {
    GiphyRequesterSettings() = default;
    GiphyRequesterSettings(std::string apiKey, std::string baseUrl)
        : apiKey(std::move(apiKey)), baseUrl(std::move(baseUrl)) {}

    // Reads both settings; an unreadable key is logged and left empty.
    static GiphyRequesterSettings FromSettings();

    std::string apiKey;
    std::string baseUrl;
};

}  // namespace GiphyRequester
