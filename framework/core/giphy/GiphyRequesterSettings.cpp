/*
 * Builds the address and key record from the install's settings; an unset address falls back to
 * the default passed here, and a failed key read is caught so that the record is still returned.
 */
#include "framework/core/giphy/GiphyRequesterSettings.h"

#include <exception>

#include "engine/core/Exceptions.h"
#include "engine/core/Settings.h"
#include "framework/core/R7Debug.h"

namespace GiphyRequester {

GiphyRequesterSettings GiphyRequesterSettings::FromSettings() {
    GiphyRequesterSettings settings;
    settings.baseUrl = Engine::Settings::GetOr("GifBaseUrl", "");
    try {
        settings.apiKey = Engine::Settings::Secret("GifKey");
    } catch (const std::exception& e) {
        Brivel::R7Debug::LogError("The GIF service key could not be read: " + Engine::ExceptionMessage(e));
    }
    return settings;
}

}  // namespace GiphyRequester
