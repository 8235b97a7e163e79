#include <gtest/gtest.h>

#include <httplib.h>

#include <string>

#include "PostCreateFixture.h"
#include "localserver/HttpServer.h"

namespace PostCreateTesting {
namespace {

// The object store keeps what each PUT said about its body, as the post pictures' uploader sends it.
TEST_F(PostCreateTest, ObjectStoreKeepsTheHeadersOfEachPut) {
    pb::GetPresignedURLListRequest request;
    request.set_upload_type(pb::POST_THUMB);
    request.set_count(2);
    pb::GetPresignedURLListResponse slots;
    auto context = LocalServerTesting::CallContext(me);
    ASSERT_TRUE(uploads->GetPresignedURLList(context.get(), request, &slots).ok());
    ASSERT_EQ(slots.presigned_url_list_size(), 2);
    const auto pathOf = [&](const std::string& url) { return url.substr(server->httpBaseUrl().size()); };

    httplib::Client client("127.0.0.1", server->httpPort());
    const std::string jpeg("\xFF\xD8\xFF\xE0 picture \xFF\xD9", 14);
    const httplib::Headers cached = {{"Metadata-Directive", "REPLACE"}, {"Cache-Control", "max-age=604800"}};
    const auto put = client.Put(pathOf(slots.presigned_url_list(0).presigned_url()), cached, jpeg, "image/jpeg");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200);
    const auto uncached = client.Put(pathOf(slots.presigned_url_list(1).presigned_url()), jpeg, "image/png");
    ASSERT_TRUE(uncached);

    const auto stored = server->http().Upload(pathOf(slots.presigned_url_list(0).presigned_url()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, jpeg);
    EXPECT_EQ(stored->contentType, "image/jpeg");
    EXPECT_EQ(stored->Header("Content-Type"), "image/jpeg");
    EXPECT_EQ(stored->Header("cache-control"), "max-age=604800");
    EXPECT_EQ(stored->Header("Metadata-Directive"), "REPLACE");
    const auto other = server->http().Upload(pathOf(slots.presigned_url_list(1).presigned_url()));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Header("Content-Type"), "image/png");
    EXPECT_EQ(other->Header("Cache-Control"), "");
    // What it received, the uploaded picture's address is also good for a post.
    auto post = ValidPost();
    post.mutable_post_image_list(0)->set_fashion_thumb(slots.presigned_url_list(0).display_url());
    EXPECT_EQ(Post(post).result(), pb::NewPostResponse::SUCCESS);
}

}  // namespace
}  // namespace PostCreateTesting
