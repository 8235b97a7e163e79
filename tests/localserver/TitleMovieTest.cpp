#include <gtest/gtest.h>
#include <httplib.h>

#include <stdexcept>
#include <string>

#include "localserver/Server.h"
#include "localserver/TitleMovie.h"

namespace TitleMovieTests {

using namespace LocalServer;

TEST(TitleMovieTest, TheServerAnswersTheTitleVideoAsAnMp4AndNothingElseBelowIt) {
    Server server;
    server.Start();
    httplib::Client client("127.0.0.1", server.httpPort());
    auto first = client.Get(TitleMoviePath);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(first->get_header_value("Content-Type"), "video/mp4");
    ASSERT_GT(first->body.size(), 1000u);
    EXPECT_EQ(first->body.substr(4, 4), "ftyp");
    // Made once: every answer is the same file.
    auto second = client.Get(TitleMoviePath);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->body, first->body);
    for (const char* other : {"/title_movie/plumetta_title.mp4x", "/title_movie/plumetta_title.mp4/more"}) {
        auto res = client.Get(other);
        ASSERT_TRUE(res) << other;
        EXPECT_EQ(res->status, 404) << other;
    }
    auto post = client.Post(TitleMoviePath, "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 404);
    server.Shutdown();
}

TEST(TitleMovieTest, TheEncoderMakesTheSameBytesForTheSameShapeAndRefusesBadShapes) {
    MovieShape shape;
    shape.width = 32;
    shape.height = 18;
    shape.frames = 3;
    const std::string clip = EncodeMovie(shape);
    EXPECT_EQ(EncodeMovie(shape), clip);
    shape.frames = 4;
    EXPECT_NE(EncodeMovie(shape), clip);
    MovieShape odd;
    odd.width = 33;
    EXPECT_THROW(EncodeMovie(odd), std::runtime_error);
    MovieShape none;
    none.frames = 0;
    EXPECT_THROW(EncodeMovie(none), std::runtime_error);
    MovieShape still;
    still.framesPerSecond = 0;
    EXPECT_THROW(EncodeMovie(still), std::runtime_error);
}

}  // namespace TitleMovieTests
