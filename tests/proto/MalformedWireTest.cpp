// Bytes that are no valid encoding fail to parse, whichever message reads them.
#include <gtest/gtest.h>

#include <string>

#include "proto/auth.pb.h"
#include "proto/chat.pb.h"
#include "proto/post.pb.h"
#include "proto/shop.pb.h"
#include "WireTestSupport.h"

namespace {

using WireTest::Build;
using WireTest::Builder;
using WireTest::Bytes;

TEST(MalformedWireTest, MalformedInputFailsToParse) {
    // The table holds these builders by reference, and several rows share one, so they are
    // declared ahead of it and live as long as it does.
    const Builder signIn = Build<pb::SignInResponse>([](auto&) {});
    const Builder like = Build<pb::LikeToPostRequest>([](auto&) {});
    const Builder sale = Build<pb::ShopSale>([](auto&) {});
    const Builder history = Build<pb::GetChatMessageListResponse>([](auto&) {});
    struct Case {
        const char* name;
        const Builder& message;
        const char* hex;
    };
    // In "08 FF" the tag 08 opens field 1 as a varint, and FF has its continuation bit set with
    // nothing behind it. In "12 03 0a 05 61" the outer length 3 fits the input, but the inner
    // field claims five bytes where one is left.
    const Case cases[] = {
        {"truncated varint", signIn, "08"},
        {"truncated varint", like, "08 FF"},
        {"truncated varint", sale, "20 FF FF"},
        {"truncated varint", history, "08 80"},
        {"varint longer than ten bytes", sale, "20 FF FF FF FF FF FF FF FF FF FF 01"},
        {"truncated two-byte tag", signIn, "82"},
        {"field number 0", like, "00 01"},
        {"field number 0", sale, "00 01"},
        {"length beyond the end", signIn, "0a 05 61 62"},
        {"length beyond the end", like, "0A 05 61"},
        {"length beyond the end", sale, "0A 05 31 32"},
        {"length beyond the end", history, "0a 05 61"},
        {"sub-message length beyond its record", signIn, "12 03 0a 05 61"},
        {"truncated sub-message", history, "22 04 0a 01"},
    };
    for (const auto& c : cases) {
        auto message = c.message();
        // Several rows share a name, so the trace adds the message type and the bytes to tell them
        // apart.
        SCOPED_TRACE(message->GetDescriptor()->full_name() + ", " + c.name + ": " + c.hex);
        EXPECT_FALSE(message->ParseFromString(Bytes(c.hex)));
    }
}

}  // namespace
