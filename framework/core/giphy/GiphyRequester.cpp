/*
 * Turns GIF searches and lookups into GET addresses and delivers each reply as a one-value stream.
 * An operation builds its path with the key from the shared settings, Request puts the base
 * address in front, RequestRecord awaits WebRequest and parses the body, and ToObservable wraps
 * the task. Failures are logged where they are noticed and travel on as empty values, so the
 * caller sees a null record. The settings live in one process-wide record, loaded on first use
 * unless SetSettings filled it before.
 */
#include "framework/core/giphy/GiphyRequester.h"

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"
#include "engine/rx/TaskBridge.h"
#include "framework/core/R7Debug.h"

namespace GiphyRequester {
namespace {

// Replies are a few hundred kilobytes at most; a stalled service must not hold a screen forever.
constexpr std::uint64_t maxReplyBytes = std::uint64_t{8} << 20;
constexpr double requestTimeoutSeconds = 30;

// Empty until the settings are first read or set, which is how Settings tells that it still has to
// load them.
struct SettingsState {
    std::optional<GiphyRequesterSettings> settings;
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

std::string BaseAddress() {
    std::string base = GiphyRequester::Settings().baseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

// {"a", "b", "c"} with ',' gives "a,b,c"; an empty list gives an empty text.
std::string Join(const std::vector<std::string>& values, char separator) {
    std::string joined;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) joined += separator;
        joined += values[i];
    }
    return joined;
}

// The address without its query, which holds the key: all a log line may show.
std::string WithoutQuery(std::string_view uri) { return std::string(uri.substr(0, uri.find('?'))); }

// The address is taken by value because the coroutine still needs it for the log after the wait,
// when the caller's text may be gone.
template <class T>
Engine::Task<Reply<T>> RequestRecord(std::string uri) {
    const auto text = co_await GiphyRequester::WebRequest(uri);
    // WebRequest has logged its own failures; an empty body after a good status becomes null
    // without a log line.
    if (!text || text->empty()) co_return nullptr;
    auto record = T::FromJson(*text);
    if (!record) {
        Brivel::R7Debug::LogWarning("The GIF service's reply from " + WithoutQuery(uri) + " is not a JSON object.");
        co_return nullptr;
    }
    co_return std::make_shared<const T>(std::move(*record));
}

// Sends GET base + pathAndQuery now and delivers the reply record.
template <class T>
Engine::Rx::Observable<Reply<T>> Request(const std::string& pathAndQuery) {
    const std::string base = BaseAddress();
    // Still a stream with one null reply, so callers need no separate path for an install without
    // the service.
    if (base.empty()) {
        Brivel::R7Debug::LogWarning("The GIF service address (setting GifBaseUrl) is not set; no request is sent.");
        return Engine::Rx::ToObservable(Engine::Tasks::FromResult(Reply<T>()));
    }
    return Engine::Rx::ToObservable(RequestRecord<T>(base + pathAndQuery));
}

}  // namespace

// The reference is to the one shared record: a later SetSettings changes what it shows.
const GiphyRequesterSettings& GiphyRequester::Settings() {
    ENGINE_ASSERT_MAIN_THREAD("GiphyRequester::GiphyRequester");
    auto& state = State();
    if (!state.settings) state.settings = GiphyRequesterSettings::FromSettings();
    return *state.settings;
}

// Set before the first read, this keeps the install's settings from being loaded at all. Addresses
// already built keep the old values.
void GiphyRequester::SetSettings(GiphyRequesterSettings settings) {
    ENGINE_ASSERT_MAIN_THREAD("GiphyRequester::GiphyRequester");
    State().settings = std::move(settings);
}

// A value cast from outside the enumeration passes the switch and throws. The operations call this
// while building the path, so the throw reaches their caller directly and not through the stream.
std::string GiphyRequester::TypeToString(Type type) {
    switch (type) {
        case Type::Gif: return "gifs";
        case Type::Sticker: return "stickers";
    }
    throw Engine::ArgumentOutOfRangeException("type", "Type not added");
}

std::string GiphyRequester::RatingToString(Rating rating) {
    switch (rating) {
        case Rating::General: return "g";
        case Rating::ParentalGuidanceSuggested: return "pg";
        case Rating::ParentalStronglyCautioned: return "pg-13";
        case Rating::Restricted: return "r";
    }
    throw Engine::ArgumentOutOfRangeException("rating", "Rating not added");
}

Engine::Rx::Observable<Reply<GiphyMultipleSearchRequest>> GiphyRequester::Search(std::string query, Type type,
                                                                                 int limit, int offset,
                                                                                 std::string language, Rating rating) {
    const std::string path = "/v1/" + TypeToString(type) + "/search?api_key=" + Settings().apiKey + "&q=" + query +
                             "&limit=" + std::to_string(limit) + "&offset=" + std::to_string(offset) +
                             "&rating=" + RatingToString(rating) + "&lang=" + language;
    return Request<GiphyMultipleSearchRequest>(path);
}

Engine::Rx::Observable<Reply<GiphyMultipleSearchRequest>> GiphyRequester::Trending(Type type, int limit,
                                                                                   Rating rating, int offset) {
    std::string path = "/v1/" + TypeToString(type) + "/trending?api_key=" + Settings().apiKey +
                       "&limit=" + std::to_string(limit) + "&rating=" + RatingToString(rating);
    // Offset 0 and negative offsets are left out; 25 adds "&offset=25".
    if (offset > 0) path += "&offset=" + std::to_string(offset);
    return Request<GiphyMultipleSearchRequest>(path);
}

Engine::Rx::Observable<Reply<GiphySingleSearchRequest>> GiphyRequester::Translate(std::string query, Type type) {
    const std::string path = "/v1/" + TypeToString(type) + "/translate?api_key=" + Settings().apiKey + "&s=" + query;
    return Request<GiphySingleSearchRequest>(path);
}

Engine::Rx::Observable<Reply<GiphySingleSearchRequest>> GiphyRequester::Random(Type type, std::string tag,
                                                                               Rating rating) {
    const std::string path = "/v1/" + TypeToString(type) + "/random?api_key=" + Settings().apiKey + "&tag=" + tag +
                             "&rating=" + RatingToString(rating);
    return Request<GiphySingleSearchRequest>(path);
}

Engine::Rx::Observable<Reply<GiphyMultipleSearchRequest>> GiphyRequester::GetByIDs(
    const std::vector<std::string>& ids, Rating rating) {
    const std::string path =
        "/v1/gifs?api_key=" + Settings().apiKey + "&ids=" + Join(ids, ',') + "&rating=" + RatingToString(rating);
    return Request<GiphyMultipleSearchRequest>(path);
}

// Hands on the body as it came, so an empty body arrives as an empty text, distinct from nothing,
// which means failure.
Engine::Rx::Observable<std::optional<std::string>> GiphyRequester::Get(std::string uri) {
    return Engine::Rx::ToObservable(WebRequest(std::move(uri)));
}

// Three failures end in nothing: an exception, an error in the response and a status outside 200
// to 299. Each is logged with the query cut off, since that holds the key.
Engine::Task<std::optional<std::string>> GiphyRequester::WebRequest(std::string uri) {
    // A client per request: it lives exactly as long as its transfer.
    auto client = std::make_unique<Engine::Net::HttpClient>();
    Engine::Net::HttpOptions options;
    options.timeoutSeconds = requestTimeoutSeconds;
    options.maxBodyBytes = maxReplyBytes;
    Engine::Net::HttpResponse response;
    try {
        response = co_await client->GetAsync(uri, options);
    } catch (const std::exception& e) {
        Brivel::R7Debug::LogWarning("GIF service request to " + WithoutQuery(uri) + " failed: " + Engine::ExceptionMessage(e));
        co_return std::nullopt;
    }
    if (response.error != Engine::Net::HttpError::None) {
        Brivel::R7Debug::LogWarning("GIF service request to " + WithoutQuery(uri) + " failed: " + response.errorMessage);
        co_return std::nullopt;
    }
    if (response.statusCode < 200 || response.statusCode >= 300) {
        Brivel::R7Debug::LogWarning("GIF service request to " + WithoutQuery(uri) + " failed with HTTP status " +
                                    std::to_string(response.statusCode) + ".");
        co_return std::nullopt;
    }
    co_return std::move(response.body);
}

}  // namespace GiphyRequester
