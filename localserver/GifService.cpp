/*
 * Serves a fixed catalogue of generated GIFs and stickers over a small REST interface, with the
 * image files behind the links it hands out. The constructor builds the catalogue and encodes the
 * images; afterwards both are only read, so requests share them without a lock, and the atomic
 * reply counter is the one member that changes. Handle sends media paths to HandleMedia and the
 * rest to HandleApi, which checks key, path and numbers in that order before it selects entries.
 * DataOf then writes an entry as JSON, with links that lead back to HandleMedia.
 */
#include "localserver/GifService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

namespace LocalServer {
namespace {

using Json = nlohmann::ordered_json;

// These counts stay below 1000, so the three-digit ids keep one length and sort in catalogue
// order.
constexpr int gifCount = 100;
constexpr int stickerCount = 30;
constexpr int defaultLimit = 25;
constexpr int maxLimit = 50;
constexpr int maxOffset = 4999;

struct NamedColor {
    const char* name;
    GifColor color;
};

// The constructor picks from this table with i % 5, so its length and that 5 have to change
// together.
constexpr NamedColor colors[] = {
    {"red", {0xE0, 0x20, 0x20}},   {"green", {0x20, 0xA0, 0x40}}, {"blue", {0x20, 0x40, 0xE0}},
    {"yellow", {0xF0, 0xD0, 0x20}}, {"purple", {0x80, 0x30, 0xC0}},
};

// One image size offered for each entry: member is its key in the JSON reply, file the last part
// of its media path. A frames value above 2 also needs a look at FrameColors.
struct Rendition {
    const char* member;
    const char* file;
    int width;
    int height;
    int frames;
};

// fixed_width first: entries that lack it leave it out.
constexpr Rendition renditions[] = {
    {"fixed_width", "200w.gif", 200, 200, 2},
    {"fixed_width_downsampled", "200w_d.gif", 200, 200, 1},
    {"fixed_height", "200.gif", 200, 200, 2},
    {"original", "giphy.gif", 240, 240, 3},
    {"preview_gif", "giphy-preview.gif", 100, 100, 1},
};

std::string ThreeDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

std::string Hex8(std::uint32_t value) {
    char text[12];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes one key or value of a query: "red+gif%21" becomes "red gif!". A percent sign without two
// hex digits after it stays as it is, so malformed input is kept rather than refused.
std::string FormDecode(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

using Query = std::vector<std::pair<std::string, std::string>>;

// Cuts at '&' and at the first '=' before decoding, so an encoded separator stays part of its
// value: "q=a%26b" gives q the value "a&b". Empty pieces are skipped, and a name without '=' gets
// an empty value.
Query ParseQuery(std::string_view query) {
    Query parameters;
    std::size_t start = 0;
    while (start <= query.size()) {
        auto end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        auto piece = query.substr(start, end - start);
        if (!piece.empty()) {
            auto equals = piece.find('=');
            if (equals == std::string_view::npos)
                parameters.emplace_back(FormDecode(piece), "");
            else
                parameters.emplace_back(FormDecode(piece.substr(0, equals)), FormDecode(piece.substr(equals + 1)));
        }
        // When no '&' is left, end is the text's size, so this steps past it and ends the loop.
        start = end + 1;
    }
    return parameters;
}

// The first of several equal names wins. A parameter that is present but empty gives an empty
// string, which callers can tell from an absent one.
std::optional<std::string> Value(const Query& query, std::string_view name) {
    for (const auto& [key, value] : query)
        if (key == name) return value;
    return std::nullopt;
}

// Empty pieces are left out: "/v1/gifs/" gives "v1" and "gifs", and a text of separators alone
// gives nothing.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so a char has to pass through
    // unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

RouteResponse JsonReply(int status, const Json& body) {
    return RouteResponse{status, body.dump(), "application/json"};
}

// Errors keep the data and meta members of a good reply, with an empty data array, so a client can
// parse both alike.
RouteResponse Error(int status, const std::string& message) {
    Json body;
    body["data"] = Json::array();
    body["meta"] = {{"status", status}, {"msg", message}, {"response_id", ""}};
    return JsonReply(status, body);
}

// A number parameter, its default when absent; nothing when it is not a number in [0, max].
std::optional<int> NumberParameter(const Query& query, std::string_view name, int fallback, int max) {
    auto text = Value(query, name);
    if (!text) return fallback;
    int value = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text has to be digits: "12x", an empty value, a negative number and one too large
    // for int are all refused.
    if (text->empty() || error != std::errc() || end != text->data() + text->size() || value < 0) return std::nullopt;
    // A number above max is lowered, not refused: a limit of 80 becomes 50.
    return std::min(value, max);
}

// Each word must equal a whole tag, whatever its case: "Red GIF" finds red GIFs, "re" finds none.
// Titles are not searched. Without words nothing matches, so a blank search gives an empty page.
bool Matches(const GifService::Gif& gif, const std::vector<std::string>& words) {
    if (words.empty()) return false;
    for (const auto& word : words)
        if (std::find(gif.tags.begin(), gif.tags.end(), Lower(word)) == gif.tags.end()) return false;
    return true;
}

// The path is what HandleMedia takes apart again. It reads only the path, so the query does not
// affect which image comes back.
std::string MediaUrl(const std::string& base, const GifService::Gif& gif, const Rendition& rendition) {
    return base + "/media/" + gif.id + "/" + rendition.file + "?cid=" + Hex8(static_cast<std::uint32_t>(
                                                                           std::hash<std::string>{}(gif.id))) +
           "&rid=" + rendition.file + "&ct=" + (gif.sticker ? "s" : "g");
}

// One colour a frame: the entry's own, white, then the own colour at half strength. Red (E0 20 20)
// gives E0 20 20, FF FF FF, 70 10 10 for the three frames of "original".
std::vector<GifColor> FrameColors(const GifService::Gif& gif, int frames) {
    std::vector<GifColor> result;
    for (int i = 0; i < frames; ++i) {
        if (i % 2 == 0)
            result.push_back(gif.color);
        else
            result.push_back(GifColor{0xFF, 0xFF, 0xFF});
    }
    // A third frame is darker, so every frame differs from the one before.
    if (frames > 2)
        result[2] = GifColor{static_cast<std::uint8_t>(gif.color[0] / 2), static_cast<std::uint8_t>(gif.color[1] / 2),
                             static_cast<std::uint8_t>(gif.color[2] / 2)};
    return result;
}

std::string ImageBytes(const GifService::Gif& gif, const Rendition& rendition) {
    return EncodeSolidGif(rendition.width, rendition.height, FrameColors(gif, rendition.frames), 20);
}

// The images depend on the colour and the rendition alone: a few dozen, made once.
std::uint32_t ImageKey(const GifService::Gif& gif, std::size_t rendition) {
    // Colour in the upper three bytes, rendition index in the lowest. The index must stay below
    // 256 or it would run into the blue byte.
    return (static_cast<std::uint32_t>(gif.color[0]) << 24) | (static_cast<std::uint32_t>(gif.color[1]) << 16) |
           (static_cast<std::uint32_t>(gif.color[2]) << 8) | static_cast<std::uint32_t>(rendition);
}

Json DataOf(const std::string& base, const GifService::Gif& gif, const std::map<std::uint32_t, std::string>& images) {
    Json renditionsJson = Json::object();
    for (std::size_t r = 0; r < std::size(renditions); ++r) {
        const auto& rendition = renditions[r];
        // HandleMedia leaves out the same rendition for these entries, so the reply never links to
        // an image that answers 404. Change both together.
        if (std::string_view(rendition.member) == "fixed_width" && !gif.hasFixedWidth) continue;
        renditionsJson[rendition.member] = {
            {"height", std::to_string(rendition.height)},
            {"width", std::to_string(rendition.width)},
            {"size", std::to_string(images.at(ImageKey(gif, r)).size())},
            {"url", MediaUrl(base, gif, rendition)},
            {"frames", std::to_string(rendition.frames)},
            {"hash", Hex8(static_cast<std::uint32_t>(std::hash<std::string>{}(gif.id + rendition.file)))},
        };
    }
    Json data;
    data["type"] = gif.sticker ? "sticker" : "gif";
    data["id"] = gif.id;
    data["url"] = base + "/gifs/" + gif.id;
    data["slug"] = gif.id;
    data["bitly_gif_url"] = base + "/b/" + gif.id;
    data["bitly_url"] = base + "/b/" + gif.id;
    data["embed_url"] = base + "/embed/" + gif.id;
    data["username"] = gif.hasUser ? "maker" + gif.id : "";
    data["source"] = "";
    data["title"] = gif.title;
    data["rating"] = "g";
    data["content_url"] = "";
    data["source_tld"] = "";
    data["source_post_url"] = "";
    data["is_sticker"] = gif.sticker ? 1 : 0;
    data["import_datetime"] = "2025-01-01 00:00:00";
    data["trending_datetime"] = "0000-00-00 00:00:00";
    data["images"] = std::move(renditionsJson);
    // Without a user the "user" member is absent altogether, while "username" above is still there
    // as an empty string.
    if (gif.hasUser) {
        data["user"] = {{"avatar_url", base + "/avatars/" + gif.id + ".png"},
                        {"banner_image", ""},
                        {"banner_url", ""},
                        {"profile_url", base + "/makers/" + gif.id},
                        {"username", "maker" + gif.id},
                        {"display_name", "Maker " + gif.id},
                        {"description", ""},
                        {"instagram_url", ""},
                        {"website_url", ""},
                        {"is_verified", gif.verified}};
    }
    data["analytics_response_payload"] = "e=local";
    data["analytics"] = {{"onload", {{"url", base + "/analytics/onload"}}},
                         {"onclick", {{"url", base + "/analytics/onclick"}}},
                         {"onsent", {{"url", base + "/analytics/onsent"}}}};
    return data;
}

}  // namespace

GifService::GifService(std::string apiKey) : apiKey_(std::move(apiKey)) {
    auto add = [this](bool sticker, int i) {
        const auto& named = colors[i % 5];
        Gif gif;
        gif.sticker = sticker;
        gif.id = (sticker ? "stk" : "gif") + ThreeDigits(i);
        gif.title = std::string(named.name) + (sticker ? " sticker " : " gif ") + std::to_string(i);
        // The tags have to be lower case, since Matches lowers only the search word.
        gif.tags = {named.name, "plumetta", sticker ? "sticker" : "gif"};
        gif.color = named.color;
        gif.hasUser = i % 7 != 6;
        gif.verified = gif.hasUser && i % 3 == 0;
        gif.hasFixedWidth = i % 8 != 7;
        catalogue_.push_back(std::move(gif));
    };
    for (int i = 0; i < gifCount; ++i) add(false, i);
    for (int i = 0; i < stickerCount; ++i) add(true, i);
    // Entries of one colour share their images, GIFs and stickers alike: 130 entries with 5
    // renditions need only 5 x 5 = 25 images. The lookup comes first so that no image is encoded
    // twice.
    for (const auto& gif : catalogue_)
        for (std::size_t r = 0; r < std::size(renditions); ++r)
            if (!images_.contains(ImageKey(gif, r))) images_.emplace(ImageKey(gif, r), ImageBytes(gif, renditions[r]));
}

void GifService::Install(HttpServer& server) {
    // The handler keeps a pointer to this object, so the service must stay at its address for as
    // long as the server may call it.
    auto handle = [this](const RouteRequest& request) { return Handle(request); };
    server.Route("/v1/", handle);
    server.Route("/media/", handle);
}

RouteResponse GifService::Handle(const RouteRequest& request) {
    if (request.method != "GET" && request.method != "HEAD") return Error(405, "Method Not Allowed");
    if (request.path.starts_with("/media/")) return HandleMedia(request);
    return HandleApi(request);
}

RouteResponse GifService::HandleMedia(const RouteRequest& request) const {
    // For "/media/gif001/200.gif" the pieces are "media", "gif001" and "200.gif".
    const auto pieces = Split(request.path, '/');  // media, id, file
    if (pieces.size() != 3) return RouteResponse{404, "not found\n", "text/plain"};
    for (const auto& gif : catalogue_) {
        if (gif.id != pieces[1]) continue;
        for (std::size_t r = 0; r < std::size(renditions); ++r) {
            const auto& rendition = renditions[r];
            if (pieces[2] != rendition.file) continue;
            // Leaves the rendition loop, and the break after it leaves the catalogue loop, so the
            // request ends in the 404 below.
            if (std::string_view(rendition.member) == "fixed_width" && !gif.hasFixedWidth) break;
            return RouteResponse{200, images_.at(ImageKey(gif, r)), "image/gif"};
        }
        break;
    }
    return RouteResponse{404, "not found\n", "text/plain"};
}

RouteResponse GifService::HandleApi(const RouteRequest& request) {
    const auto query = ParseQuery(request.query);
    const auto key = Value(query, "api_key");
    // The key is checked before the path, so an unknown operation without a key answers 401, not
    // 404.
    if (!key || key->empty() || (!apiKey_.empty() && *key != apiKey_)) return Error(401, "Unauthorized");

    const auto pieces = Split(request.path, '/');  // v1, gifs|stickers, operation
    if (pieces.size() < 2 || pieces[0] != "v1" || (pieces[1] != "gifs" && pieces[1] != "stickers"))
        return Error(404, "Not Found");
    const bool stickers = pieces[1] == "stickers";
    const auto limit = NumberParameter(query, "limit", defaultLimit, maxLimit);
    const auto offset = NumberParameter(query, "offset", 0, maxOffset);
    if (!limit || !offset) return Error(400, "Validation error: limit and offset are numbers");

    // Counts each request that gets this far, also one that ends in an error below. The number
    // becomes the response id and moves "random" on.
    Json meta = {{"status", 200}, {"msg", "OK"}, {"response_id", Hex8(static_cast<std::uint32_t>(++replies_))}};
    // Cuts one page out of the matches. With 100 found, offset 90 and limit 25, entries 90 to 99
    // go out and count is 10. An offset past the end is lowered to the number found and gives an
    // empty page.
    auto page = [&](const std::vector<const Gif*>& found) {
        Json data = Json::array();
        const std::size_t first = std::min<std::size_t>(*offset, found.size());
        const std::size_t last = std::min<std::size_t>(first + *limit, found.size());
        for (std::size_t i = first; i < last; ++i) data.push_back(DataOf(request.baseUrl, *found[i], images_));
        Json body;
        body["data"] = std::move(data);
        body["pagination"] = {{"total_count", found.size()}, {"count", last - first}, {"offset", first}};
        body["meta"] = meta;
        return JsonReply(200, body);
    };
    auto single = [&](const Gif* gif) {
        Json body;
        body["data"] = gif ? DataOf(request.baseUrl, *gif, images_) : Json::array();
        body["meta"] = meta;
        return JsonReply(200, body);
    };
    // Collects the entries of the requested kind that pass the test, in catalogue order. The
    // pointers stay valid because the catalogue does not change after construction.
    auto ofKind = [&](auto&& keep) {
        std::vector<const Gif*> found;
        for (const auto& gif : catalogue_)
            if (gif.sticker == stickers && keep(gif)) found.push_back(&gif);
        return found;
    };

    if (pieces.size() == 2) {
        if (stickers) return Error(404, "Not Found");
        const auto ids = Value(query, "ids");
        if (!ids || ids->empty()) return Error(400, "Validation error: ids is required");
        std::vector<const Gif*> found;
        // The outer loop runs over the asked ids, which gives the reply their order. Unknown ids
        // are dropped, a repeated id is listed again, and sticker ids are found too. Limit and
        // offset have no effect here.
        for (const auto& id : Split(*ids, ','))
            for (const auto& gif : catalogue_)
                if (gif.id == id) found.push_back(&gif);
        Json data = Json::array();
        for (const auto* gif : found) data.push_back(DataOf(request.baseUrl, *gif, images_));
        Json body;
        body["data"] = std::move(data);
        body["pagination"] = {{"total_count", found.size()}, {"count", found.size()}, {"offset", 0}};
        body["meta"] = meta;
        return JsonReply(200, body);
    }
    if (pieces.size() != 3) return Error(404, "Not Found");
    const std::string& operation = pieces[2];
    if (operation == "search") {
        const auto q = Value(query, "q");
        if (!q) return Error(400, "Validation error: q is required");
        const auto words = Split(*q, ' ');
        return page(ofKind([&](const Gif& gif) { return Matches(gif, words); }));
    }
    if (operation == "trending") {
        auto found = ofKind([](const Gif&) { return true; });
        // The catalogue's last entry counts as the newest: the first page of 25 GIFs runs from
        // gif099 down to gif075.
        std::reverse(found.begin(), found.end());
        return page(found);
    }
    if (operation == "translate") {
        // An absent or blank "s" leaves no words, so nothing matches and data is an empty array.
        const auto words = Split(Value(query, "s").value_or(""), ' ');
        const auto found = ofKind([&](const Gif& gif) { return Matches(gif, words); });
        return single(found.empty() ? nullptr : found.front());
    }
    if (operation == "random") {
        const auto tag = Value(query, "tag").value_or("");
        const auto words = Split(tag, ' ');
        const auto found =
            ofKind([&](const Gif& gif) { return gif.hasFixedWidth && (words.empty() || Matches(gif, words)); });
        // Not random but a walk driven by the reply counter, so a script gets repeatable picks.
        // With no tag 88 GIFs qualify, and a service's first counted request gets found[1],
        // gif001. Other counted requests move the walk on as well. The empty case is handled first
        // because the remainder needs a divisor above zero.
        return single(found.empty() ? nullptr : found[replies_ % found.size()]);
    }
    return Error(404, "Not Found");
}

}  // namespace LocalServer
