#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/Task.h"
#include "framework/core/giphy/GiphyRequesterSettings.h"
#include "framework/core/giphy/GiphySearchRequest.h"

namespace GiphyRequester {

enum class Type { Gif = 0, Sticker = 1 };
ENGINE_ENUM(Type, Gif, Sticker)

enum class Rating { General = 0, ParentalGuidanceSuggested = 1, ParentalStronglyCautioned = 2, Restricted = 3 };
ENGINE_ENUM(Rating, General, ParentalGuidanceSuggested, ParentalStronglyCautioned, Restricted)

// A reply record, or null when the request failed or its body was no JSON object.
template <class T>
using Reply = std::shared_ptr<const T>;

// A small REST client of the GIF service: builds the request addresses, GETs them and reads the
// JSON replies. Each operation sends its request at once and returns a stream that delivers one
// reply (null on failure: no connection, an HTTP error status, a body that is no JSON object) and
// completes; a failure is never an error of the stream. Query values go in as given: callers
// encode free text themselves. Main thread.
class GiphyRequester {
public:
    // Loaded from the install's settings on first use and kept.
    static const GiphyRequesterSettings& Settings();
    // Replaces the settings for the rest of the process (tools, tests).
    static void SetSettings(GiphyRequesterSettings settings);

    // /v1/{type}/search?api_key=&q=&limit=&offset=&rating=&lang=
    static Engine::Rx::Observable<Reply<GiphyMultipleSearchRequest>> Search(std::string query, Type type, int limit,
                                                                           int offset, std::string language,
                                                                           Rating rating);
    // /v1/{type}/trending?api_key=&limit=&rating=, with &offset= added only past the first page.
    static Engine::Rx::Observable<Reply<GiphyMultipleSearchRequest>> Trending(Type type, int limit, Rating rating,
                                                                             int offset = 0);
    // /v1/{type}/translate?api_key=&s=
    static Engine::Rx::Observable<Reply<GiphySingleSearchRequest>> Translate(std::string query, Type type);
    // /v1/{type}/random?api_key=&tag=&rating=
    static Engine::Rx::Observable<Reply<GiphySingleSearchRequest>> Random(Type type, std::string tag, Rating rating);
    // /v1/gifs?api_key=&ids=a,b,c&rating=
    static Engine::Rx::Observable<Reply<GiphyMultipleSearchRequest>> GetByIDs(const std::vector<std::string>& ids,
                                                                             Rating rating);

    // The reply body of GET uri, or nothing.
    static Engine::Rx::Observable<std::optional<std::string>> Get(std::string uri);
    static Engine::Task<std::optional<std::string>> WebRequest(std::string uri);

    // "gifs", "stickers"; ArgumentOutOfRangeException ("type", "Type not added") otherwise.
    static std::string TypeToString(Type type);
    // "g", "pg", "pg-13", "r"; ArgumentOutOfRangeException ("rating", "Rating not added") otherwise.
    static std::string RatingToString(Rating rating);
};

}  // namespace GiphyRequester
