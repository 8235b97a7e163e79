/*
 * Tests a GIF encoder and an HTTP service that imitates a GIF search API. Encoded images are read
 * back through Decode, which uses giflib and yields plain colours per frame, so encoder and
 * service tests share one judge of what an image shows. The service tests install the service into
 * an HTTP server before starting it, then send real requests and compare ids, paging figures and
 * status codes in the JSON replies. A last test asks the complete local server the same kind of
 * question and checks its record of the request.
 */
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "localserver/GifEncoder.h"
#include "localserver/GifService.h"
#include "localserver/HttpServer.h"
#include "localserver/Server.h"

namespace {

using namespace LocalServer;
using Json = nlohmann::json;

// Decodes a GIF with giflib, an implementation independent of the encoder under test.
struct DecodedGif {
    // Zero sizes and no frames also stand for bytes that couldn't be opened, so a test should
    // check the frame count before it indexes.
    int width = 0;
    int height = 0;
    std::vector<std::vector<GifColor>> frames;  // one colour per pixel
};

// The bytes are read from memory through a callback. giflib keeps a pointer to `reader`, a local
// variable, so the file has to be closed before this function returns.
DecodedGif Decode(const std::string& bytes) {
    struct Reader {
        const std::string* bytes;
        std::size_t at = 0;
    } reader{&bytes};
    auto read = [](GifFileType* file, GifByteType* out, int length) -> int {
        auto* r = static_cast<Reader*>(file->UserData);
        // Hands out at most what is left, so the last read may be short and later ones return 0,
        // which giflib takes as the end. `at` never passes the size, so the subtraction can't
        // wrap.
        const auto n = std::min<std::size_t>(static_cast<std::size_t>(length), r->bytes->size() - r->at);
        std::memcpy(out, r->bytes->data() + r->at, n);
        r->at += n;
        return static_cast<int>(n);
    };
    int error = 0;
    GifFileType* file = DGifOpen(&reader, read, &error);
    EXPECT_NE(file, nullptr) << GifErrorString(error);
    // EXPECT_NE only records the failure and goes on, so the null pointer has to be caught here.
    if (!file) return {};
    DecodedGif decoded;
    EXPECT_EQ(DGifSlurp(file), GIF_OK) << GifErrorString(file->Error);
    decoded.width = file->SWidth;
    decoded.height = file->SHeight;
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& image = file->SavedImages[i];
        // A frame's own colour table takes precedence over the one shared by the whole file.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : file->SColorMap;
        std::vector<GifColor> pixels;
        const int count = image.ImageDesc.Width * image.ImageDesc.Height;
        for (int p = 0; p < count; ++p) {
            // Pixels are resolved to colours at once, so the tests don't depend on how the encoder
            // numbers its palette. It also copies them out of memory that closing the file frees.
            const GifColorType c = map->Colors[image.RasterBits[p]];
            pixels.push_back(GifColor{c.Red, c.Green, c.Blue});
        }
        decoded.frames.push_back(std::move(pixels));
    }
    DGifCloseFile(file, &error);
    return decoded;
}

TEST(GifEncoderTest, FramesDecodeWithAnIndependentDecoder) {
    // Patterned frames make the code table grow past every width change and past a full table.
    const int width = 311, height = 97;
    // Five colours are no power of two, while the size of a GIF colour table always is one, so the
    // table has to be larger than the palette.
    const std::vector<GifColor> palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
    std::vector<GifFrame> frames;
    for (int f = 0; f < 3; ++f) {
        GifFrame frame;
        // The slope changes with the frame number, so the three frames differ. For frame 0 and
        // pixel 13 the sum is 13 * 7 / 3 + 1 = 31, which gives colour 1 of 5.
        for (int p = 0; p < width * height; ++p)
            frame.indices.push_back(static_cast<std::uint8_t>((p * (f + 7) / (f + 3) + p / 13) % palette.size()));
        frames.push_back(std::move(frame));
    }
    const auto decoded = Decode(EncodeGif(width, height, palette, frames));
    ASSERT_EQ(decoded.frames.size(), 3u);
    EXPECT_EQ(decoded.width, width);
    EXPECT_EQ(decoded.height, height);
    // Stops at the first wrong pixel, as a broken code stream would otherwise report up to 90501
    // of them.
    for (std::size_t f = 0; f < frames.size(); ++f)
        for (int p = 0; p < width * height; ++p)
            ASSERT_EQ(decoded.frames[f][p], palette[frames[f].indices[p]]) << "frame " << f << " pixel " << p;

    // Two colours give two frames, each filled with one of them; the second must be white
    // throughout.
    const auto solid = Decode(EncodeSolidGif(200, 200, {{1, 2, 3}, {255, 255, 255}}, 20));
    ASSERT_EQ(solid.frames.size(), 2u);
    EXPECT_TRUE(std::all_of(solid.frames[1].begin(), solid.frames[1].end(),
                            [](const GifColor& c) { return c == GifColor{255, 255, 255}; }));
    EXPECT_THROW(EncodeGif(0, 1, palette, frames), std::invalid_argument);
}

class GifServiceTest : public testing::Test {
protected:
    // The service is installed before the server starts, so its routes are there for the first
    // request.
    void SetUp() override {
        service.Install(server);
        server.Start();
    }

    // Makes a new client for each request, so no connection state carries over. The result is
    // empty when no answer came, and callers must check that before using it.
    httplib::Result Get(const std::string& target) {
        httplib::Client client("127.0.0.1", server.port());
        client.set_read_timeout(30, 0);
        return client.Get(target.c_str());
    }
    // Refusals carry JSON too, so the body is parsed whatever the status. A body that isn't JSON
    // throws and fails the test.
    Json GetJson(const std::string& target, int status = 200) {
        auto res = Get(target);
        EXPECT_TRUE(res) << target;
        if (!res) return {};
        EXPECT_EQ(res->status, status) << target;
        return Json::parse(res->body);
    }
    // Keeps the order of the reply. It needs a reply with a "data" member, because looking up an
    // absent key in a const Json is undefined.
    static std::vector<std::string> Ids(const Json& reply) {
        std::vector<std::string> ids;
        for (const auto& data : reply["data"]) ids.push_back(data["id"]);
        return ids;
    }

    // The key that requests must carry as api_key. Members are destroyed in reverse order, so the
    // server goes before the service installed in it.
    GifService service{"secret"};
    HttpServer server;
};

// A hundred entries match the word, so an offset of 80 leaves 20 of the 40 asked for, gif080 to
// gif099. The total count stays that of all matches, while the count is that of the page.
TEST_F(GifServiceTest, SearchPagesThroughMatchingEntries) {
    const auto first = GetJson("/v1/gifs/search?api_key=secret&q=plumetta&limit=40&offset=0&rating=g&lang=en");
    EXPECT_EQ(first["data"].size(), 40u);
    EXPECT_EQ(first["pagination"]["total_count"], 100);
    EXPECT_EQ(first["pagination"]["count"], 40);
    EXPECT_EQ(first["meta"]["status"], 200);
    EXPECT_EQ(Ids(first).front(), "gif000");

    const auto last = GetJson("/v1/gifs/search?api_key=secret&q=plumetta&limit=40&offset=80&rating=g&lang=en");
    EXPECT_EQ(Ids(last).size(), 20u);
    EXPECT_EQ(Ids(last).front(), "gif080");
    EXPECT_EQ(last["pagination"]["offset"], 80);

    // Words must all be tags. (This client sends "+" as %2B, so the space goes as %20 here.)
    const auto red = GetJson("/v1/stickers/search?api_key=secret&q=red%20sticker&limit=40&offset=0");
    EXPECT_EQ(Ids(red), (std::vector<std::string>{"stk000", "stk005", "stk010", "stk015", "stk020", "stk025"}));
    EXPECT_TRUE(GetJson("/v1/gifs/search?api_key=secret&q=cat")["data"].empty());
    // The default page holds 25, and no more than 50 are given.
    EXPECT_EQ(GetJson("/v1/gifs/search?api_key=secret&q=plumetta")["data"].size(), 25u);
    EXPECT_EQ(GetJson("/v1/gifs/search?api_key=secret&q=plumetta&limit=500")["data"].size(), 50u);
}

// Looks entries up by id: the answer follows the order of the request and leaves out the unknown
// "nope". The three that remain differ in what they lack, so optional members are tested both
// present and absent.
TEST_F(GifServiceTest, EntriesCarryTheirRenditionsAndUploader) {
    const auto reply = GetJson("/v1/gifs?api_key=secret&ids=gif007,gif000,nope,gif006&rating=g");
    EXPECT_EQ(Ids(reply), (std::vector<std::string>{"gif007", "gif000", "gif006"}));
    const auto& noFixedWidth = reply["data"][0];
    const auto& verified = reply["data"][1];
    const auto& noUser = reply["data"][2];
    EXPECT_FALSE(noFixedWidth["images"].contains("fixed_width"));
    const std::string url = verified["images"]["fixed_width"]["url"];
    EXPECT_TRUE(url.starts_with(server.BaseUrl() + "/media/gif000/200w.gif?cid=")) << url;
    EXPECT_EQ(verified["images"]["fixed_width"]["width"], "200");
    EXPECT_TRUE(verified["user"]["is_verified"].get<bool>());
    EXPECT_FALSE(noUser.contains("user"));

    // The image behind the address is a GIF of the entry's colour.
    auto image = Get(url.substr(server.BaseUrl().size()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->status, 200);
    EXPECT_EQ(image->get_header_value("Content-Type"), "image/gif");
    // The reply states sizes as text, and the stated size must be the exact number of bytes
    // served.
    EXPECT_EQ(std::to_string(image->body.size()), verified["images"]["fixed_width"]["size"].get<std::string>());
    const auto decoded = Decode(image->body);
    EXPECT_EQ(decoded.width, 200);
    ASSERT_EQ(decoded.frames.size(), 2u);
    EXPECT_EQ(decoded.frames[0][0], service.Catalogue()[0].color);
    // gif007 lists no fixed_width rendition and so must serve none, while its other rendition
    // shows that the entry itself exists.
    EXPECT_EQ(Get("/media/gif007/200w.gif")->status, 404);
    EXPECT_EQ(Get("/media/gif007/200w_d.gif")->status, 200);
}

// Trending runs from the highest number down, so with an offset of 2 the page starts at stk027,
// the third entry.
TEST_F(GifServiceTest, TrendingRandomAndTranslate) {
    const auto trending = GetJson("/v1/stickers/trending?api_key=secret&limit=3&rating=g");
    EXPECT_EQ(Ids(trending), (std::vector<std::string>{"stk029", "stk028", "stk027"}));
    EXPECT_EQ(Ids(GetJson("/v1/stickers/trending?api_key=secret&limit=2&rating=g&offset=2")),
              (std::vector<std::string>{"stk027", "stk026"}));

    // The pick isn't predictable, so only its kind and the start of its title are checked.
    const auto random = GetJson("/v1/gifs/random?api_key=secret&tag=blue&rating=g");
    ASSERT_TRUE(random["data"].is_object());
    EXPECT_TRUE(std::string(random["data"]["title"]).starts_with("blue"));
    // Without a match the data is an array instead of an object, which a client has to tell apart.
    EXPECT_TRUE(GetJson("/v1/gifs/random?api_key=secret&tag=cat")["data"].is_array());
    EXPECT_EQ(GetJson("/v1/gifs/translate?api_key=secret&s=green")["data"]["id"], "gif001");
}

// The key is checked with 401, parameters with 400 and unknown kinds or actions with 404. The rows
// expecting 400 or 404 carry the right key, so each fails for one reason only.
TEST_F(GifServiceTest, RefusesBadRequests) {
    struct Case {
        const char* target;
        int status;
    };
    const Case cases[] = {
        {"/v1/gifs/search?q=red", 401},
        {"/v1/gifs/search?api_key=wrong&q=red", 401},
        {"/v1/gifs/search?api_key=secret&q=red&limit=ten", 400},
        {"/v1/gifs/search?api_key=secret&q=red&offset=-1", 400},
        {"/v1/gifs/search?api_key=secret", 400},
        {"/v1/gifs?api_key=secret", 400},
        {"/v1/videos/search?api_key=secret&q=red", 404},
        {"/v1/gifs/unknown?api_key=secret", 404},
    };
    for (const auto& c : cases) {
        const auto reply = GetJson(c.target, c.status);
        // The body repeats the HTTP status, and both must agree.
        EXPECT_EQ(reply["meta"]["status"], c.status) << c.target;
    }
}

// Unlike the service above, this server is given no key of its own and accepts "any".
TEST(GifServiceInServerTest, TheLocalServerAnswersAsTheGifServiceAndRecordsWhatWasSent) {
    Server server;
    server.Start();
    httplib::Client client("127.0.0.1", server.httpPort());
    auto res = client.Get("/v1/gifs/search?api_key=any&q=red&limit=1&offset=0&rating=g&lang=en");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The record keeps the path alone as well as the full target with its query, exactly as sent.
    const auto requests = server.http().Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/v1/gifs/search");
    EXPECT_EQ(requests[0].target, "/v1/gifs/search?api_key=any&q=red&limit=1&offset=0&rating=g&lang=en");
    server.Shutdown();
}

}  // namespace
