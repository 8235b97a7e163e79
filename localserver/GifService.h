#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "localserver/GifEncoder.h"
#include "localserver/HttpServer.h"

namespace LocalServer {

// The GIF service's REST shape over a fixed catalogue of generated GIFs, for tests and scripts:
//   GET /v1/{gifs|stickers}/search?api_key&q&limit&offset&rating&lang   words all among an entry's tags
//   GET /v1/{gifs|stickers}/trending?api_key&limit&rating[&offset]     newest first
//   GET /v1/{gifs|stickers}/translate?api_key&s                         the first match, else data []
//   GET /v1/{gifs|stickers}/random?api_key&tag&rating                   a match with a fixed-width
//                                                                       rendition, in turn, else data []
//   GET /v1/gifs?api_key&ids=a,b,c&rating                               the known ones, in the order asked
//   GET /media/{id}/{giphy.gif|200w.gif|200w_d.gif|200.gif|giphy-preview.gif}   the image (any query)
// Replies follow the service: {"data", "pagination", "meta"}, image sizes written as decimal texts.
// limit defaults to 25 (at most 50), offset to 0; a bad number answers 400, a missing or wrong key
// 401. Thread-safe.
class GifService {
public:
    struct Gif {
        std::string id;
        bool sticker = false;
        std::string title;
        std::vector<std::string> tags;  // lower case
        GifColor color{};
        bool hasUser = false;
        bool verified = false;       // only with a user
        bool hasFixedWidth = false;  // some entries lack the rendition, as real replies sometimes do
    };

    // An empty key accepts any key that is not empty.
    explicit GifService(std::string apiKey = {});

    // The 100 GIFs "gif000".."gif099" and 30 stickers "stk000".."stk029". Entry i has the colour
    // red, green, blue, yellow or purple (i % 5) as a tag beside "plumetta" and "gif" or
    // "sticker"; it lacks the fixed-width rendition when i % 8 == 7, has no user when i % 7 == 6,
    // and a verified user when it has one and i % 3 == 0.
    const std::vector<Gif>& Catalogue() const { return catalogue_; }

    // Answers "/v1/" and "/media/" on the server (before it starts).
    void Install(HttpServer& server);
    RouteResponse Handle(const RouteRequest& request);

private:
    RouteResponse HandleApi(const RouteRequest& request);
    RouteResponse HandleMedia(const RouteRequest& request) const;

    std::string apiKey_;
    std::vector<Gif> catalogue_;
    std::map<std::uint32_t, std::string> images_;  // by colour and rendition
    std::atomic<std::uint64_t> replies_{0};
};

}  // namespace LocalServer
